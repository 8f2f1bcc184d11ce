#include <gtest/gtest.h>

#include <cmath>

#include "engine/frequency_grid.h"
#include "entry/numbers.h"
#include "graph/app_state.h"
#include "graph/cursor_readout.h"
#include "graph/main_state.h"

using namespace ducton;

namespace {

constexpr std::uint32_t kAllKinds =
    GraphBit(GraphKind::Response) | GraphBit(GraphKind::Excursion) |
    GraphBit(GraphKind::Impedance) | GraphBit(GraphKind::GroupDelay) |
    GraphBit(GraphKind::ConePipe) | GraphBit(GraphKind::ThroatImpedance);

AppState Solved(std::int32_t hz = 20, double pipeHemispheres = 1.0) {
  AppState s;
  SetStartState(s);
  s.settings.HzStart = hz;
  s.design.PipeData[9] = pipeHemispheres;
  EXPECT_TRUE(RecomputeState(s).ok);
  s.graph.GraphSet = kAllKinds;
  return s;
}

// The row at which a read value stands on the graph's printed scale.
double ScaleRow(const AppState& s, const ReadoutItem& item) {
  switch (item.kind) {
    case GraphKind::Response:
    case GraphKind::ConePipe:  // the dB labels: TopDb at row 68, 10 dB per 56 rows
      return 68 + (s.settings.TopDb - item.value) * 5.6;
    case GraphKind::Excursion:  // 1 mm at row 124, 6 dB per doubling
      return 124 - 5.6 * 20 * std::log10(item.value);
    case GraphKind::Impedance:  // R(e) at the bottom
      return 348 - 5.6 * 20 * std::log10(item.value);
    case GraphKind::GroupDelay:  // 0 ms at 236, MsecScale ms at 12
      return 236 - item.value * 224.0 / s.settings.MsecScale;
    case GraphKind::ThroatImpedance:  // 1.0 at 236, a factor sqrt 10 per 56 rows
      return 236 - 5.6 * 20 * std::log10(item.value);
  }
  return 0;
}

int DrawnRow(const AppState& s, const ReadoutItem& item, int k) {
  const Design& d = s.design;
  const SweepResults& r = s.results;
  const std::string label = item.label.substr(0, item.label.rfind(' '));  // without the number
  if (label == "Response") return ResponseSeries(d, s.settings, r).row[k];
  if (label == "Cone") return ConeSeries(d, s.settings, r).row[k];
  if (label == "Pipe") return PipeSeries(d, s.settings, r).row[k];
  if (label == "Excursion") return ExcursionSeries(s.settings, r).row[k];
  if (label == "Impedance") return ImpedanceSeries(r).row[k];
  if (label == "Delay") return GroupDelaySeries(s.settings, r).row[k];
  return ThroatSeries(r).row[k];
}

}  // namespace

TEST(CursorReadout, NearestGridPoint) {
  struct Case {
    int x;
    bool excursion;
    int k;
  };
  // Point 1 at 48, 2 at 51, 3 at 54, 135 at 516, 136 at 520.
  const Case cases[] = {{44, false, 1},   {49, false, 1},  {50, false, 2},    {51, false, 2},
                        {52, false, 2},   {53, false, 3},  {519, false, 135}, {519, true, 136},
                        {518, true, 135}, {300, false, 73}};
  for (const Case& c : cases) EXPECT_EQ(NearestGridPoint(c.x, c.excursion), c.k) << c.x;
}

// Every value read out stands where the graph draws it on the scale the user reads.
TEST(CursorReadout, ValuesReadOnTheScaleWhereTheCurveIsDrawn) {
  for (auto [hz, hemispheres] : {std::pair{20, 1.0}, std::pair{10, 2.0}, std::pair{100, 4.0}}) {
    AppState s = Solved(hz, hemispheres);
    int checked = 0;
    for (int k : {1, 2, 17, 40, 64, 100, 135, 136}) {
      for (const ReadoutItem& item : ReadoutItems(s, k)) {
        const int row = DrawnRow(s, item, k);
        if (row <= 12 || row >= 348) continue;  // clamped: the curve shows no value there
        // The dB curves round their base row as well as the value.
        const bool db = item.unit == "dB";
        EXPECT_NEAR(ScaleRow(s, item), row, db ? 1.01 : 0.51)
            << item.label << " k " << k << " hz " << hz;
        ++checked;
      }
    }
    EXPECT_GT(checked, 30);
  }
}

