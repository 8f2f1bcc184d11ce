#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/design_figures.h"
#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "engine/sweep.h"

namespace ducton {
namespace {

// A made-up sweep whose response level is exactly `levelDb[k]`: a cone alone with unit loads,
// so v(k) = |ThroatVoltage[k]|^2 and L(k) = 112 + 4.343 ln v at one hemisphere.
struct MadeUpSweep {
  Design design = StartupDesign();
  SimSettings settings;
  SweepResults results;

  explicit MadeUpSweep(const std::function<double(int)>& levelDb) {
    design.PipeData[9] = 1.0;
    results.model.ConeResistance = 1.0;
    results.model.ExitResistance = 1.0;
    results.model.AreaRatio = 1.0;
    results.model.ThroatArea = 1.0;
    results.model.ExitArea = 1.0;
    results.model.MouthArea = 1.0;
    for (int k = 1; k <= kPoints; ++k) {
      results.model.ConeLoad[k] = {1.0, 0.0};
      results.model.ExitLoad[k] = {1.0, 0.0};
      results.ThroatVoltage[k] = {std::sqrt(std::exp((levelDb(k) - 112.0) / 4.343)), 0.0};
    }
  }
  double Hz(int k) const { return SweepHz(settings.HzStart, k); }
};

// Flat at 112 dB from point 50 up, falling 2 dB a point below it; a 3.8 dB peak at point 60
// and a 1.9 dB dip at point 70, so that the band's mean is 112.05 dB. With HzStart 20 the band
// 100..300 Hz holds points 56..93.
double Shelf(int k) {
  if (k == 60) return 115.8;
  if (k == 70) return 110.1;
  return k >= 50 ? 112.0 : 112.0 - 2.0 * (50 - k);
}

TEST(DesignFigures, HandWorkedShelf) {
  MadeUpSweep m(Shelf);
  ASSERT_LT(m.Hz(55), 100.0);
  ASSERT_GE(m.Hz(56), 100.0);
  ASSERT_LE(m.Hz(93), 300.0);
  ASSERT_GT(m.Hz(94), 300.0);
  const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results);
  EXPECT_NEAR(f.lref_db, 112.05, 1e-9);
  EXPECT_NEAR(f.peak_db, 3.75, 1e-9);
  EXPECT_NEAR(f.dip_db, 1.95, 1e-9);
  EXPECT_DOUBLE_EQ(f.volume_l, m.design.PipeData[12]);
  // 109.05 dB lies 0.525 of the way from point 48 (108) to point 49 (110), in ln f.
  EXPECT_TRUE(f.f3.in_range);
  EXPECT_NEAR(f.f3.hz, m.Hz(48) * std::pow(m.Hz(49) / m.Hz(48), 0.525), 1e-9);
  // 106.05 dB: point 47 (106) is the first below it, 0.025 of the way to point 48 (108).
  EXPECT_NEAR(f.f6.hz, m.Hz(47) * std::pow(m.Hz(48) / m.Hz(47), 0.025), 1e-9);
  EXPECT_NEAR(f.f10.hz, m.Hz(45) * std::pow(m.Hz(46) / m.Hz(45), 0.025), 1e-9);
  EXPECT_TRUE(f.f6.in_range);
  EXPECT_TRUE(f.f10.in_range);
}

double Flat(int) { return 112.0; }

TEST(DesignFigures, FlatDownToTheFirstPointIsBelowTheRange) {
  MadeUpSweep m(Flat);
  const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results);
  EXPECT_NEAR(f.lref_db, 112.0, 1e-9);
  EXPECT_FALSE(f.f3.in_range);
  EXPECT_DOUBLE_EQ(f.f3.hz, m.Hz(1));
  EXPECT_DOUBLE_EQ(f.f10.hz, m.Hz(1));
  EXPECT_NEAR(f.peak_db, 0.0, 1e-9);
  EXPECT_NEAR(f.dip_db, 0.0, 1e-9);
  PointLimits limits;
  const DesignFigures g = ComputeDesignFigures(m.design, m.settings, m.results, {}, &limits);
  EXPECT_DOUBLE_EQ(g.max_spl_at_f3_db, limits.max_spl_db[1]);
}

// The band's first point is 12 dB down: there is no F3 and nothing that needs it.
double NotchAtBandStart(int k) { return k == 56 ? 100.0 : 112.0; }

