/*
 * Pins down the canvas's drawing rules pixel by pixel: lines, the wide pen, rectangles, text cells
 * and exchange with QImage. Most tests paint in red, or over a red ground, and compare the exact
 * pixels touched, so both gaps and overruns fail. Right and bottom limits are exclusive
 * throughout, and a one-pixel line likewise leaves out its end. The axes and graphs are built on
 * these rules, so a changed expectation here moves their pixels too.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graph/canvas_text.h"
#include "graph/graph_canvas.h"
#include "tests/graph/canvas_probe.h"

namespace ducton {
namespace {

using probe::CountAll;

constexpr Rgb kRed{240, 0, 0};

// Returns a set so that a comparison catches missing and extra pixels alike. It scans only the
// canvas itself; drawing dropped outside it does not appear.
std::set<std::pair<int, int>> Painted(const GraphCanvas& c, Rgb col) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.Pixel(x, y) == col) out.insert({x, y});
  return out;
}

TEST(Canvas, StartsWhiteAtItsFixedSize) {
  GraphCanvas c;
  EXPECT_EQ(c.width(), 528);
  EXPECT_EQ(c.height(), 390);
  EXPECT_EQ(CountAll(c, kWhite), 528 * 390);
  // Reading outside the canvas is allowed and gives white, so callers need no bounds check.
  EXPECT_EQ(c.Pixel(-1, 5), kWhite);
  EXPECT_EQ(c.Pixel(528, 5), kWhite);
}

// Each 1-pixel line paints its start and every pixel before its end, in every direction.
TEST(Canvas, LinePaintsStartButNotEnd) {
  struct Case {
    int x0, y0, x1, y1;
    std::set<std::pair<int, int>> pixels;
  };
  // A tie goes in the direction of travel, so a line and its reverse can differ: from (0, 0) to
  // (2, 1) the middle pixel is (1, 1), and on the way back it is (1, 0). In the line to (5, 2) the
  // heights 0.4, 0.8, 1.2 and 1.6 round to 0, 1, 1 and 2. A line of no length paints nothing.
  const Case cases[] = {
      {10, 5, 14, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
      {14, 5, 10, 5, {{14, 5}, {13, 5}, {12, 5}, {11, 5}}},
      {7, 348, 7, 350, {{7, 348}, {7, 349}}},
      {3, 3, 6, 6, {{3, 3}, {4, 4}, {5, 5}}},
      {0, 0, 2, 1, {{0, 0}, {1, 1}}},  // tie: the minor coordinate steps early
      {2, 1, 0, 0, {{2, 1}, {1, 0}}},
      {0, 0, 1, 2, {{0, 0}, {1, 1}}},  // steep tie: x steps early
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {9, 9, 9, 9, {}},
  };
  for (const Case& k : cases) {
    GraphCanvas c;
    c.SetPenColor(kRed);
    c.MoveTo(k.x0, k.y0);
    c.LineTo(k.x1, k.y1);
    EXPECT_EQ(Painted(c, kRed), k.pixels) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
    // The pen rests on the end point although it was not painted, so a following LineTo starts
    // there and paints the joint once.
    EXPECT_EQ(c.PenX(), k.x1);
    EXPECT_EQ(c.PenY(), k.y1);
  }
}

TEST(Canvas, WidePenDotIsTwoByTwoSquareOnThePoint) {
  GraphCanvas c;
  c.SetPenColor(kRed);
  c.SetPenWidth(2);
  c.MoveTo(100, 50);
  // Unlike the one-pixel pen, the wide pen marks a line of no length. The square reaches one pixel
  // left of and above the point.
  c.LineTo(100, 50);
  const std::set<std::pair<int, int>> dot{{99, 49}, {100, 49}, {99, 50}, {100, 50}};
  EXPECT_EQ(Painted(c, kRed), dot);
}

// A 2-pixel line is its 1-pixel line, end pixel included, with every pixel widened to the
// 2 x 2 dot.
TEST(Canvas, WidePenLineStampsEachPixelOfTheThinLine) {
  GraphCanvas c;
  c.SetPenColor(kRed);
  c.SetPenWidth(2);
  c.MoveTo(10, 20);
  c.LineTo(13, 20);
  std::set<std::pair<int, int>> expected;
  // The thin line covers x 10 to 13 with its end; each pixel also paints its left neighbour and
  // the row above, which gives 9 to 13 on rows 19 and 20.
  for (int x = 9; x <= 13; ++x) {
    expected.insert({x, 19});
    expected.insert({x, 20});
  }
  EXPECT_EQ(Painted(c, kRed), expected);

  GraphCanvas top;  // along row 0 only row 0 is left once row -1 is dropped
  top.SetPenColor(kRed);
  top.SetPenWidth(2);
  top.MoveTo(48, 0);
  top.LineTo(516, 0);
  EXPECT_EQ(probe::ColumnsIn(top, 0, kRed).front(), 47);
  EXPECT_EQ(probe::ColumnsIn(top, 0, kRed).back(), 516);
  // The total equals row 0 alone, 470 pixels, so the dropped row has not landed elsewhere on the
  // canvas.
  EXPECT_EQ(CountAll(top, kRed), 516 - 47 + 1);
}

TEST(Canvas, RectangleOutlineAndFill) {
  GraphCanvas c;
  c.SetBrushColor(kRed);
  c.FillRect(0, 0, 528, 390);
  c.SetPenColor(kBlack);
  c.SetBrushColor(kWhite);
  c.Rectangle(10, 20, 15, 24);  // columns 10 and 14, rows 20 and 23
  for (int y = 20; y < 24; ++y)
    for (int x = 10; x < 15; ++x) {
      const bool edge = x == 10 || x == 14 || y == 20 || y == 23;
      EXPECT_EQ(c.Pixel(x, y), edge ? kBlack : kWhite) << x << "," << y;
    }
  // Only the 20 pixels of the rectangle have lost their red, so neither outline nor fill reaches
  // past it.
  EXPECT_EQ(CountAll(c, kBlack) + CountAll(c, kWhite), 5 * 4);

  c.SetBrushColor(kWhite);
  c.FillRect(100, 100, 103, 102);
  // Counts one pixel beyond the 3 x 2 fill on each side, so an overrun would raise the 6.
  EXPECT_EQ(probe::Count(c, kWhite, 99, 99, 104, 103), 6);
  EXPECT_EQ(c.Pixel(103, 100), kRed);
  EXPECT_EQ(c.Pixel(100, 102), kRed);
}

TEST(Canvas, TextCellIsOpaqueThirteenRowsAndAdvanceWide) {
  GraphCanvas c;
  c.SetBrushColor(kRed);
  c.FillRect(0, 0, 528, 390);
  c.SetBrushColor(kWhite);
  c.TextOut(50, 60, " 100");
  const int w = RenderText(" 100", false).width;
  ASSERT_GT(w, 10);
  int ink = 0;
  for (int y = 55; y < 80; ++y)
    for (int x = 45; x < 50 + w + 5; ++x) {
      const bool inCell = x >= 50 && x < 50 + w && y >= 60 && y < 73;
      const Rgb p = c.Pixel(x, y);
      if (!inCell) {
        EXPECT_EQ(p, kRed) << x << "," << y;
      } else {
        // Text pixels are pure black or white with no smoothed edges, which the exact comparisons
        // in the probe helpers depend on.
        EXPECT_TRUE(p == kWhite || p == kBlack) << x << "," << y;
        ink += p == kBlack;
      }
    }
  EXPECT_GT(ink, 20);
  // The leading blank is background only.
  EXPECT_EQ(probe::Count(c, kBlack, 50, 60, 52, 73), 0);
}

TEST(Canvas, TextIsRealGlyphsAndBoldIsHeavier) {
  // Both masks are used after the second call, so rendering one text must not overwrite the mask
  // of another.
  const TextMask& regular = RenderText("Hz", false);
  const TextMask& bold = RenderText("Hz", true);
  int a = 0, b = 0;
  for (auto v : regular.ink) a += v;
  for (auto v : bold.ink) b += v;
  EXPECT_GT(a, 15);
  EXPECT_GT(b, a);
  // Both texts use the same two digits, so the masks differ only if each glyph is drawn in its
  // place.
  EXPECT_NE(RenderText("10", false).ink, RenderText("01", false).ink);
}

TEST(Canvas, TextClipStopsTheCell) {
  GraphCanvas c;
  c.SetBrushColor(kRed);
  c.FillRect(0, 0, 528, 390);
  c.SetBrushColor(kWhite);
  // The clip limit is exclusive: column 43 still belongs to the cell and 44 keeps its red.
  c.TextOut(8, 118, "1 mm   ", 44);
  EXPECT_EQ(c.Pixel(43, 120), kWhite);
  EXPECT_EQ(c.Pixel(44, 120), kRed);
}

TEST(Canvas, ImageExchangeKeepsPixelsAndSize) {
  GraphCanvas c;
  c.SetPixel(3, 4, Rgb{1, 2, 3});
  const QImage image = c.ToImage();
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(3, 4), qRgb(1, 2, 3));

  // Another pixel format than the canvas hands out, so FromImage has to convert, and another size,
  // which the canvas takes over.
  QImage other(30, 20, QImage::Format_RGB888);
  other.fill(QColor(9, 8, 7));
  c.FromImage(other);
  EXPECT_EQ(c.width(), 30);
  EXPECT_EQ(c.height(), 20);
  EXPECT_EQ(c.Pixel(29, 19), (Rgb{9, 8, 7}));
  c.SetPixel(40, 5, kBlack);  // beyond the smaller raster: dropped
  EXPECT_EQ(c.Pixel(40, 5), kWhite);
  // A null image is ignored: size and pixels stay as they were.
  c.FromImage(QImage());
  EXPECT_EQ(c.width(), 30);
  EXPECT_EQ(c.Pixel(29, 19), (Rgb{9, 8, 7}));
}

}  // namespace
}  // namespace ducton
