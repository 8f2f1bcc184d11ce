#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/frequency_grid.h"
#include "graph/graph_commands.h"
#include "graph/tracing.h"
#include "tests/graph/canvas_probe.h"

namespace ducton {
namespace {

constexpr Rgb kBlue{0, 0, 240};
using Pixels = std::set<std::pair<int, int>>;

Pixels Painted(const GraphCanvas& c, Rgb col) {
  Pixels out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.Pixel(x, y) == col) out.insert({x, y});
  return out;
}

// The value that the level mapping puts exactly `rows` above the base row.
double RowsAbove(int rows) { return std::exp(rows / 5.6 / 4.343); }

struct Tracer {
  GraphCanvas canvas;
  GraphState graph;
  Tracer() { canvas.SetPenColor(kBlue); }
  // Plots 135 points at the given rows from base row 200.
  void Trace(const std::vector<int>& rows) {
    for (int i = 1; i <= 135; ++i) PlotPoint(canvas, graph, i, 200, RowsAbove(200 - rows[i]));
  }
};

std::vector<int> Flat(int row) { return std::vector<int>(137, row); }

TEST(Tracing, PlotXRoundsHalfToEven) {
  const std::pair<int, int> cases[] = {{1, 48}, {2, 51},    {3, 54},   {5, 62},
                                       {7, 68}, {135, 516}, {136, 520}};
  for (auto [i, x] : cases) EXPECT_EQ(PlotX(i), x) << i;
}

TEST(Tracing, RowsFollowTheLevelMappingAndClamp) {
  Tracer t;
  GraphCanvas& c = t.canvas;
  const struct {
    double v;
    int row;
  } cases[] = {{1.0, 200},          {RowsAbove(34), 166}, {4.0, 200 - 34}, {0.0, 348},
               {-3.0, 348},         {std::nan(""), 348},  {1e30, 12},      {RowsAbove(-148), 348},
               {RowsAbove(188), 12}};
  int i = 1;
  for (const auto& k : cases) {
    PlotPoint(c, t.graph, i, 200, k.v);
    EXPECT_EQ(t.graph.TraceY[i], k.row) << "value " << k.v;
    ++i;
  }
}

TEST(Tracing, FirstPointMovesAndLastPointIsNotPainted) {
  Tracer t;
  t.Trace(Flat(100));
  EXPECT_EQ(probe::ColumnsIn(t.canvas, 100, kBlue).front(), 48);
  EXPECT_EQ(probe::ColumnsIn(t.canvas, 100, kBlue).back(), 515);
  EXPECT_EQ(probe::CountAll(t.canvas, kBlue), 516 - 48);
}

TEST(Tracing, CurveAboveTheFrameDrawsNothing) {
  Tracer t;
  t.Trace(Flat(-50));
  EXPECT_EQ(probe::CountAll(t.canvas, kBlue), 0);
  for (int i = 1; i <= 135; ++i) ASSERT_EQ(t.graph.TraceY[i], 12);
  DrawBoldTrace(t.canvas, t.graph);
  EXPECT_EQ(probe::CountAll(t.canvas, kBlue), 0);
}

// Runs along one edge are skipped; the segments into and out of the edge are drawn.
TEST(Tracing, ClampAndSkipAtBothEdges) {
  for (const int edge : {12, 348}) {
    const int beyond = edge == 12 ? -40 : 400, near = edge == 12 ? 50 : 300;
    std::vector<int> rows = Flat(100);
    rows[10] = near;
    for (int i = 11; i <= 19; ++i) rows[i] = beyond;
    rows[20] = near;
    Tracer t;
    t.Trace(rows);
    // Only the start pixel of the segment leaving the edge lies on the edge row.
    EXPECT_EQ(probe::ColumnsIn(t.canvas, edge, kBlue), std::vector<int>{PlotX(19)}) << edge;
    // The segments into and out of the edge reach it.
    const int mid = edge == 12 ? 30 : 320;
    EXPECT_FALSE(probe::ColumnsIn(t.canvas, mid, kBlue, PlotX(10), PlotX(11) + 1).empty());
    EXPECT_FALSE(probe::ColumnsIn(t.canvas, mid, kBlue, PlotX(19), PlotX(20) + 1).empty());
    EXPECT_EQ(t.graph.TraceY[15], edge);
  }
}

Pixels Dots(const std::vector<std::pair<int, int>>& centres) {
  Pixels out;
  for (auto [x, y] : centres)
    for (int dx = -1; dx <= 0; ++dx)
      for (int dy = -1; dy <= 0; ++dy) out.insert({x + dx, y + dy});
  return out;
}

TEST(DottedTrace, DotsEveryFourRowsAlongTheSegment) {
  Tracer t;
  t.graph.DottedTraceY.fill(100);
  t.graph.DottedTraceY[2] = 109;
  DrawDottedTrace(t.canvas, t.graph);
  // 100 -> 109 from x 48 to 51; 109 -> 100 from x 51 to 54; then one dot per flat segment.
  std::vector<std::pair<int, int>> centres = {{48, 100}, {49, 104}, {51, 108},
                                              {51, 109}, {52, 105}, {54, 101}};
  for (int i = 3; i <= 134; ++i) centres.push_back({PlotX(i), 100});
  EXPECT_EQ(Painted(t.canvas, kBlue), Dots(centres));
  EXPECT_EQ(t.canvas.PenWidth(), 1);
}

// Steps that fall exactly half-way between two columns round to the even one: segments 3 -> 4
// (x 54 to 58) and back, 32 rows each way, meet the ties 0.5, 1.5, 2.5 and 3.5.
TEST(DottedTrace, HalfColumnStepsRoundToEven) {
  Tracer t;
  t.graph.DottedTraceY.fill(100);
  t.graph.DottedTraceY[4] = 132;
  DrawDottedTrace(t.canvas, t.graph);
  std::vector<std::pair<int, int>> centres = {{48, 100}, {51, 100}, {54, 100}, {54, 104}, {55, 108},
                                              {56, 112}, {56, 116}, {56, 120}, {57, 124}, {58, 128},
                                              {58, 132}, {58, 128}, {59, 124}, {60, 120}, {60, 116},
                                              {60, 112}, {61, 108}, {62, 104}};
  for (int i = 5; i <= 134; ++i) centres.push_back({PlotX(i), 100});
  EXPECT_EQ(Painted(t.canvas, kBlue), Dots(centres));
}

TEST(DottedTrace, NoDotsOnOrBeyondTheClampRows) {
  Tracer t;
  t.graph.DottedTraceY.fill(200);
  t.graph.DottedTraceY[1] = 12;
  t.graph.DottedTraceY[2] = 21;
  t.graph.DottedTraceY[3] = 348;
  t.graph.DottedTraceY[4] = 340;
  for (int i = 5; i <= 136; ++i) t.graph.DottedTraceY[i] = 12;
  DrawDottedTrace(t.canvas, t.graph);
  // 12 -> 21: rows 16 and 20; 21 -> 348: 21, 25, ... 345; 348 -> 340: 344; 340 -> 12: 340 to
  // 16, the last at x 62; then flat on row 12, suppressed.
  std::set<int> rows;
  for (auto [x, y] : Painted(t.canvas, kBlue)) rows.insert(y);
  EXPECT_EQ(*rows.begin(), 15);    // the dot at 16 covers rows 15 and 16
  EXPECT_EQ(*rows.rbegin(), 345);  // nothing reaches the bottom frame row 347
  EXPECT_EQ(probe::Count(t.canvas, kBlue, 0, 0, 528, 12), 0);
  EXPECT_TRUE(probe::ColumnsIn(t.canvas, 344, kBlue, PlotX(3) - 1, PlotX(4) + 1).size() > 0);
  EXPECT_EQ(probe::Count(t.canvas, kBlue, PlotX(5) + 1, 0, 528, 390), 0);
  EXPECT_TRUE(t.canvas.Pixel(62, 16) == kBlue);
}

TEST(BoldTrace, RedrawsTheLastCurveTwoPixelsWide) {
  Tracer t;
  std::vector<int> rows = Flat(100);
  t.Trace(rows);
  t.graph.TraceY[136] = 300;  // a 136th point is never part of Bold
  DrawBoldTrace(t.canvas, t.graph);
  Pixels expected;
  for (int x = 47; x <= 516; ++x) {
    expected.insert({x, 99});
    expected.insert({x, 100});
  }
  EXPECT_EQ(Painted(t.canvas, kBlue), expected);
  EXPECT_EQ(t.canvas.PenWidth(), 1);
}

TEST(BoldTrace, BeforeAnyCurveDrawsAlongTheTopBorder) {
  GraphCanvas c;
  GraphState g;
  c.SetPenColor(kBlue);
  DrawBoldTrace(c, g);
  EXPECT_EQ(probe::ColumnsIn(c, 0, kBlue).front(), 47);
  EXPECT_EQ(probe::ColumnsIn(c, 0, kBlue).back(), 516);
  EXPECT_EQ(probe::CountAll(c, kBlue), 516 - 47 + 1);
}

TEST(BoldTrace, KeepsTheSkipRuleAtTheEdges) {
  Tracer t;
  t.Trace(Flat(400));
  EXPECT_EQ(probe::CountAll(t.canvas, kBlue), 0);
  DrawBoldTrace(t.canvas, t.graph);
  EXPECT_EQ(probe::CountAll(t.canvas, kBlue), 0);
}

}  // namespace
}  // namespace ducton