TEST(DesignFigures, NoF3WhenTheBandStartsLow) {
  MadeUpSweep m(NotchAtBandStart);
  const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results);
  EXPECT_NEAR(f.lref_db, 112.0 - 12.0 / 38.0, 1e-9);
  EXPECT_NEAR(f.dip_db, 12.0 - 12.0 / 38.0, 1e-9);
  for (const CornerFrequency& c : {f.f3, f.f6, f.f10}) {
    EXPECT_TRUE(std::isnan(c.hz));
    EXPECT_FALSE(c.in_range);
  }
  EXPECT_TRUE(std::isnan(f.peak_db));
  EXPECT_TRUE(std::isnan(f.max_spl_min_db));
  EXPECT_TRUE(std::isnan(f.max_spl_at_f3_db));
  EXPECT_TRUE(f.has_max_spl);
  EXPECT_FALSE(std::isnan(f.exit_velocity_max_ms));  // does not need F3
}

TEST(DesignFigures, BandOutsideTheGridLeavesEverythingEmpty) {
  MadeUpSweep m(Flat);
  const DesignFigures f =
      ComputeDesignFigures(m.design, m.settings, m.results, ReferenceBand{5000.0, 6000.0});
  EXPECT_TRUE(std::isnan(f.lref_db));
  EXPECT_TRUE(std::isnan(f.f3.hz));
  EXPECT_TRUE(std::isnan(f.dip_db));
  EXPECT_TRUE(std::isnan(f.max_spl_min_db));
}

TEST(DesignFigures, ReferenceBandMovesTheMean) {
  MadeUpSweep m(Shelf);
  // 200..300 Hz holds neither the peak (point 60, 117 Hz) nor the dip (point 70, 150 Hz).
  ASSERT_LT(m.Hz(70), 200.0);
  const DesignFigures f =
      ComputeDesignFigures(m.design, m.settings, m.results, ReferenceBand{200.0, 300.0});
  EXPECT_NEAR(f.lref_db, 112.0, 1e-9);
  EXPECT_NEAR(f.dip_db, 0.0, 1e-9);
  EXPECT_NEAR(f.peak_db, 3.8, 1e-9);  // F3 to the band's top includes point 60
}

// The shelf of HandWorkedShelf without its peak and dip (F3 between points 48 and 49).
double PlainShelf(int k) { return k >= 50 ? 112.0 : 112.0 - 2.0 * (50 - k); }

