/*
 * Checks the graph's frame, frequency axes and startup picture pixel by pixel on the 528 x 390
 * canvas. The expected geometry is stated here on its own, as a frame predicate, a list of dot
 * rows and a table for three start frequencies, and not taken from the drawing code. Each test
 * draws on fresh canvases and reads them back through the probe helpers. Several compare complete
 * pixel lists or ink totals, so a stray pixel fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "graph/graph_commands.h"
#include "tests/graph/canvas_probe.h"

namespace ducton {
namespace {

using probe::IsBlack;
using probe::TextAt;

// Neither black nor white, so whatever a clearing call leaves behind stands out.
constexpr Rgb kRed{240, 0, 0};

// The canvas border and the plot frame, whose corners are (44, 12) and (519, 347). Coordinates
// must lie on the canvas, since only the frame parts limit both x and y.
bool FramePixel(int x, int y) {
  const bool border = x == 0 || x == 527 || y == 0 || y == 389;
  const bool frameCol = (x == 44 || x == 519) && y >= 12 && y <= 347;
  const bool frameRow = (y == 12 || y == 347) && x >= 44 && x <= 519;
  return border || frameCol || frameRow;
}

TEST(Axes, ClearPlotFrameLeavesOnlyBorderAndFrame) {
  GraphCanvas c;
  c.SetBrushColor(kRed);
  c.FillRect(0, 0, 528, 390);
  // A red pen going in shows that ClearPlotFrame draws with black of its own accord and leaves the
  // pen black.
  c.SetPenColor(kRed);
  ClearPlotFrame(c);
  for (int y = 0; y < 390; ++y)
    for (int x = 0; x < 528; ++x)
      ASSERT_EQ(c.Pixel(x, y), FramePixel(x, y) ? kBlack : kWhite) << x << "," << y;
  EXPECT_EQ(c.PenColor(), kBlack);
}

TEST(Axes, ClearRasterDrawsTheBorderOnly) {
  GraphCanvas c;
  DrawFrequencyAxes(c, 20);
  ClearRaster(c);
  // The two side columns add 388 pixels each, not 390, because their corners are already counted
  // in the top and bottom rows.
  EXPECT_EQ(probe::CountAll(c, kBlack), 2 * 528 + 2 * 388);
  EXPECT_TRUE(IsBlack(c, 527, 200));
  EXPECT_FALSE(IsBlack(c, 44, 200));
}

// Dots stand 5.6 rows apart, rounded to whole rows: 5.6 gives row 18, 11.2 gives 23 and 59 * 5.6 =
// 330.4 gives 342.
std::vector<int> DotRows() {
  std::vector<int> rows;
  for (int i = 1; i <= 59; ++i) rows.push_back(12 + static_cast<int>(std::nearbyint(5.6 * i)));
  return rows;
}

struct Range {
  int hz;
  std::vector<int> columns;
  std::vector<std::pair<int, std::string>> labels;  // x and text, top at 352
};

// A decade is about 280 columns wide and starts at column 44: in the 10 Hz range 20 Hz falls at 44
// + 280 * log10(2) = 128.3, column 128, and 100 Hz at 324. The ranges from 10 and 100 share their
// columns because both end at 50 times their start.
const Range kRanges[] = {
    {10,
     {128, 178, 213, 240, 262, 281, 297, 311, 324, 408, 458, 493},
     {{36, "10"}, {314, "100"}, {504, "500"}}},
    {20,
     {94, 129, 156, 178, 197, 213, 227, 240, 324, 374, 409, 436, 458, 477, 493, 507},
     {{36, "20"}, {230, "100"}, {504, " 1k"}}},
    {100,
     {128, 178, 213, 240, 262, 281, 297, 311, 324, 408, 458, 493},
     {{36, "100"}, {314, " 1k"}, {504, " 5k"}}},
};

TEST(Axes, DottedColumnsStandWhereTheDecadesSayWithTicksBelow) {
  const std::vector<int> dots = DotRows();
  ASSERT_EQ(dots.front(), 18);
  ASSERT_EQ(dots[1], 23);
  ASSERT_EQ(dots.back(), 342);
  for (const Range& r : kRanges) {
    GraphCanvas c;
    DrawFrequencyAxes(c, r.hz);
    // Every column tick below the frame, and only those (the corners carry their own).
    EXPECT_EQ(probe::ColumnsIn(c, 348, kBlack, 45, 519), r.columns) << r.hz;
    EXPECT_EQ(probe::ColumnsIn(c, 349, kBlack, 45, 519), r.columns) << r.hz;
    // Ticks are two rows long, 348 and 349, so row 350 must be bare between the frame's ends.
    EXPECT_TRUE(probe::ColumnsIn(c, 350, kBlack, 45, 519).empty()) << r.hz;
    for (int corner : {44, 519})
      EXPECT_EQ(probe::RowsIn(c, corner, kBlack, 348, 352), (std::vector<int>{348, 349}));
    // plus the border columns 0 and 527 and the corner ticks 44 and 519
    EXPECT_EQ(probe::ColumnsIn(c, 348, kBlack).size(), r.columns.size() + 4) << r.hz;
    for (int x : r.columns) {
      std::vector<int> expected;
      const bool onDottedRow = x >= 51 && x <= 513 && (x - 51) % 7 == 0;
      for (int y = 13; y < 347; ++y) {
        const bool dot = std::find(dots.begin(), dots.end(), y) != dots.end();
        // The dotted rows lie 56 apart, which is ten dot steps of 5.6, so a crossing falls on a
        // dot of the column as well.
        const bool row = onDottedRow && (y - 12) % 56 == 0;
        if (dot || row) expected.push_back(y);
      }
      EXPECT_EQ(probe::RowsIn(c, x, kBlack, 13, 347), expected) << r.hz << " x " << x;
    }
  }
}

// At 280 columns per decade 1 kHz lies at about 519.7, which rounds to 520, one past the frame.
// The pixels beside the frame are checked on row 18, the first dot row, and row 348, the first
// tick row, where an extra column would show.
TEST(Axes, TwentyHertzHasNoColumnOnTheFrameEnds) {
  GraphCanvas c;
  DrawFrequencyAxes(c, 20);
  EXPECT_EQ(c.Pixel(520, 348), kWhite);
  EXPECT_EQ(c.Pixel(520, 18), kWhite);
  EXPECT_EQ(c.Pixel(45, 18), kWhite);
  EXPECT_EQ(c.Pixel(43, 18), kWhite);
}

TEST(Axes, FrequencyLabelsAndBoldHz) {
  for (const Range& r : kRanges) {
    GraphCanvas c;
    DrawFrequencyAxes(c, r.hz);
    for (const auto& [x, text] : r.labels) EXPECT_TRUE(TextAt(c, x, 352, text, false)) << r.hz;
    EXPECT_TRUE(TextAt(c, 268, 368, "Hz", true));
    EXPECT_FALSE(c.Bold());
    // Nothing else below the ticks but the labels.
    int labelInk = 0;
    for (const auto& [x, text] : r.labels)
      labelInk += probe::Count(c, kBlack, x, 352, x + probe::TextWidth(text, false), 365);
    labelInk += probe::Count(c, kBlack, 268, 368, 268 + probe::TextWidth("Hz", true), 381);
    // The label cells do not overlap, so their ink adds up without counting a pixel twice; any
    // surplus in this area is stray ink.
    EXPECT_EQ(probe::Count(c, kBlack, 1, 351, 527, 389), labelInk) << r.hz;
  }
}

TEST(Axes, SideTicksAndDottedRows) {
  GraphCanvas c;
  DrawFrequencyAxes(c, 10);
  // Each tick is three pixels long with the frame column as its outer one. Ticks come every 28
  // rows, and every second one, from 68 on, continues as a dotted row.
  for (int y = 40; y <= 320; y += 28) {
    EXPECT_EQ(probe::ColumnsIn(c, y, kBlack, 40, 49), (std::vector<int>{44, 45, 46})) << y;
    EXPECT_EQ(probe::ColumnsIn(c, y, kBlack, 515, 524), (std::vector<int>{517, 518, 519})) << y;
  }
  EXPECT_EQ(probe::ColumnsIn(c, 41, kBlack, 40, 49), (std::vector<int>{44}));
  const std::set<int> dottedRows{68, 124, 180, 236, 292};
  for (int y = 13; y < 347; ++y) {
    // Column 51 + 7k (58 is no decade column) is black on the dotted rows only.
    const bool expectDot = dottedRows.count(y) != 0;
    EXPECT_EQ(IsBlack(c, 58, y), expectDot) << y;
    if (expectDot) {
      std::vector<int> expected;
      // Starts and stops inside the side ticks, which cover columns 44 to 46 and 517 to 519.
      for (int x = 47; x < 517; ++x) {
        const bool dot = x >= 51 && x <= 513 && (x - 51) % 7 == 0;
        // Row 18 is the first dot row and no dotted row, so ink there marks a decade column.
        const bool column = probe::IsBlack(c, x, 18);  // a dotted column crosses here
        if (dot || column) expected.push_back(x);
      }
      EXPECT_EQ(probe::ColumnsIn(c, y, kBlack, 47, 517), expected) << y;
    }
  }
}

TEST(Axes, StartupPictureIsFrameAndBoldTitle) {
  GraphCanvas c;
  DrawFrequencyAxes(c, 20);
  DrawStartupPicture(c);
  EXPECT_TRUE(TextAt(c, 132, 128, "Ducton Transmission Line Analog", true));
  const int w = probe::TextWidth("Ducton Transmission Line Analog", true);
  int frame = 0;
  for (int y = 0; y < 390; ++y)
    for (int x = 0; x < 528; ++x) frame += FramePixel(x, y);
  // The axes drawn first must be gone: frame and title ink together account for all the black. The
  // title cell covers rows 128 to 140, inside the frame, so the two counts do not overlap.
  EXPECT_EQ(probe::CountAll(c, kBlack), frame + probe::Count(c, kBlack, 132, 128, 132 + w, 141));
  EXPECT_FALSE(c.Bold());
}

}  // namespace
}  // namespace ducton
