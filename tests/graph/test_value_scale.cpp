/*
 * Checks what DrawValueScale paints for each kind of graph: the labels in the strip left of the
 * frame and, for group delay and throat impedance, a dashed zero row across the plot. Scales are
 * drawn one after another on the same canvas, because a kind may clear the whole strip, part of it
 * or nothing, and what remains of the earlier scale matters. Expected labels are compared by their
 * pixels, and the ink of the whole strip is counted to find leftovers. Boxes are half-open, so a
 * right edge of 42 means that column 41 is the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/graph_commands.h"
#include "tests/graph/canvas_probe.h"

namespace ducton {
namespace {

using probe::TextAt;

// The position is the top left corner of the text's cell. Blanks in the text count, since they
// shift the digits and paint over what was there.
struct Text {
  int x, y;
  std::string text;
  bool bold;
};

// Labels stand 56 rows apart for 10 dB, or 5.6 rows per decibel. Other tests pick entries by
// index, so the order matters: 1 is "  90", the first four end at "  70", and 5 is "dB".
const std::vector<Text> kDbLabels = {{20, 62, " 100", false},  {20, 118, "  90", false},
                                     {20, 174, "  80", false}, {20, 230, "  70", false},
                                     {20, 286, "  60", false}, {4, 146, "dB", true}};

// The strip left of the frame holds exactly these texts and the border.
void ExpectStrip(const GraphCanvas& c, const std::vector<Text>& texts) {
  // Sums the black pixels inside the expected cells and compares them with the whole strip; any
  // surplus is ink that should have been cleared. The cells must not overlap, or their ink would
  // be counted twice.
  int ink = 0;
  for (const Text& t : texts) {
    EXPECT_TRUE(TextAt(c, t.x, t.y, t.text, t.bold, 42));
    const int right = std::min(t.x + probe::TextWidth(t.text, t.bold), 42);
    ink += probe::Count(c, kBlack, t.x, t.y, right, t.y + 13);
  }
  EXPECT_EQ(probe::Count(c, kBlack, 1, 1, 44, 352), ink);
  // The frame's left column is never cut by a label.
  EXPECT_EQ(probe::RowsIn(c, 44, kBlack, 12, 348).size(), 336u);
}

GraphCanvas Axes() {
  // The axes supply the frame column that ExpectStrip counts, so tests using it start from this
  // canvas.
  GraphCanvas c;
  DrawFrequencyAxes(c, 20);
  return c;
}

TEST(ValueScale, DbScaleFollowsTheValue) {
  GraphCanvas c = Axes();
  DrawValueScale(c, GraphKind::Response, 100);
  ExpectStrip(c, kDbLabels);
  // Drawn over the first scale on purpose: an old label left behind would add ink to the count.
  DrawValueScale(c, GraphKind::ConePipe, 80);
  ExpectStrip(c, {{20, 62, "  80", false},
                  {20, 118, "  70", false},
                  {20, 174, "  60", false},
                  {20, 230, "  50", false},
                  {20, 286, "  40", false},
                  {4, 146, "dB", true}});
  EXPECT_EQ(c.PenColor(), kBlack);
}

TEST(ValueScale, ExcursionReplacesOnlyTheLabelAtItsRow) {
  GraphCanvas c = Axes();
  DrawValueScale(c, GraphKind::Response, 100);
  DrawValueScale(c, GraphKind::Excursion, 100);
  std::vector<Text> expected = kDbLabels;
  // Removes "  90", whose cell at row 118 is covered by the new label.
  expected.erase(expected.begin() + 1);
  expected.push_back({8, 118, "1 mm   ", false});
  ExpectStrip(c, expected);
}

TEST(ValueScale, ExcursionAloneClearsNothing) {
  GraphCanvas c = Axes();
  // A mark well below the label's cell, rows 118 to 130, that any clearing of the strip would
  // remove.
  c.SetPixel(3, 300, kBlack);
  DrawValueScale(c, GraphKind::Excursion, 100);
  EXPECT_EQ(c.Pixel(3, 300), kBlack);
}

TEST(ValueScale, ImpedanceClearsTheLowerStripOnly) {
  GraphCanvas c = Axes();
  DrawValueScale(c, GraphKind::Response, 100);
  DrawValueScale(c, GraphKind::Impedance, 100);
  // The clear starts at row 276, so the labels down to "  70" and "dB" survive, while "  60" at
  // row 286 goes.
  std::vector<Text> expected(kDbLabels.begin(), kDbLabels.begin() + 4);
  expected.push_back(kDbLabels[5]);
  expected.push_back({8, 338, "R(e) ", false});
  expected.push_back({8, 306, "Rx2 -", false});
  expected.push_back({8, 274, "Rx4 -", false});
  ExpectStrip(c, expected);
}

TEST(ValueScale, GroupDelayLabels) {
  struct Case {
    int msec;
    std::string top, half, bottom;
  };
  // The rows run from the full value through its half and zero to minus the half, 110 rows a step.
  // With 40 that is 20 ms a step, or 5.5 rows per millisecond.
  const Case cases[] = {{40, " 40.0", " 20.0", "- 20.0"},
                        {20, " 20.0", " 10.0", "- 10.0"},
                        {10, " 10.0", "  5.0", "-  5.0"}};
  for (const Case& k : cases) {
    GraphCanvas c = Axes();
    DrawValueScale(c, GraphKind::Response, 100);
    DrawValueScale(c, GraphKind::GroupDelay, k.msec);
    ExpectStrip(c, {{12, 8, k.top, false},
                    {12, 118, k.half, false},
                    {12, 228, "   0", false},
                    {12, 338, k.bottom, false},
                    {4, 174, "Msec", true}});
  }
}

TEST(ValueScale, RelativeImpedanceLabels) {
  GraphCanvas c = Axes();
  DrawValueScale(c, GraphKind::GroupDelay, 20);
  DrawValueScale(c, GraphKind::ThroatImpedance, 100);
  // Each step down divides by the square root of 10, about 3.16, which is 10 dB: 31.6, 10, 3.2,
  // 1.0, 0.3.
  ExpectStrip(c, {{20, 62, "31.6", false},
                  {20, 118, " 10", false},
                  {20, 174, "3.2", false},
                  {20, 230, "1.0", false},
                  {20, 286, "0.3", false},
                  {2, 202, "Rel. Z", true}});
}

// The clears are exactly the strip's rectangles, and no label cell reaches past column 41.
TEST(ValueScale, StripClearsAndLabelsStayInsideTheStrip) {
  // Red is neither the label ink nor the cleared background, so each pixel that was painted can be
  // told from an untouched one.
  constexpr Rgb kRed{240, 0, 0};
  struct Box {
    int l, t, r, b;
  };
  const struct {
    GraphKind kind;
    Box clear, cell;
  } cases[] = {{GraphKind::Response, {1, 1, 42, 352}, {}},
               {GraphKind::ConePipe, {1, 1, 42, 352}, {}},
               {GraphKind::GroupDelay, {1, 1, 42, 352}, {}},
               {GraphKind::ThroatImpedance, {1, 1, 42, 352}, {}},
               {GraphKind::Impedance,
                {1, 276, 42, 352},  // "Rx4 -" starts two rows above the clear
                {8, 274, 8 + probe::TextWidth("Rx4 -", false), 287}},
               {GraphKind::Excursion, {}, {8, 118, 42, 131}}};
  // An empty box contains no pixel, because x cannot be at least 0 and below 0 at once. Cases
  // without a clear or a separate cell rely on this.
  auto in = [](const Box& b, int x, int y) { return x >= b.l && x < b.r && y >= b.t && y < b.b; };
  for (const auto& k : cases) {
    GraphCanvas c;
    c.SetBrushColor(kRed);
    c.FillRect(0, 0, 528, 390);
    DrawValueScale(c, k.kind, k.kind == GraphKind::GroupDelay ? 10 : 100);
    for (int y = 0; y < 390; ++y)
      for (int x = 0; x < 44; ++x) {
        // Works in both directions: a pixel painted outside the boxes fails, and so does one left
        // red inside them.
        if ((c.Pixel(x, y) != kRed) != (in(k.clear, x, y) || in(k.cell, x, y))) {
          ADD_FAILURE() << static_cast<int>(k.kind) << " at " << x << "," << y;
          // Stops at the first mismatch, since a wrong box could otherwise report up to 17160
          // pixels.
          return;
        }
      }
  }
}

// Each label's whole cell fits the strip; only the excursion label's trailing blanks are cut.
TEST(ValueScale, LabelCellsFitTheStrip) {
  const std::vector<Text> labels = {
      {20, 62, " 100", false},  {20, 118, "  90", false},   {4, 146, "dB", true},
      {12, 8, " 40.0", false},  {12, 338, "- 20.0", false}, {12, 338, "-  5.0", false},
      {4, 174, "Msec", true},   {8, 338, "R(e) ", false},   {8, 306, "Rx2 -", false},
      {8, 274, "Rx4 -", false}, {20, 62, "31.6", false},    {2, 202, "Rel. Z", true},
      {8, 118, "1 mm", false}};
  for (const Text& t : labels) EXPECT_LE(t.x + probe::TextWidth(t.text, t.bold), 42) << t.text;
  EXPECT_GE(8 + probe::TextWidth("1 mm   ", false), 42);  // its blanks cover "  90"
}

// On a bare raster the dashed row is the only thing in the plot area.
TEST(ValueScale, DashedZeroRowForDelayAndThroat) {
  for (GraphKind kind : {GraphKind::GroupDelay, GraphKind::ThroatImpedance}) {
    GraphCanvas c;
    ClearRaster(c);
    DrawValueScale(c, kind, 20);
    std::vector<int> expected;
    // 67 dashes of four pixels with gaps of three: the first covers columns 47 to 50, the last 509
    // to 512.
    for (int k = 0; k <= 66; ++k)
      for (int x = 47 + 7 * k; x < 51 + 7 * k; ++x) expected.push_back(x);
    EXPECT_EQ(probe::ColumnsIn(c, 236, kBlack, 44, 527), expected);
    // The total equals that one row's 268 pixels, so no other row of the plot holds black.
    EXPECT_EQ(probe::Count(c, kBlack, 44, 1, 527, 389), static_cast<int>(expected.size()));
  }
  for (GraphKind kind : {GraphKind::Response, GraphKind::Excursion, GraphKind::Impedance}) {
    GraphCanvas c;
    ClearRaster(c);
    DrawValueScale(c, kind, 100);
    EXPECT_EQ(probe::Count(c, kBlack, 44, 1, 527, 389), 0);
  }
}

}  // namespace
}  // namespace ducton