// The band 100..300 Hz holds points 56..93; Peak, with its top at the band's, counts from the
// first point at or above F3 (49) to the band's top, Dip the band's points only. Each edge is
// taken and its neighbour outside left out.
TEST(DesignFigures, PeakAndDipReachTheEdgesOfTheirRanges) {
  struct Case {
    const char* what;
    int raisedAt;
    double raisedTo;
    int loweredAt;
    double loweredTo;
    double lref, peak, dip;
  };
  const Case cases[] = {
      {"peak at the band's top, dip at its bottom", 93, 115.8, 56, 110.1, 112.05, 3.75, 1.95},
      {"peak at its bottom, dip at its top", 56, 115.8, 93, 110.1, 112.05, 3.75, 1.95},
      {"peak at the first point from F3, below the band", 49, 115.0, 93, 110.1, 111.95, 3.05, 1.85},
      {"peak just above the band's top", 94, 115.8, 70, 110.1, 111.95, 0.05, 1.85},
      {"dip just below the band's bottom", 70, 115.8, 55, 110.0, 112.1, 3.7, 0.1},
      {"dip just above the band's top", 70, 115.8, 94, 106.0, 112.1, 3.7, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MadeUpSweep m([&c](int k) {
      if (k == c.raisedAt) return c.raisedTo;
      return k == c.loweredAt ? c.loweredTo : PlainShelf(k);
    });
    const DesignFigures f =
        ComputeDesignFigures(m.design, m.settings, m.results, ReferenceBand{100, 300, 300});
    ASSERT_TRUE(f.f3.in_range);
    ASSERT_GT(f.f3.hz, m.Hz(48));
    ASSERT_LT(f.f3.hz, m.Hz(49));
    EXPECT_NEAR(f.lref_db, c.lref, 1e-9);
    EXPECT_NEAR(f.peak_db, c.peak, 1e-9);
    EXPECT_NEAR(f.dip_db, c.dip, 1e-9);
  }
}

// A band given by two grid frequencies holds both: the figures are those of the band 100..300
// Hz, whose points are the same 56..93, with the peak, the dip and the fastest exit on its
// ends.
TEST(DesignFigures, ABandWhoseEndsAreGridFrequenciesHoldsThem) {
  MadeUpSweep m([](int k) { return k == 93 ? 115.8 : k == 56 ? 110.1 : PlainShelf(k); });
  m.design.DriverData[MaxInputSlot] = 100.0;
  m.design.DriverData[ExcursionSlot] = 1.0e6;
  for (int k = 1; k <= kPoints; ++k) {
    m.results.ExitCurrent[k] = {1e-9, 0.0};
    m.results.model.ExitLoad[k] = {k == 93 ? 3e9 : 1e9, 0.0};
  }
  PointLimits limits;
  const DesignFigures wide = ComputeDesignFigures(m.design, m.settings, m.results, {}, &limits);
  const DesignFigures onGrid = ComputeDesignFigures(m.design, m.settings, m.results,
                                                    ReferenceBand{limits.hz[56], limits.hz[93]});
  EXPECT_NEAR(wide.lref_db, 112.05, 1e-7);  // the exit moves the level by 1e-8 dB
  EXPECT_DOUBLE_EQ(wide.exit_velocity_max_hz, limits.hz[93]);
  EXPECT_EQ(onGrid.lref_db, wide.lref_db);
  EXPECT_EQ(onGrid.peak_db, wide.peak_db);
  EXPECT_EQ(onGrid.dip_db, wide.dip_db);
  EXPECT_EQ(onGrid.exit_velocity_max_hz, wide.exit_velocity_max_hz);
  EXPECT_EQ(onGrid.max_spl_min_db, wide.max_spl_min_db);
}

// F3 between the first two points is in the range: it is below the range only when no point
// down to the first falls below the target.
TEST(DesignFigures, ACornerBetweenTheFirstTwoPointsIsInTheRange) {
  MadeUpSweep m([](int k) { return k == 1 ? 100.0 : 112.0; });
  const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results);
  ASSERT_NEAR(f.lref_db, 112.0, 1e-9);
  EXPECT_TRUE(f.f3.in_range);
  // 109 dB lies 0.75 of the way from 100 dB to 112 dB
  EXPECT_NEAR(f.f3.hz, m.Hz(1) * std::pow(m.Hz(2) / m.Hz(1), 0.75), 1e-9);
  EXPECT_TRUE(f.f10.in_range);
  EXPECT_NEAR(f.f10.hz, m.Hz(1) * std::pow(m.Hz(2) / m.Hz(1), 2.0 / 12.0), 1e-9);
}

// A band of one point, with F3 just below it and the peak's top at the band's: Peak and Dip
// are that point's, 0 dB.
TEST(DesignFigures, ABandOfOnePointWithF3JustBelowIt) {
  MadeUpSweep m([](int k) { return k == 59 ? 100.0 : PlainShelf(k); });
  const double hz = m.Hz(60);
  const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results,
                                               ReferenceBand{hz - 0.01, hz + 0.01, hz + 0.01});
  EXPECT_NEAR(f.lref_db, 112.0, 1e-9);
  ASSERT_TRUE(f.f3.in_range);
  EXPECT_NEAR(f.f3.hz, m.Hz(59) * std::pow(hz / m.Hz(59), 0.75), 1e-9);
  EXPECT_NEAR(f.peak_db, 0.0, 1e-9);
  EXPECT_NEAR(f.dip_db, 0.0, 1e-9);
}

