/*
 * Checks the step from sweep results to drawn graphs: complex arithmetic, the grid that links an
 * index to a frequency and a plot column, and the series that hold a value and a row per point.
 * Some tests solve the start-up design and compare its series with formulas worked out in the
 * test; others fill a hand-made record so that the expected values are round numbers. Two
 * frequency grids meet here, the sweep's and the table's one step below it, and an expected number
 * holds only with the right one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "engine/complex.h"
#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "engine/sweep.h"

namespace ducton {
namespace {

TEST(Complex, ArgCoversEveryQuadrantAndAxis) {
  struct Case {
    double re, im, phi;
  };
  // The last case has a negative zero as imaginary part and still expects +pi, where
  // std::atan2(-0.0, -1) gives -pi. The origin must give 0.
  const Case cases[] = {{-1, 0, kPi},           {0, 0, 0},
                        {0, -2, -kPi / 2},      {0, 3, kPi / 2},
                        {-1, -1, -3 * kPi / 4}, {-1, 1, 3 * kPi / 4},
                        {1, 1, kPi / 4},        {2, -2, -kPi / 4},
                        {-1, -0.0, kPi}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ComplexArg({c.re, c.im}), c.phi) << c.re << " " << c.im;
  }
}

TEST(Complex, ParallelForms) {
  const double x = -123.0;
  // With x = -123 the denominator is 1e-6 + 123j, so the real part is 1e-6 / 123^2 = 6.6e-11,
  // inside the tolerance, and the imaginary part is -1/123.
  const Complex big = ParallelRX(1e6, x);  // 1/(1e-6 - j x): nearly 1/(-j x)
  EXPECT_NEAR(big.re, 0.0, 1e-9);
  EXPECT_NEAR(big.im, 1.0 / x, 1e-12);
  const Complex plain = ParallelRX(7.5, 0.0);
  EXPECT_DOUBLE_EQ(plain.re, 7.5);
  EXPECT_EQ(plain.im, 0.0);
  const Complex a{3, -4};
  const Complex half = ComplexParallel(a, a);
  EXPECT_DOUBLE_EQ(half.re, 1.5);
  EXPECT_DOUBLE_EQ(half.im, -2.0);
  EXPECT_DOUBLE_EQ(ComplexAbs(a), 5.0);
}

TEST(Grid, RoundingAndColumns) {
  struct Case {
    double v;
    int r;
  };
  // Ties go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where std::round would give 1 and
  // 3.
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2},
                        Case{11.2, 11}, Case{-5.6465, -6}}) {
    EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
  }
  struct Column {
    int k, x;
  };
  // Points lie about 3.5 columns apart, (520 - 48) / 135, so the gaps differ: 3 columns from point
  // 1 to 2, but 4 from 135 to 136.
  for (const Column& c : {Column{1, 48}, Column{2, 51}, Column{3, 54}, Column{5, 62}, Column{7, 68},
                          Column{135, 516}, Column{136, 520}}) {
    EXPECT_EQ(PlotX(c.k), c.x) << c.k;
  }
}

TEST(Grid, FrequenciesPerRange) {
  struct Case {
    std::int32_t hz;
    int k;
    double f;
  };
  const Case cases[] = {{10, 1, 10.293},   {10, 24, 19.999},    {10, 135, 493.36},
                        {10, 136, 507.82}, {20, 1, 20.586},     {20, 24, 39.998},
                        {20, 135, 986.73}, {20, 136, 1015.64},  {100, 1, 102.93},
                        {100, 24, 199.99}, {100, 135, 4933.63}, {100, 136, 5078.18}};
  for (const Case& c : cases) {
    const double f = SweepOmega(c.hz, c.k) / (2 * kPi);
    const double halfDigit = c.f < 100 && c.hz < 100 ? 5e-4 : 5e-3;  // as many digits as listed
    EXPECT_NEAR(f, c.f, halfDigit) << c.hz << " " << c.k;
  }
  // Table index 24 is 20 * 1.0293^23 = 38.859 Hz, while sweep point 24 above is 39.998 Hz.
  EXPECT_NEAR(TableOmega(20, 24) / (2 * kPi), 38.859, 5e-4);
  EXPECT_EQ(TableOmega(20, 1), 2 * kPi * 20);
  // Both series are one chain of multiplications: sweep point k is table index k + 1, bit for bit.
  EXPECT_EQ(SweepOmega(20, 24), TableOmega(20, 25));
  // The product is built step by step because the comparison is exact: std::pow rounds once and
  // could differ from 136 rounded multiplications in the last bits.
  double w = 2 * kPi * 100;
  for (int k = 1; k <= kPoints; ++k) w *= 1.0293;
  EXPECT_EQ(SweepOmega(100, 136), w);
}

TEST(GraphValues, ResponseReferencePerHemispheres) {
  struct Case {
    double hemispheres, refDb;
    int yR;
  };
  // Each doubling of the hemispheres lowers the reference by about 3.008 dB, which moves it down
  // 17 rows and then 16.
  for (const Case& c : {Case{1, 102, 1}, Case{2, 98.9917, 18}, Case{4, 95.9835, 34}}) {
    Design d = StartupDesign();
    d.PipeData[9] = c.hemispheres;
    const ResponseRef ref = ResponseReference(d, SimSettings{});
    EXPECT_NEAR(ref.RefDb, c.refDb, 5e-5) << c.hemispheres;
    EXPECT_EQ(ref.yR, c.yR) << c.hemispheres;
  }
}

// The sweep's check reads the values without the rows: they must be the values drawn.
TEST(GraphValues, SkippingTheRowsKeepsTheValues) {
  Design d = StartupDesign();
  SimSettings s;
  // A path difference other than zero makes the response and the group delay go through the
  // rotation as well.
  s.PathDiff = 0.3;
  SweepResults r;
  ASSERT_TRUE(Recompute(d, s, r).ok);
  const std::pair<GraphSeries, GraphSeries> pairs[] = {
      {ResponseSeries(d, s, r), ResponseSeries(d, s, r, Rows::Skipped)},
      {ExcursionSeries(s, r), ExcursionSeries(s, r, Rows::Skipped)},
      {ImpedanceSeries(r), ImpedanceSeries(r, Rows::Skipped)},
      {GroupDelaySeries(s, r), GroupDelaySeries(s, r, Rows::Skipped)},
      {ConeSeries(d, s, r), ConeSeries(d, s, r, Rows::Skipped)},
      {PipeSeries(d, s, r), PipeSeries(d, s, r, Rows::Skipped)},
      {ThroatSeries(r), ThroatSeries(r, Rows::Skipped)},
  };
  for (const auto& [mapped, skipped] : pairs) {
    EXPECT_EQ(mapped.value, skipped.value);
    EXPECT_EQ(mapped.last, skipped.last);
    // Shows that the default call did fill its rows; without this the test would also pass if both
    // calls skipped them.
    EXPECT_NE(mapped.row[1], 0);
  }
}

// The base is the row of value 1, and a factor of ten is 56 rows: from base 124, the value 2 gives
// 124 - 17 = 107. Rows are held between 12 at the top and 348 at the bottom, and zero, negative
// values and NaN go to the bottom.
TEST(GraphValues, LevelRowMapsDecibelsAndClamps) {
  struct Case {
    int base;
    double v;
    int row;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {124, 1, 124},    {124, 2, 107},    {124, 0.5, 141},
      {124, 100, 12},   {124, 0.01, 236}, {348, 4, 314},
      {348, 1e300, 12}, {1, 0, 348},      {34, -3, 348},
      {236, nan, 348},  {348, 0.9, 348},  {236, 10, 180},
      {236, 1e-4, 348}, {1, 0.1, 57},     {124, std::numeric_limits<double>::infinity(), 12},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelRow(c.base, c.v), c.row) << c.base << " " << c.v;
}

// A hand-made results record: unit resistances, a resistive cone load, nothing else set.
SweepResults Fixture() {
  SweepResults r;
  r.model.ConeResistance = 1.0;
  r.model.ExitResistance = 1.0;
  r.model.CoilResistance = 1.0;
  r.model.SourceVoltage = 1.0;
  r.model.AreaRatio = 1.0;
  // Throat voltages are divided by this load to get the cone's current, so it must not be zero: a
  // silent throat would give 0 / 0.
  for (int k = 1; k <= kPoints; ++k) r.model.ConeLoad[k] = {1.0, 0.0};
  return r;
}

TEST(GraphSeries, ExcursionRowsAndItsLastPoint) {
  SweepResults r = Fixture();
  r.model.AreaRatio = 0.5;  // the cone moves half as far as the throat air
  struct Case {
    int k;
    double mm;
    int row;
  };
  const Case cases[] = {{1, 1, 124}, {20, 10, 12}, {50, 0.1, 236}, {90, 2, 90}, {136, 1, 124}};
  for (const Case& c : cases) {
    // Inverts the excursion, area ratio * |V| * 1414.214 / w, with w from the table's grid. For 2
    // mm the value is 2^2 = 4 and the row 124 - 34 = 90.
    r.ThroatVoltage[c.k] = {0.0, 2 * c.mm * TableOmega(20, c.k) / 1414.214};
  }
  const GraphSeries g = ExcursionSeries(SimSettings{}, r);
  EXPECT_EQ(g.base, 124);
  EXPECT_EQ(g.last, 136);
  for (const Case& c : cases) {
    EXPECT_NEAR(g.value[c.k], c.mm * c.mm, 1e-9 * c.mm * c.mm) << c.k;
    EXPECT_EQ(g.row[c.k], c.row) << c.k;
  }
  EXPECT_EQ(g.row[2], 348);  // no motion: the bottom row
}

TEST(GraphSeries, ImpedanceAndThroatRows) {
  SweepResults r = Fixture();
  r.model.SourceVoltage = 3.0;
  r.model.CoilResistance = 1.5;
  r.model.ConeResistance = 0.25;
  struct Case {
    int k;
    double z;
    int impedanceRow, throatRow;
  };
  const Case cases[] = {{1, 1, 348, 236},
                        {2, 2, 314, 202},
                        {3, 4, 281, 169},
                        {4, 10, 236, 124},
                        {5, std::sqrt(10.0), 292, 180},
                        {6, 31.6, 180, 68}};
  for (const Case& c : cases) {
    r.SourceCurrent[c.k] = {0.0, 2.0 / c.z};  // 3 / (1.5 |I|) = z
    // The factors 0.6 and -0.8 have magnitude 1, so dividing by the cone resistance of 0.25 gives
    // z again. Both graphs then hold z^2, and their rows differ by the 112 between their bases.
    r.ThroatLoadImpedance[c.k] = {0.6 * 0.25 * c.z, -0.8 * 0.25 * c.z};
  }
  const GraphSeries z = ImpedanceSeries(r);
  const GraphSeries t = ThroatSeries(r);
  EXPECT_EQ(z.base, 348);
  EXPECT_EQ(t.base, 236);
  EXPECT_EQ(z.last, 135);
  for (const Case& c : cases) {
    EXPECT_NEAR(z.value[c.k], c.z * c.z, 1e-9 * c.z * c.z) << c.k;
    EXPECT_EQ(z.row[c.k], c.impedanceRow) << c.k;
    EXPECT_NEAR(t.value[c.k], c.z * c.z, 1e-9 * c.z * c.z) << c.k;
    EXPECT_EQ(t.row[c.k], c.throatRow) << c.k;
  }
}

TEST(GraphSeries, GroupDelayBarsUnwrapOneWayOnly) {
  SweepResults r = Fixture();
  // With no throat motion the delay phase is the exit current's own phase.
  double phase[kPoints + 1] = {};
  // A steady fall of 0.01 rad per point is the background, a small positive delay; the entries
  // changed below stand out from it.
  for (int k = 1; k <= kPoints; ++k) phase[k] = 0.2 - 0.01 * k;
  phase[40] = -3.0;  // falls through -pi between 40 and 41
  phase[41] = 3.0;
  phase[42] = 2.99;
  phase[80] = 3.0;  // rises through +pi between 80 and 81
  phase[81] = -3.0;
  phase[82] = -3.01;
  // Bar k is the phase drop from point k - 1 to k over this step. Sweep point k is table index k +
  // 1, so the step runs from table index k to k + 1.
  const auto step = [](int k) { return TableOmega(20, k + 1) - TableOmega(20, k); };
  phase[20] = phase[19] - 0.005 * step(20);  // 5 ms
  phase[21] = phase[20] - 0.020 * step(21);  // 20 ms: full scale
  phase[22] = phase[21] + 0.010 * step(22);  // -10 ms: half the scale below the baseline
  for (int k = 1; k <= kPoints; ++k) r.ExitCurrent[k] = {std::cos(phase[k]), std::sin(phase[k])};
  SimSettings s;
  s.MsecScale = 20;
  const GraphSeries g = GroupDelaySeries(s, r);
  EXPECT_EQ(g.base, 236);
  EXPECT_EQ(g.last, 135);
  EXPECT_EQ(g.value[1], 0.0);
  EXPECT_EQ(g.row[1], 236);  // the first bar has zero height
  EXPECT_EQ(g.row[20], 180);
  EXPECT_EQ(g.row[21], 12);
  EXPECT_EQ(g.row[22], 348);
  EXPECT_NEAR(g.value[20], 0.005, 1e-12);
  EXPECT_NEAR(g.value[10], 0.01 / step(10), 1e-9);
  // The 224 rows from 236 up to 12 span 20 ms, hence 11200 rows per second. Here 2.094 ms gives 23
  // rows; at a 40 ms scale the same delay gives 12.
  EXPECT_EQ(g.row[10], 236 - RoundHalfEven(0.01 / step(10) * 11200));
  // The drop is -3 - 3 = -6, and a negative wrap gets 6.2832 added, leaving 0.2832. A more exact 2
  // pi would differ by about 1e-6 after the division, beyond the tolerance.
  EXPECT_NEAR(g.value[41], (-3.0 + 6.2832 - 3.0) / step(41), 1e-9);
  EXPECT_NEAR(g.value[81], 6.0 / step(81), 1e-9);
  EXPECT_EQ(g.row[81], 12);  // not unwrapped: clamped at the top
  s.MsecScale = 40;
  EXPECT_EQ(GroupDelaySeries(s, r).row[10], 236 - RoundHalfEven(0.01 / step(10) * 5600));
  // A rising phase is a negative delay: a bar below the baseline.
  for (int k = 1; k <= kPoints; ++k) r.ExitCurrent[k] = {std::cos(0.5 * k), std::sin(0.5 * k)};
  EXPECT_GT(GroupDelaySeries(s, r).row[3], 236);
}

TEST(GraphSeries, PathDifferenceRotatesOnlyThePipe) {
  Design d = StartupDesign();
  SimSettings s;
  SweepResults flat;
  ASSERT_TRUE(Recompute(d, s, flat).ok);
  s.PathDiff = -0.4;  // pipe first
  SweepResults off;
  ASSERT_TRUE(Recompute(d, s, off).ok);
  const GraphSeries response = ResponseSeries(d, s, off);
  const GraphSeries pipe = PipeSeries(d, s, off);
  const GraphSeries pipeFlat = PipeSeries(d, SimSettings{}, flat);
  const GraphSeries cone = ConeSeries(d, s, off);
  const double rx = off.model.ExitResistance, rc = off.model.ConeResistance;
  // Brings the cone's current to the exit's resistance: (c w)^2 / rx equals c^2 / rc, so cone and
  // pipe can be summed and still give the right power.
  const double w = std::sqrt(rx / rc);
  EXPECT_EQ(response.base, 1);
  EXPECT_EQ(cone.base, 1);
  EXPECT_EQ(pipe.base, 1);
  for (int k = 1; k <= 135; ++k) {
    const Complex t = ComplexDiv(off.ThroatVoltage[k], off.model.ConeLoad[k]);
    const Complex c{t.re * rc, t.im * rc};
    // The angle is -PathDiff * w / 340, so a path difference of -0.4 turns the pipe forward.
    const double theta = 0.4 * TableOmega(20, k) / 340;
    const Complex p0{off.ExitCurrent[k].re * rx, off.ExitCurrent[k].im * rx};
    const Complex p = ComplexMul(p0, {std::cos(theta), std::sin(theta)});
    // The pipe is subtracted from the cone. The delay phase below takes the opposite difference,
    // which leaves magnitudes alone but shifts the phase by pi.
    const Complex sum{c.re * w - p.re, c.im * w - p.im};
    const double v = (sum.re * sum.re + sum.im * sum.im) / rx;
    EXPECT_NEAR(response.value[k], v, 1e-12 * v) << k;
    EXPECT_EQ(response.row[k], LevelRow(1, response.value[k]));
    EXPECT_NEAR(pipe.value[k], pipeFlat.value[k], 1e-12 * pipe.value[k]) << k;
    EXPECT_NEAR(cone.value[k], (c.re * c.re + c.im * c.im) / rc, 1e-12 * cone.value[k]) << k;
    EXPECT_NEAR(DelayPhase(off, s, k), ComplexArg({p.re - c.re * w, p.im - c.im * w}), 1e-12);
  }
  // The rotation shows in the response, not in its parts.
  EXPECT_GT(std::fabs(response.value[100] - ResponseSeries(d, SimSettings{}, flat).value[100]),
            1e-6 * response.value[100]);
  // The response stops at point 135, so the last entry keeps its zero.
  EXPECT_EQ(response.value[136], 0.0);
}

}  // namespace
}  // namespace ducton