TEST(CursorReadout, LinesFrequencyFirstThenEachKindOnTheCanvas) {
  AppState s = Solved();
  s.graph.GraphSet = GraphBit(GraphKind::Impedance) | GraphBit(GraphKind::GroupDelay);
  const int k = 40;
  const auto lines = CursorReadout(s, PlotX(k), 200);
  ASSERT_EQ(lines.size(), 3u);
  double hz = 2 * kPi * 20;
  for (int i = 0; i < k; ++i) hz *= kGridStep;
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1f Hz", hz / (2 * kPi));
  EXPECT_EQ(lines[0], expected);
  const double z = s.results.model.SourceVoltage /
                   (s.results.model.CoilResistance * ComplexAbs(s.results.SourceCurrent[k]));
  std::snprintf(expected, sizeof expected, "Impedance 1 %.2f x R(e)", z);
  EXPECT_EQ(lines[1], expected);
  EXPECT_EQ(lines[2].rfind("Delay 1 ", 0), 0u);
  EXPECT_EQ(lines[2].substr(lines[2].size() - 3), " ms");

  // The first group-delay bar has no height.
  EXPECT_EQ(CursorReadout(s, 48, 100)[2], "Delay 1 0.00 ms");
}

TEST(CursorReadout, NothingOutsideTheFrameOrWithoutGraphs) {
  AppState s = Solved();
  EXPECT_TRUE(CursorReadout(s, 43, 100).empty());
  EXPECT_TRUE(CursorReadout(s, 520, 100).empty());
  EXPECT_TRUE(CursorReadout(s, 200, 11).empty());
  EXPECT_TRUE(CursorReadout(s, 200, 348).empty());
  EXPECT_FALSE(CursorReadout(s, 44, 12).empty());
  s.graph.GraphSet = 0;
  EXPECT_TRUE(CursorReadout(s, 200, 100).empty());
  s.graph.GraphSet = kLoadedBitmapBit;  // a loaded picture has no values behind it
  EXPECT_TRUE(CursorReadout(s, 200, 100).empty());
  // Point 136 exists only for the excursion.
  s.graph.GraphSet = GraphBit(GraphKind::Response) | GraphBit(GraphKind::Excursion);
  const auto last = CursorReadout(s, 519, 100);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1].rfind("Excursion 1 ", 0), 0u);
}

// Every curve drawn is listed in drawing order, numbered within its kind, and keeps the values
// it was drawn with; those from another design than the present one are marked.
TEST(CursorReadout, EveryCurveNumberedAndEarlierDesignsMarked) {
  AppState s = Solved();
  ShownCurves curves;
  curves.Drawn(GraphKind::Response, s);
  curves.Drawn(GraphKind::Impedance, s);
  const AppState first = s;
  s.design.DriverData[3] *= 3;  // another (BL)^2/R
  ASSERT_TRUE(RecomputeState(s).ok);
  curves.Drawn(GraphKind::Response, s);
  curves.Drawn(GraphKind::ConePipe, s);
  const int k = 40;
  const auto lines = CursorReadout(curves, s, PlotX(k), 200);
  ASSERT_EQ(lines.size(), 6u);
  auto label = [&](size_t i) { return lines[i].substr(0, lines[i].find(" dB")); };
  const ReadoutItem old = ReadoutItems(first, k)[0];
  const ReadoutItem now = ReadoutItems(s, k)[0];
  ASSERT_NE(ShowNumber(old.value, 1, 1, 0), ShowNumber(now.value, 1, 1, 0));
  EXPECT_EQ(label(1), "Response 1 (earlier design) " + ShowNumber(old.value, 1, 1, 0));
  EXPECT_EQ(lines[2].rfind("Impedance 1 (earlier design) ", 0), 0u);
  EXPECT_EQ(label(3), "Response 2 " + ShowNumber(now.value, 1, 1, 0));
  EXPECT_EQ(lines[4].rfind("Cone 1 ", 0), 0u);
  EXPECT_EQ(lines[5].rfind("Pipe 1 ", 0), 0u);

  // Back to the first design: its curves are current again, the newer ones are not.
  const auto back = CursorReadout(curves, first, PlotX(k), 200);
  EXPECT_EQ(back[1].rfind("Response 1 ", 0), 0u);
  EXPECT_EQ(back[1].find("earlier"), std::string::npos);
  EXPECT_EQ(back[3].rfind("Response 2 (earlier design) ", 0), 0u);
  // A new path-length difference changes the response too; the driver texts change no curve.
  AppState moved = first;
  moved.settings.PathDiff = 0.3;
  moved.design.texts.model = "renamed";
  EXPECT_TRUE(FromEarlierDesign(curves.Curves()[0].source, moved.design, moved.settings));
  moved.settings.PathDiff = first.settings.PathDiff;
  EXPECT_FALSE(FromEarlierDesign(curves.Curves()[0].source, moved.design, moved.settings));
  curves.Clear();
  EXPECT_TRUE(CursorReadout(curves, s, PlotX(k), 200).empty());
}