// Level flat at 112 dB, |ThroatVoltage| = 1: x(k) = 1414.214 N / w(k) mm. N is chosen so that
// x = 2 mm at point 60.
TEST(DesignFigures, MaxSplTakesTheNearerLimit) {
  MadeUpSweep m(Flat);
  const double w60 = SweepOmega(m.settings.HzStart, 60);
  m.results.model.AreaRatio = 2.0 * w60 / 1414.214;
  m.design.DriverData[7] = 100.0;  // +20 dB
  m.design.DriverData[8] = 4.0;    // +6.02 dB at point 60, +20 dB where x = 0.4 mm
  PointLimits limits;
  const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results, {}, &limits);
  EXPECT_NEAR(limits.excursion_mm[60], 2.0, 1e-12);
  EXPECT_NEAR(limits.excursion_limited_db[60], 112.0 + 6.0206, 1e-4);
  EXPECT_NEAR(limits.power_limited_db[60], 132.0, 1e-9);
  EXPECT_NEAR(limits.max_spl_db[60], 118.0206, 1e-4);
  EXPECT_EQ(limits.limit[60], SplLimit::Excursion);
  // x = 0.4 mm five times higher in frequency: about 56 points (ln 5 / ln 1.0293) up.
  EXPECT_EQ(limits.limit[110], SplLimit::Excursion);
  EXPECT_EQ(limits.limit[120], SplLimit::Power);
  EXPECT_NEAR(limits.max_spl_db[120], 132.0, 1e-9);
  EXPECT_DOUBLE_EQ(limits.hz[60], m.Hz(60));
  EXPECT_NEAR(limits.level_db[60], 112.0, 1e-9);
  // Flat level, excursion falling with frequency: the lowest Max SPL is at f(1) (F3 below the
  // range), 2 mm * w60 / w1 of excursion.
  const double x1 = 2.0 * w60 / SweepOmega(m.settings.HzStart, 1);
  EXPECT_NEAR(f.max_spl_min_db, 112.0 + 20.0 * std::log10(4.0 / x1), 1e-4);
  EXPECT_NEAR(f.max_spl_at_f3_db, f.max_spl_min_db, 1e-12);
  // At the Max SPL drive the exit moves 4/x or 10 times as fast as at 1 W.
  EXPECT_NEAR(limits.exit_velocity_ms[60], 2.0 * ExitVelocityAt1W(m.results, 60), 1e-12);
  EXPECT_NEAR(limits.exit_velocity_ms[120], 10.0 * ExitVelocityAt1W(m.results, 120), 1e-12);
  // Exit velocity at 1 W is flat here (|ExitCurrent| = 0): the fastest exit is 0 m/s.
  EXPECT_DOUBLE_EQ(f.exit_velocity_max_ms, 0.0);
}

// Power limits everywhere (the excursion allowed is huge): Max SPL is the level + 20 dB, so at
// an F3 inside the range it is interpolated as the level is, and below the range it is f(1)'s.
TEST(DesignFigures, MaxSplAtF3) {
  MadeUpSweep m(Shelf);
  m.design.DriverData[7] = 100.0;
  m.design.DriverData[8] = 1.0e6;
  PointLimits limits;
  const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results, {}, &limits);
  ASSERT_TRUE(f.f3.in_range);
  ASSERT_EQ(limits.limit[48], SplLimit::Power);
  // F3 lies 0.525 of the way from point 48 (108 + 20 dB) to point 49 (110 + 20 dB).
  EXPECT_NEAR(f.max_spl_at_f3_db, 129.05, 1e-9);

  // A band that holds point 1 alone: F3 is below the range, at f(1).
  MadeUpSweep flat(Flat);
  flat.design.DriverData[7] = 100.0;
  flat.design.DriverData[8] = 1.0e6;
  const double hz1 = flat.Hz(1);
  const DesignFigures g = ComputeDesignFigures(flat.design, flat.settings, flat.results,
                                               ReferenceBand{hz1 - 0.01, hz1 + 0.01}, &limits);
  ASSERT_FALSE(g.f3.in_range);
  EXPECT_DOUBLE_EQ(g.f3.hz, hz1);
  EXPECT_NEAR(g.max_spl_min_db, 132.0, 1e-9);
  EXPECT_NEAR(g.max_spl_at_f3_db, 132.0, 1e-9);
  EXPECT_DOUBLE_EQ(g.max_spl_at_f3_db, limits.max_spl_db[1]);
}

TEST(DesignFigures, NonPositiveDriverLimitsGiveNoMaxSpl) {
  struct Case {
    double power, excursion;
  };
  for (const Case c : {Case{0.0, 4.0}, Case{-1.0, 4.0}, Case{70.0, 0.0}, Case{70.0, -2.0}}) {
    MadeUpSweep m(Shelf);
    m.design.DriverData[7] = c.power;
    m.design.DriverData[8] = c.excursion;
    PointLimits limits;
    const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results, {}, &limits);
    EXPECT_FALSE(f.has_max_spl);
    EXPECT_TRUE(std::isnan(f.max_spl_min_db));
    EXPECT_TRUE(std::isnan(f.max_spl_at_f3_db));
    EXPECT_TRUE(std::isnan(f.exit_velocity_max_ms));
    EXPECT_TRUE(std::isnan(f.exit_velocity_max_hz));
    EXPECT_FALSE(std::isnan(f.f3.hz));  // the level figures stay
    EXPECT_TRUE(std::isnan(limits.max_spl_db[60]));
    EXPECT_TRUE(std::isnan(limits.exit_velocity_ms[60]));
    EXPECT_EQ(limits.limit[60], SplLimit::None);
    EXPECT_EQ(std::isnan(limits.power_limited_db[60]), c.power <= 0.0);
    EXPECT_EQ(std::isnan(limits.excursion_limited_db[60]), c.excursion <= 0.0);
    EXPECT_STREQ(SplLimitName(limits.limit[60]), "");
  }
  EXPECT_STREQ(SplLimitName(SplLimit::Excursion), "excursion");
  EXPECT_STREQ(SplLimitName(SplLimit::Power), "power");
}

