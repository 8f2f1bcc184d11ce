#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/design_figures.h"
#include "engine/drivers.h"
#include "engine/graph_values.h"
#include "engine/sweep.h"
#include "tests/engine/swept_values.h"

namespace ducton {
namespace {

TEST(Drivers, CountAndWiringReadFromAnyValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double count, wiring;
    int drivers;
    bool series;
  };
  const Case cases[] = {
      {0, 0, 1, false},       // a job from before there were several
      {0.1, 0.1, 1, false},   // the database's blank record
      {1, 1, 1, true},        // one driver, its wiring as set
      {2, 0, 2, false},       // two in parallel
      {2.4, 0.49, 2, false},  // the nearest whole number, the nearer wiring
      {2.6, 0.5, 3, true},    // the halves upwards
      {8, 1, 8, true},        // the most
      {9, 2, 8, true},        // no more than that
      {-3, -1, 1, false},     // below any
      {nan, nan, 1, false},   // no number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " " << c.wiring);
    Design d = StartupDesign();
    d.DriverData[DriverCountSlot] = c.count;
    d.DriverData[WiringSlot] = c.wiring;
    EXPECT_EQ(DriverCount(d), c.drivers);
    EXPECT_EQ(DriversInSeries(d), c.series);
  }
}

// One driver, however its slots say so, is the design as it always was, bit for bit.
TEST(Drivers, OneDriverLeavesEverythingAsItWas) {
  const Design plain = StartupDesign();
  const SweepResults before = Swept(plain);
  for (const auto& slots : {std::array<double, 2>{0, 0}, {1, 1}, {0.1, 0.1}, {1.4, 0}}) {
    Design d = plain;
    d.DriverData[DriverCountSlot] = slots[0];
    d.DriverData[WiringSlot] = slots[1];
    const SweepResults r = Swept(d);
    EXPECT_TRUE(SameResults(r, before)) << slots[0] << " " << slots[1];
  }
}

// N drivers in parallel are the one driver with N times the cone area, mass, V(as) and
// (BL)-squared / R, the same Q(ms), Q(ts) and L / R, entered by hand.
TEST(Drivers, SeveralInParallelAreTheirEquivalentEnteredByHand) {
  struct Case {
    const char* name;
    int count;
    bool port;
  };
  const Case cases[] = {
      {"two", 2, false}, {"three with an end port", 3, true}, {"eight", 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Design several = StartupDesign();
    several.DriverData[DriverCountSlot] = c.count;
    if (c.port) {
      several.PipeData[PortAreaSlot] = 50;
      several.PipeData[PortLengthSlot] = 0.1;
    }
    Design byHand = several;
    byHand.DriverData[DriverCountSlot] = 0;
    byHand.DriverData[DiameterSlot] *= std::sqrt(c.count);
    byHand.DriverData[MassSlot] *= c.count;
    byHand.DriverData[VasSlot] *= c.count;
    byHand.DriverData[BlSquaredSlot] *= c.count;
    byHand.DriverData[MaxInputSlot] *= c.count;
    const SimSettings s;
    const SweepResults a = Swept(several), b = Swept(byHand);
    const std::vector<double> va = GraphValues(several, s, a), vb = GraphValues(byHand, s, b);
    for (std::size_t i = 0; i < va.size(); ++i) {
      EXPECT_NEAR(va[i], vb[i], 1e-9 * std::fabs(vb[i])) << i;
    }
    // N times the input, each cone to its own peak excursion: the same Max SPL and exit air.
    const DesignFigures fa = ComputeDesignFigures(several, s, a);
    const DesignFigures fb = ComputeDesignFigures(byHand, s, b);
    EXPECT_NEAR(fa.f3.hz, fb.f3.hz, 1e-9 * fb.f3.hz);
    EXPECT_NEAR(fa.max_spl_at_f3_db, fb.max_spl_at_f3_db, 1e-9);
    EXPECT_NEAR(fa.max_spl_min_db, fb.max_spl_min_db, 1e-9);
    EXPECT_NEAR(fa.exit_velocity_max_ms, fb.exit_velocity_max_ms, 1e-9 * fb.exit_velocity_max_ms);
  }
}

// The wiring changes the coils' resistance in ohms only: the model, in ratios to it, is the same,
// and the ohms differ by N^2.
TEST(Drivers, SeriesAndParallelDifferInOhmsOnly) {
  for (int count : {2, 4}) {
    SCOPED_TRACE(count);
    Design parallel = StartupDesign();
    parallel.DriverData[DriverCountSlot] = count;
    Design series = parallel;
    series.DriverData[WiringSlot] = 1;
    const SweepResults a = Swept(parallel), b = Swept(series);
    EXPECT_TRUE(SameResults(a, b));
    const DesignFigures fa = ComputeDesignFigures(parallel, SimSettings{}, a);
    const DesignFigures fb = ComputeDesignFigures(series, SimSettings{}, b);
    EXPECT_EQ(fa.max_spl_at_f3_db, fb.max_spl_at_f3_db);
    EXPECT_EQ(fa.exit_velocity_max_ms, fb.exit_velocity_max_ms);
    EXPECT_EQ(CombinedResistance(parallel, 8.0), 8.0 / count);
    EXPECT_EQ(CombinedResistance(series, 8.0), 8.0 * count);
  }
}

}  // namespace
}  // namespace ducton
