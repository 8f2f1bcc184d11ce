/*
 * Drives the graph commands on a canvas and checks the pixels, the trace rows and the set of shown
 * graphs they leave behind. Most tests feed hand-made sweep results, so the row of a curve can be
 * worked out in the test; the frequency range tests run the real sweep. The commands share state
 * through one context: the set decides whether a new graph gets fresh axes, and the kept trace and
 * pen colour decide what a later bold draws. Rows count downwards, with 12 the top of the plot and
 * 348 its bottom.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/frequency_grid.h"
#include "graph/draw_graphs.h"
#include "graph/graph_commands.h"
#include "tests/graph/canvas_probe.h"

namespace ducton {
namespace {

using probe::TextAt;

// Hand-made sweep results with unit loads, so each graph's value is set directly:
// cone output = ThroatVoltage, pipe output = ExitCurrent, impedance = 1 / |SourceCurrent|.
SweepResults UnitResults() {
  SweepResults r;
  PipeModel& m = r.model;
  // Ones drop out of the products and quotients, leaving the values set in the loop as the
  // outputs.
  m.ConeResistance = m.ExitResistance = m.AreaRatio = 1.0;
  m.CoilResistance = m.SourceVoltage = 1.0;
  for (int k = 1; k <= kPoints; ++k) {
    m.ConeLoad[k] = {1.0, 0.0};
    const double a = 0.07 * k;
    r.ThroatVoltage[k] = {std::cos(a), std::sin(a)};
    // Half the cone's amplitude, its phase turning twice as fast and the other way, so the sum of
    // the two changes from point to point.
    r.ExitCurrent[k] = {0.5 * std::cos(2 * a), -0.5 * std::sin(2 * a)};
    // The real part stays between 0.1 and 0.5, so the magnitude never reaches zero and the
    // impedance stays between about 2 and 7.
    r.SourceCurrent[k] = {0.3 + 0.2 * std::cos(a), 0.1};
    r.ThroatLoadImpedance[k] = {2.0 + std::sin(a), 1.0};
    r.PathRotation[k] = {1.0, 0.0};
  }
  // ShowGraph refuses results without this flag and draws nothing.
  r.solved = true;
  return r;
}

// The context is declared last because members are initialised in order and it is built from those
// above it. Its callback holds this, so a copied fixture would count repaints in the original;
// make a new one for each case instead.
struct Fixture {
  Design design = StartupDesign();
  SimSettings settings;
  SweepResults results = UnitResults();
  GraphCanvas canvas;
  GraphState graph;
  int repaints = 0;
  GraphContext context{design, settings, results, canvas, graph, [this] { ++repaints; }};
  Fixture() { DrawStartupPicture(canvas); }
};

// Loops over this list stand for all kinds, so a new kind has to be added here as well as to the
// colour and bit table.
constexpr GraphKind kKinds[] = {GraphKind::Response,  GraphKind::Excursion,
                                GraphKind::Impedance, GraphKind::GroupDelay,
                                GraphKind::ConePipe,  GraphKind::ThroatImpedance};

TEST(GraphCommands, ShowGraphOnAnEmptySetDrawsAxesScaleAndCurve) {
  Fixture f;
  ShowGraph(f.context, GraphKind::Impedance);
  EXPECT_EQ(f.graph.GraphSet, GraphBit(GraphKind::Impedance));
  EXPECT_TRUE(f.graph.GraphCurrent);
  EXPECT_GE(f.repaints, 1);
  EXPECT_TRUE(TextAt(f.canvas, 504, 352, " 1k", false));  // axes for 20 Hz replaced the title
  // The fixture starts with the startup picture, so the missing title shows that the canvas was
  // cleared first.
  EXPECT_FALSE(TextAt(f.canvas, 132, 128, "Ducton Transmission Line Analog", true));
  EXPECT_TRUE(TextAt(f.canvas, 8, 338, "R(e) ", false, 42));
  EXPECT_EQ(f.canvas.PenColor(), (Rgb{240, 0, 0}));
  // |z| = 1 / |SourceCurrent|: the curve stands on the rows of z squared above row 348.
  for (int k : {1, 40, 90}) {
    // Example for k = 40: the current is about (0.112, 0.1), so z squared is 44.55, its logarithm
    // 3.797, and the curve stands 92 rows above 348, on row 256.
    const double z = 1.0 / std::hypot(0.3 + 0.2 * std::cos(0.07 * k), 0.1);
    // 4.343 ln(x) is 10 log10(x), so this is decibels at 5.6 rows each.
    const int row = 348 - static_cast<int>(std::nearbyint(5.6 * 4.343 * std::log(z * z)));
    // Values too large for the plot are held at row 12, its top.
    EXPECT_EQ(f.graph.TraceY[k], std::max(12, row)) << k;
    EXPECT_EQ(f.canvas.Pixel(PlotX(k), f.graph.TraceY[k]), (Rgb{240, 0, 0})) << k;
  }
}

// Results a sweep did not solve for the present design (none yet, or an earlier design's).
TEST(GraphCommands, ADesignWithoutResultsDrawsNothing) {
  for (GraphKind kind : kKinds) {
    // A fresh fixture for each kind, so the empty set and the count of zero repaints belong to
    // that kind alone.
    Fixture f;
    f.results.solved = false;
    const QImage before = f.canvas.ToImage();
    EXPECT_FALSE(ShowGraph(f.context, kind));
    EXPECT_EQ(f.canvas.ToImage(), before);
    EXPECT_EQ(f.graph.GraphSet, 0u);
    EXPECT_FALSE(f.graph.GraphCurrent);
    EXPECT_EQ(f.repaints, 0);
  }
}

TEST(GraphCommands, SecondGraphDrawsOverTheFirst) {
  Fixture f;
  ShowGraph(f.context, GraphKind::Response);
  ShowGraph(f.context, GraphKind::Response);
  // Drawing a kind again leaves its bit set; the set records kinds, not the number of curves.
  EXPECT_EQ(f.graph.GraphSet, GraphBit(GraphKind::Response));
  ShowGraph(f.context, GraphKind::Excursion);
  EXPECT_EQ(f.graph.GraphSet, GraphBit(GraphKind::Response) | GraphBit(GraphKind::Excursion));
  // Both colours must be there in quantity: the second graph adds to the canvas without clearing
  // the first.
  EXPECT_GT(probe::CountAll(f.canvas, Rgb{0, 0, 240}), 100);
  EXPECT_GT(probe::CountAll(f.canvas, Rgb{192, 112, 0}), 100);
  EXPECT_TRUE(TextAt(f.canvas, 8, 118, "1 mm   ", false, 42));
  EXPECT_TRUE(TextAt(f.canvas, 20, 62, " 100", false));
  EXPECT_TRUE(TextAt(f.canvas, 4, 146, "dB", true));
}

TEST(GraphCommands, EveryPixelIsWhiteBlackOrACurveColour) {
  Fixture f;
  std::set<std::tuple<int, int, int>> allowed{probe::Key(kWhite), probe::Key(kBlack)};
  for (GraphKind kind : kKinds) {
    ShowGraph(f.context, kind);
    allowed.insert(probe::Key(CurveColor(kind)));
  }
  BoldTrace(f.context);
  const auto colours = probe::Colours(f.canvas);
  // Equality works both ways: a blended shade from smoothed lines would be one colour too many,
  // and a curve wholly hidden or not drawn one too few.
  EXPECT_EQ(colours, allowed);
  EXPECT_EQ(f.graph.GraphSet, 2u + 4 + 8 + 16 + 32 + 128);
}

TEST(GraphCommands, CurveColoursAndBits) {
  const struct {
    GraphKind kind;
    Rgb colour;
    std::uint32_t bit;
  } table[] = {
      {GraphKind::Response, {0, 0, 240}, 2},    {GraphKind::Excursion, {192, 112, 0}, 4},
      {GraphKind::Impedance, {240, 0, 0}, 8},   {GraphKind::GroupDelay, {176, 0, 176}, 16},
      {GraphKind::ConePipe, {128, 128, 0}, 32}, {GraphKind::ThroatImpedance, {0, 144, 144}, 128}};
  for (const auto& row : table) {
    // Starting afresh makes the set equal to this kind's bit alone.
    Fixture f;
    ShowGraph(f.context, row.kind);
    EXPECT_EQ(f.graph.GraphSet, row.bit);
    EXPECT_EQ(f.canvas.PenColor(), row.colour);
    EXPECT_GT(probe::CountAll(f.canvas, row.colour), 50) << static_cast<int>(row.kind);
  }
}

TEST(GraphCommands, ExcursionTracesPoint136) {
  Fixture f;
  ShowGraph(f.context, GraphKind::Excursion);
  EXPECT_NE(f.graph.TraceY[136], 0);
  // The pen rests where the curve ended: column 520 is point 136, one past the 516 of point 135.
  EXPECT_EQ(f.canvas.PenX(), 520);
}

TEST(GraphCommands, ConePipeDrawsDotsAndTheConeCurve) {
  Fixture f;
  ShowGraph(f.context, GraphKind::ConePipe);
  // The pipe output is 0.5 in amplitude: 6 dB below the cone's, both from yR = 1.
  const int pipeRow = 1 - static_cast<int>(std::nearbyint(5.6 * 4.343 * std::log(0.25)));
  // pipeRow works out as 35: 24.32 x ln 0.25 is -33.7, rounded to -34 and taken from 1. The cone,
  // at full amplitude, would stand on row 1 and is held at 12.
  for (int k = 1; k <= 135; ++k) {
    ASSERT_EQ(f.graph.DottedTraceY[k], pipeRow);
    ASSERT_EQ(f.graph.TraceY[k], 12);
  }
  const Rgb olive{128, 128, 0};
  // Flat pipe curve: one 2 x 2 dot per segment on its row; the cone curve is clamped to the top.
  EXPECT_EQ(probe::Count(f.canvas, olive, 0, 0, 528, 390), 134 * 4);
  // The dot covers its point and the pixels to the left and above, as a pen two pixels wide does.
  // The count above is used up by 134 such dots, so the cone curve adds no olive pixel while held
  // at the top.
  EXPECT_EQ(f.canvas.Pixel(PlotX(1), pipeRow), olive);
  EXPECT_EQ(f.canvas.Pixel(PlotX(1) - 1, pipeRow - 1), olive);
  // The wide pen for the dots must not carry over to whatever is drawn next.
  EXPECT_EQ(f.canvas.PenWidth(), 1);
}

// Phases chosen directly: pipe output e^(i phi), no cone output.
SweepResults PhaseResults(const std::array<double, kPoints + 1>& phi) {
  // Keeps the unit path rotation and the solved flag. With the cone silent, the phase of the total
  // output is phi itself.
  SweepResults r = UnitResults();
  for (int k = 1; k <= kPoints; ++k) {
    r.ThroatVoltage[k] = {0.0, 0.0};
    r.ExitCurrent[k] = {std::cos(phi[k]), std::sin(phi[k])};
  }
  return r;
}

TEST(GroupDelay, BarsStandOnTheZeroRowAndUnwrapOneWayOnly) {
  // Falling phase (positive delay) wrapping through -pi, then rising phase (negative delay)
  // wrapping through +pi.
  std::array<double, kPoints + 1> phi{};
  double p = -2.0;
  for (int k = 1; k <= kPoints; ++k) {
    // Folds the running phase into -pi to pi, which makes the jumps the graph has to cope with.
    phi[k] = std::remainder(p, 2 * kPi);
    // The phase falls by 0.02 a point and passes -pi at point 59, then climbs by 0.05 from point
    // 100 and passes back at point 117.
    p += k < 100 ? -0.02 : 0.05;
  }
  Fixture f;
  f.results = PhaseResults(phi);
  ShowGraph(f.context, GraphKind::GroupDelay);
  const Rgb purple{176, 0, 176};
  // Bar k stands in column 44 + trunc(3.5 k), so bar 3 is in column 54.
  auto barRows = [&](int k) {
    return probe::RowsIn(f.canvas, 44 + static_cast<int>(std::trunc(3.5 * k)), purple);
  };
  EXPECT_TRUE(barRows(1).empty());  // the first bar has zero height
  EXPECT_EQ(f.graph.TraceY[1], 236);
  for (int k = 2; k <= 135; ++k) {
    const int y = f.graph.TraceY[k];
    std::vector<int> expected;
    // The bar stops one row short of the zero row: y = 230 fills rows 230 to 235, and y = 240
    // fills 237 to 240.
    for (int row = std::min(y, 237); row <= std::max(y, 235); ++row) expected.push_back(row);
    if (y == 236) expected.clear();
    ASSERT_EQ(barRows(k), expected) << k;
  }
  int fallingWraps = 0, risingWraps = 0;
  for (int k = 3; k <= 135; ++k) {
    // Neighbouring phases differ by at most 0.05, so a change from below -2.5 to above 2.5 can
    // only be a wrap.
    if (phi[k - 1] < -2.5 && phi[k] > 2.5) {
      ++fallingWraps;
      EXPECT_LT(f.graph.TraceY[k], 236) << k;
      // The upward jump is undone, so the bar keeps nearly the height of the one before it.
      EXPECT_LE(std::abs(f.graph.TraceY[k] - f.graph.TraceY[k - 1]), 2) << k;
    } else if (phi[k - 1] > 2.5 && phi[k] < -2.5) {
      ++risingWraps;
      // The opposite jump is left as it is: a drop of about 6.2 reads as a huge positive delay and
      // is held at the top row.
      EXPECT_EQ(f.graph.TraceY[k], 12) << k;
    } else if (k < 100) {
      EXPECT_LT(f.graph.TraceY[k], 236) << k;
    } else if (k > 100) {
      EXPECT_GT(f.graph.TraceY[k], 236) << k;
    }
  }
  // Makes sure each wrap branch ran exactly once; otherwise its checks could pass by never being
  // reached.
  EXPECT_EQ(fallingWraps, 1);
  EXPECT_EQ(risingWraps, 1);
}

TEST(GroupDelay, MsecScaleSetsTheBarHeight) {
  std::array<double, kPoints + 1> phi{};
  // Reaches only about -2.7 at the last points, so no wrap disturbs the heights.
  for (int k = 1; k <= kPoints; ++k) phi[k] = -0.02 * k;
  int rows[2];
  int i = 0;
  for (int msec : {20, 40}) {
    Fixture f;
    f.settings.MsecScale = msec;
    f.results = PhaseResults(phi);
    ShowGraph(f.context, GraphKind::GroupDelay);
    rows[i++] = 236 - f.graph.TraceY[10];
  }
  // tau = 0.02 / (2 pi 20 1.0293^9 0.0293) s, 11200 rows per second at 20 ms
  const double tau = 0.02 / (2 * kPi * 20 * std::pow(1.0293, 9) * 0.0293);
  // tau is about 4.19 ms, giving 46.9 rows at a scale of 20 ms and 23.5 at 40. The 11200 is 224
  // rows, from 236 up to 12, over 0.02 s.
  EXPECT_NEAR(rows[0], tau * 11200, 1.0);
  EXPECT_NEAR(rows[1], tau * 5600, 1.0);
}

TEST(GraphCommands, WipeEmptiesTheSetButBoldStillRemembers) {
  Fixture f;
  ShowGraph(f.context, GraphKind::Impedance);
  const auto trace = f.graph.TraceY;
  Wipe(f.context);
  EXPECT_EQ(f.graph.GraphSet, 0u);
  // The trace outlives the wipe, which is what lets the bold below bring the curve back.
  EXPECT_EQ(f.graph.TraceY, trace);
  GraphCanvas frame;
  ClearPlotFrame(frame);
  // A separately cleared canvas gives the black pixels of the bare frame, so equal counts mean
  // that no curve or label remains.
  EXPECT_EQ(probe::CountAll(f.canvas, kBlack), probe::CountAll(frame, kBlack));
  EXPECT_EQ(probe::Colours(f.canvas).size(), 2u);

  BoldTrace(f.context);  // the pen is black after clearing
  EXPECT_EQ(probe::Colours(f.canvas).size(), 2u);
  EXPECT_GT(probe::CountAll(f.canvas, kBlack), probe::CountAll(frame, kBlack) + 300);
  EXPECT_TRUE(probe::IsBlack(f.canvas, PlotX(50), trace[50]));

  // With the set empty, the next graph draws its own axes instead of going onto the bare frame.
  ShowGraph(f.context, GraphKind::Response);  // fresh axes again
  EXPECT_TRUE(TextAt(f.canvas, 268, 368, "Hz", true));
}

TEST(GraphCommands, BoldUsesTheLastCurvesColour) {
  Fixture f;
  ShowGraph(f.context, GraphKind::ThroatImpedance);
  const Rgb teal{0, 144, 144};
  const int before = probe::CountAll(f.canvas, teal);
  const int repaints = f.repaints;
  BoldTrace(f.context);
  // Bold widens the existing curve in the pen colour left by the last graph, so the gain shows up
  // in teal.
  EXPECT_GT(probe::CountAll(f.canvas, teal), before + 100);
  EXPECT_EQ(f.repaints, repaints + 1);
  const int k = 60, y = f.graph.TraceY[k];
  EXPECT_EQ(f.canvas.Pixel(PlotX(k) - 1, y - 1), teal);
}

TEST(GraphCommands, MsecScaleShowsEmptyAxesWithDelayLabels) {
  Fixture f;
  ShowGraph(f.context, GraphKind::Response);
  const std::uint32_t set = f.graph.GraphSet;
  SetMsecScale(f.context, 40);
  EXPECT_EQ(f.settings.MsecScale, 40);
  // The set stays although the curves are gone, so the next graph goes onto these axes and does
  // not replace them.
  EXPECT_EQ(f.graph.GraphSet, set);
  EXPECT_EQ(probe::Colours(f.canvas).size(), 2u);
  EXPECT_TRUE(TextAt(f.canvas, 12, 8, " 40.0", false));
  // Zero stands at row 236 and 40 ms takes the 224 rows above it, so the 112 rows below reach -20
  // ms.
  EXPECT_TRUE(TextAt(f.canvas, 12, 338, "- 20.0", false));
  EXPECT_EQ(f.canvas.PenColor(), kBlack);
}

TEST(GraphCommands, HzRangeRecomputesAndLeavesEmptyAxes) {
  Fixture f;
  // Replaces the hand-made results with a real sweep, so the change seen after the new range comes
  // from the frequencies alone.
  ASSERT_TRUE(Recompute(f.design, f.settings, f.results).ok);
  ShowGraph(f.context, GraphKind::Response);
  const auto before = f.results.ThroatVoltage[10];
  const std::uint32_t set = f.graph.GraphSet;
  const SweepStatus status = SetHzRange(f.context, 100);
  EXPECT_TRUE(status.ok) << status.message;
  EXPECT_EQ(f.settings.HzStart, 100);
  EXPECT_NE(f.results.ThroatVoltage[10].re, before.re);
  EXPECT_EQ(f.graph.GraphSet, set);
  EXPECT_EQ(probe::Colours(f.canvas).size(), 2u);
  EXPECT_TRUE(TextAt(f.canvas, 36, 352, "100", false));
  EXPECT_TRUE(TextAt(f.canvas, 314, 352, " 1k", false));
  EXPECT_TRUE(TextAt(f.canvas, 504, 352, " 5k", false));

  // The trace is still that of the response drawn at 20 Hz; changing the range does not retrace
  // it.
  BoldTrace(f.context);  // black: the axes left the pen black
  EXPECT_EQ(probe::Colours(f.canvas).size(), 2u);
  EXPECT_TRUE(probe::IsBlack(f.canvas, PlotX(70), f.graph.TraceY[70]));

  ShowGraph(f.context, GraphKind::Impedance);             // onto those axes, not fresh ones
  EXPECT_FALSE(TextAt(f.canvas, 20, 62, " 100", false));  // the dB scale is gone with the axes
  EXPECT_TRUE(TextAt(f.canvas, 504, 352, " 5k", false));
}

TEST(GraphCommands, FailedHzRangeChangesNothing) {
  Fixture f;
  ASSERT_TRUE(Recompute(f.design, f.settings, f.results).ok);
  ShowGraph(f.context, GraphKind::Response);
  const QImage before = f.canvas.ToImage();
  // A copy, to show that a refused sweep leaves the earlier results in place.
  const auto voltage = f.results.ThroatVoltage;
  f.design.DriverData[0] = -1.0;  // no piston: the sweep refuses the design
  const int repaints = f.repaints;
  const SweepStatus status = SetHzRange(f.context, 100);
  EXPECT_FALSE(status.ok);
  EXPECT_FALSE(status.message.empty());
  // The start frequency must go back with the rest, or the settings would no longer match the
  // results kept.
  EXPECT_EQ(f.settings.HzStart, 20);
  EXPECT_EQ(f.results.ThroatVoltage[50].re, voltage[50].re);
  EXPECT_EQ(f.canvas.ToImage(), before);
  EXPECT_EQ(f.repaints, repaints);
}

TEST(GraphCommands, GraphOverALoadedPictureKeepsThePicture) {
  Fixture f;
  QImage picture(528, 390, QImage::Format_RGB32);
  // Neither white, black nor a curve colour, so any pixel painted over is easy to tell.
  picture.fill(qRgb(200, 220, 255));
  f.canvas.FromImage(picture);
  // Set by hand because the picture did not come from a file. It makes the set non-empty, which
  // keeps ShowGraph from drawing fresh axes over the picture.
  f.graph.GraphSet = kLoadedBitmapBit;
  ShowGraph(f.context, GraphKind::Impedance);
  EXPECT_EQ(f.graph.GraphSet, kLoadedBitmapBit | GraphBit(GraphKind::Impedance));
  const Rgb sky{200, 220, 255};
  EXPECT_EQ(f.canvas.Pixel(300, 30), sky);    // no axes were drawn
  EXPECT_EQ(f.canvas.Pixel(20, 100), sky);    // the upper strip is not cleared for impedance
  EXPECT_EQ(f.canvas.Pixel(2, 300), kWhite);  // the lower strip is
  EXPECT_TRUE(TextAt(f.canvas, 8, 306, "Rx2 -", false, 42));
  EXPECT_GT(probe::CountAll(f.canvas, Rgb{240, 0, 0}), 100);
}

}  // namespace
}  // namespace ducton