// The figures read the same level the response graph draws.
TEST(DesignFigures, LevelsFollowTheResponseWithPathDifference) {
  Design d = StartupDesign();
  SimSettings s;
  s.PathDiff = 0.4;
  d.PipeData[9] = 2.0;
  SweepResults r;
  ASSERT_TRUE(Recompute(d, s, r).ok);
  PointLimits limits;
  ComputeDesignFigures(d, s, r, {}, &limits);
  for (int k : {1, 40, 90, 135}) {
    EXPECT_NEAR(limits.level_db[k], ResponseLevelDb(d, s, r, k), 1e-9) << k;
    EXPECT_NEAR(limits.excursion_mm[k], ExcursionAt1W(s, r, k), 1e-12) << k;
  }
}

// Thiele-Small: the cone alone in a half space radiates 112.1 + 10 log10(eta0) dB at 1 W, 1 m
// above resonance, eta0 = 4 pi^2 / c^3 fs^3 Vas / Qes. A long, heavily damped line lets nothing
// out of the exit and loads the cone with a smooth resistance. Taking out the driver's own
// second-order high-pass (fs, Qts) leaves that mass-controlled level; the model's sits about
// 0.6 dB under the formula, as 1 W goes into the minimum impedance, 1.1 R(e) (-0.4 dB), and the
// cone load is read one grid step low (-0.25 dB). The raw level never quite reaches it: the
// high-pass and the roll-off of the coil inductance and the cone load overlap, and its maximum
// is about 1.1 dB under the formula.
TEST(DesignFigures, ConeLevelMatchesReferenceEfficiency) {
  Design d = StartupDesign();
  d.PipeData[1] = 8.0;
  d.PipeData[10] = 24.0;
  d.StuffingKind = Fiberglass;
  ApplyStuffingPreset(d, Fiberglass);
  SimSettings s;
  SweepResults r;
  ASSERT_TRUE(Recompute(d, s, r).ok);
  const double fs = d.DriverData[2], vas = d.DriverData[10] * 0.001, qts = d.DriverData[9];
  const double qes = 1.0 / (1.0 / qts - 1.0 / d.DriverData[6]);
  const double c = 343.0;
  const double eta0 = 4.0 * kPi * kPi / (c * c * c) * fs * fs * fs * vas / qes;
  const double expected = 112.1 + 10.0 * std::log10(eta0);
  EXPECT_NEAR(expected, 87.7, 0.05);
  const double refDb = 102.0;  // one hemisphere
  int checked = 0;
  double highest = 0.0;
  for (int k = 1; k <= kFigurePoints; ++k) {
    const double hz = SweepHz(s.HzStart, k);
    const Complex cone = ConeOutput(r, k);
    const double v = (cone.re * cone.re + cone.im * cone.im) / r.model.ConeResistance;
    const double level = refDb + 10.0 + 4.343 * std::log(v);
    highest = std::fmax(highest, level);
    if (hz < 120.0 || hz > 250.0) continue;
    const double x2 = (hz / fs) * (hz / fs);
    const double highPass = x2 * x2 / ((1.0 - x2) * (1.0 - x2) + x2 / (qts * qts));
    EXPECT_NEAR(level - 10.0 * std::log10(highPass), expected, 1.0) << hz;
    // and the pipe adds next to nothing there
    EXPECT_NEAR(ResponseLevelDb(d, s, r, k), level, 0.5) << hz;
    ++checked;
  }
  EXPECT_GT(checked, 20);
  EXPECT_NEAR(highest, expected - 1.1, 0.2);
}

// Far below its first resonance a short empty line passes on the cone's volume velocity: the
// exit moves at Sd w x / exit area, whatever the throat, taper, chamber or stub. At the Max SPL
// drive the excursion there is the driver's peak excursion, which limits it; the figure is the
// fastest of the points up to the band's top.
TEST(DesignFigures, ExitVelocityFollowsContinuity) {
  struct Case {
    const char* what;
    double chamber, stub, throat, exit;
    std::int32_t taper;
    double tolerance;  // a tapered line resonates lower, and its exit speeds up sooner
  };
  const Case cases[] = {
      {"straight", 0.0, 0.0, 360.0, 360.0, Linear, 0.01},
      {"narrowing", 0.0, 0.0, 360.0, 90.0, Linear, 0.02},
      {"widening", 0.0, 0.0, 90.0, 360.0, Linear, 0.02},
      {"widening exponential", 0.0, 0.0, 100.0, 300.0, Exponential, 0.02},
      {"chamber and stub", 1.5, 0.1, 250.0, 60.0, Conic, 0.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Design d = StartupDesign();
    d.PipeData[ChamberSlot] = c.chamber;
    d.PipeData[LengthSlot] = 0.4;  // quarter wave near 210 Hz
    d.PipeData[StubSlot] = c.stub;
    d.PipeData[ThroatSlot] = c.throat;
    d.PipeData[ExitSlot] = c.exit;
    d.StuffingKind = Empty;
    ApplyStuffingPreset(d, Empty);
    d.TaperKind = c.taper;
    ApplyTaper(d, c.taper);
    SimSettings s;
    s.HzStart = 10;
    SweepResults r;
    ASSERT_TRUE(Recompute(d, s, r).ok);
    PointLimits limits;
    const DesignFigures f = ComputeDesignFigures(d, s, r, {}, &limits);
    const double sd = kPi * 0.25 * std::pow(d.DriverData[DiameterSlot] * 0.001, 2);
    const double se = c.exit * 1e-4, xmax = d.DriverData[ExcursionSlot] * 0.001;
    for (int k : {1, 5, 10}) {
      const double w = SweepOmega(s.HzStart, k);
      const double atOneWatt = sd * w * ExcursionAt1W(s, r, k) * 0.001 / se;
      EXPECT_NEAR(ExitVelocityAt1W(r, k) / atOneWatt, 1.0, c.tolerance) << SweepHz(s.HzStart, k);
      ASSERT_EQ(limits.limit[k], SplLimit::Excursion);
      EXPECT_NEAR(limits.exit_velocity_ms[k] / (sd * w * xmax / se), 1.0, c.tolerance) << k;
    }
    // The figure is the fastest of the points up to the band's top, where it stands.
    int fastest = 1;
    for (int k = 1; SweepHz(s.HzStart, k) <= 300.0; ++k)
      if (limits.exit_velocity_ms[k] > limits.exit_velocity_ms[fastest]) fastest = k;
    EXPECT_EQ(f.exit_velocity_max_ms, limits.exit_velocity_ms[fastest]);
    EXPECT_EQ(f.exit_velocity_max_hz, limits.hz[fastest]);
  }
}

// Power limits everywhere, so the exit velocity at the Max SPL drive follows the exit node alone:
// tiny currents into large loads move the exit without moving the level.
TEST(DesignFigures, TheFastestExitIsSoughtFromTheFirstPointToTheBandsTop) {
  struct Case {
    int fastestAt, foundAt;
  };
  for (const Case c : {Case{93, 93}, Case{94, 60}, Case{1, 1}}) {
    MadeUpSweep m(Flat);
    m.design.DriverData[MaxInputSlot] = 100.0;
    m.design.DriverData[ExcursionSlot] = 1.0e6;
    for (int k = 1; k <= kPoints; ++k) {
      const double speed = k == c.fastestAt ? 3.0 : k == 60 ? 2.0 : 1.0;
      m.results.ExitCurrent[k] = {1e-9, 0.0};
      m.results.model.ExitLoad[k] = {1e9 * speed, 0.0};
    }
    PointLimits limits;
    const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results, {}, &limits);
    EXPECT_NEAR(f.exit_velocity_max_ms / limits.exit_velocity_ms[c.foundAt], 1.0, 1e-12)
        << c.fastestAt;
    EXPECT_DOUBLE_EQ(f.exit_velocity_max_hz, m.Hz(c.foundAt)) << c.fastestAt;
    // the column itself holds every point, beyond the band too
    EXPECT_NEAR(limits.exit_velocity_ms[c.fastestAt] / limits.exit_velocity_ms[30], 3.0, 1e-9);
  }
}

// Peak looks past the band up to its own top (500 Hz unless the band ends higher), edge point
// included; a top at the band's top is the band alone. Lref and Dip stay the band's.
TEST(DesignFigures, PeakIsJudgedUpToThePeakTop) {
  MadeUpSweep probe(Flat);
  int last500 = 0;
  while (probe.Hz(last500 + 1) <= 500.0) ++last500;
  ASSERT_GT(probe.Hz(94), 300.0);
  struct Case {
    int bumpAt;
    double peakTop;  // Hz; 0: the default
    double bandHi;
    bool counted;
  };
  const Case cases[] = {
      {94, 0, 300, true},          {94, 300, 300, false},         {93, 300, 300, true},
      {last500, 0, 300, true},     {last500 + 1, 0, 300, false},  {94, 200, 300, false},
      {last500 + 1, 0, 600, true}, {last500 + 1, 700, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "bump at " << c.bumpAt << ", top " << c.peakTop << ", band to " << c.bandHi);
    MadeUpSweep m(Flat);
    m.results.ThroatVoltage[c.bumpAt] = {std::sqrt(std::exp(2.5 / 4.343)), 0.0};  // +2.5 dB
    const ReferenceBand band{100.0, c.bandHi, c.peakTop};
    const DesignFigures f = ComputeDesignFigures(m.design, m.settings, m.results, band);
    const bool inBand = m.Hz(c.bumpAt) <= c.bandHi;
    EXPECT_EQ(f.lref_db > 112.0 + 1e-9, inBand);
    EXPECT_NEAR(f.peak_db, c.counted ? 114.5 - f.lref_db : 0.0, 1e-9);
  }
  EXPECT_EQ(PeakTop(ReferenceBand{}), 500.0);
  EXPECT_EQ(PeakTop(ReferenceBand{100, 800, 0}), 800.0);
  EXPECT_EQ(PeakTop(ReferenceBand{100, 300, 200}), 300.0);
}

// On real lines: with its top at the band's top, Peak is the highest level above Lref at the
// points from F3 to the band's top, and the lowest Max SPL never lies above Max SPL at F3.
TEST(DesignFigures, PeakAndMaxSplOnRealLines) {
  struct Case {
    double length, throat, exit, density;
    std::int32_t hzStart;
  };
  const Case cases[] = {{1.65, 360, 90, 8, 20},
                        {2.4, 300, 120, 4, 10},
                        {0.9, 120, 200, 12, 20},
                        {3.3, 600, 60, 2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Design d = StartupDesign();
    d.PipeData[1] = c.length;
    d.PipeData[3] = c.throat;
    d.PipeData[4] = c.exit;
    d.PipeData[10] = c.density;
    ApplyStuffingPreset(d, d.StuffingKind);
    ApplyTaper(d, d.TaperKind);
    SimSettings s;
    s.HzStart = c.hzStart;
    SweepResults r;
    ASSERT_TRUE(Recompute(d, s, r).ok);
    PointLimits limits;
    const DesignFigures f = ComputeDesignFigures(d, s, r, {100, 300, 300}, &limits);
    ASSERT_TRUE(f.f3.in_range);
    double highest = -INFINITY, lowest = INFINITY;
    for (int k = 1; k <= kFigurePoints; ++k) {
      const double hz = SweepHz(s.HzStart, k);
      if (hz < f.f3.hz || hz > 300.0) continue;
      highest = std::max(highest, ResponseLevelDb(d, s, r, k) - f.lref_db);
      lowest = std::min(lowest, limits.max_spl_db[k]);
    }
    EXPECT_NEAR(f.peak_db, highest, 1e-9);
    EXPECT_NEAR(f.max_spl_min_db, std::min(lowest, f.max_spl_at_f3_db), 1e-9);
    EXPECT_LE(f.max_spl_min_db, f.max_spl_at_f3_db);
    const DesignFigures wider = ComputeDesignFigures(d, s, r);
    EXPECT_GE(wider.peak_db, f.peak_db);
    EXPECT_EQ(wider.dip_db, f.dip_db);
    EXPECT_EQ(wider.lref_db, f.lref_db);
  }
}

}  // namespace
}  // namespace ducton
