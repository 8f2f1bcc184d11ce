/*
 * Checks the functions that fill in one driver value from the others. Each takes a Design, reads
 * some DriverData slots and overwrites one: VasFromMass writes slot 10, MassFromVas slot 1,
 * QtsFromBl slot 9 and BlFromQts slot 3, while SetPistonArea writes the diameter in slot 0. The
 * tests cover the computed values, then the inputs that have no usable result, where the target
 * slot must keep what it held and the returned bool reports overflow only.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "entry/completion.h"
#include "entry/numbers.h"

namespace ducton {
namespace {

// The driver window's start values, independent of the engine's start-up design.
Design StartDriver() {
  // Slots 9 and 10 hold rounded figures, 0.45 and 20.93, so a completion that runs replaces them
  // with slightly different numbers.
  Design d;
  d.DriverData = {133, 16, 45, 8.76, 0.25, 1.1, 3.5, 70, 4, 0.45, 20.93, 0, 0, 0, 0, 0};
  return d;
}

std::string Shown(double v, double factor = 1.0) { return ShowNumber(v, factor, 2, 10); }

TEST(Completion, StartValuesAreConsistent) {
  Design d = StartDriver();
  VasFromMass(d);
  EXPECT_NEAR(d.DriverData[10], 20.9326, 5e-5);
  EXPECT_EQ(Shown(d.DriverData[10]), "     20.93");
  QtsFromBl(d);
  EXPECT_NEAR(d.DriverData[9], 0.450025, 5e-7);
  EXPECT_EQ(Shown(d.DriverData[9]), "      0.45");
}

// Compared with EXPECT_EQ, so the order of operations counts too: regrouping a product may change
// the last bit and fail here.
TEST(Completion, ExactFormulas) {
  // The completions' own constants: 0.7854 for pi/4, not pi/4 itself.
  Design d = StartDriver();
  const double w = 6.283185307179586477 * 45;
  const double sd = (0.001 * 133) * (0.001 * 133) * 0.7854;
  VasFromMass(d);
  EXPECT_EQ(d.DriverData[10], sd * sd * ((1 / (w * w * 0.001 * 16)) * 1.3872e8));
  d = StartDriver();
  QtsFromBl(d);
  // About 4523.9 / 8760 = 0.5164, which combined with the 3.5 of slot 6 gives 0.450025.
  const double qes = (w * 16) / (8.76 * 1000);
  EXPECT_EQ(d.DriverData[9], qes * 3.5 / (qes + 3.5));
}

TEST(Completion, MassFromVas) {
  Design d = StartDriver();
  MassFromVas(d);
  EXPECT_NEAR(d.DriverData[1], 16.002, 5e-4);
  EXPECT_EQ(Shown(d.DriverData[1]), "     16.00");
  QtsFromBl(d);
  EXPECT_EQ(Shown(d.DriverData[9]), "      0.45");
}

TEST(Completion, BlFromQtsRoundTripAndFloor) {
  Design d = StartDriver();
  d.DriverData[9] = 0.450025;
  BlFromQts(d);
  EXPECT_NEAR(d.DriverData[3], 8.76, 1e-4);
  // Slot 6 is 3.5, and the combined value qes * 3.5 / (qes + 3.5) stays below that for any
  // positive qes. From 3.5 upwards no solution exists, and slot 3 gets the floor 0.01.
  for (double qts : {3.5, 4.0, 100.0}) {
    d = StartDriver();
    d.DriverData[9] = qts;
    BlFromQts(d);
    EXPECT_EQ(d.DriverData[3], 0.01) << qts;
  }
}

TEST(Completion, PistonArea) {
  Design d = StartDriver();
  EXPECT_EQ(Shown(PistonArea(d)), "    138.93");
  EXPECT_EQ(Shown(PistonArea(d), 6.4516), "     21.53");
  SetPistonArea(d, 500);
  EXPECT_NEAR(d.DriverData[0], 252.313, 5e-4);
  EXPECT_EQ(Shown(d.DriverData[0]), "    252.31");
  EXPECT_EQ(Shown(PistonArea(d)), "    500.00");
  // An area of zero or less gives the smallest diameter, not zero.
  for (double s : {0.0, -5.0}) {
    SetPistonArea(d, s);
    EXPECT_EQ(d.DriverData[0], 0.001);
  }
  VasFromMass(d);
  EXPECT_EQ(Shown(d.DriverData[10]), "      0.00");
}

// True here means no overflow, not that something was written, so callers can't use it to tell
// whether the slot changed.
TEST(Completion, ZeroDivisorsKeepTheSlot) {
  struct Case {
    int zeroSlot;
    bool (*run)(Design&);
    int target;
  };
  const Case cases[] = {
      {1, VasFromMass, 10}, {2, VasFromMass, 10}, {0, MassFromVas, 1}, {2, MassFromVas, 1},
      {10, MassFromVas, 1}, {3, QtsFromBl, 9},    {1, BlFromQts, 3},   {2, BlFromQts, 3},
      {9, BlFromQts, 3},    {6, BlFromQts, 3},
  };
  for (const Case& c : cases) {
    Design d = StartDriver();
    d.DriverData[c.zeroSlot] = 0.0;
    const double before = d.DriverData[c.target];
    EXPECT_TRUE(c.run(d)) << "slot " << c.zeroSlot << " zero";  // no overflow
    EXPECT_EQ(d.DriverData[c.target], before) << "slot " << c.zeroSlot << " zero";
  }
  Design d = StartDriver();
  d.DriverData[1] = 0.0;
  d.DriverData[6] = 0.0;  // Qes + Qms == 0
  QtsFromBl(d);
  EXPECT_EQ(d.DriverData[9], 0.45);
}

// Intermediate results count as well: with 1e308 in slot 3 the divisor becomes infinite and the
// quotient a harmless-looking 0, yet QtsFromBl must return false.
TEST(Completion, OverflowKeepsTheSlotAndSaysSo) {
  struct Case {
    int hugeSlot;
    bool (*run)(Design&);
    int target;
  };
  const Case cases[] = {
      {0, VasFromMass, 10}, {1, VasFromMass, 10}, {0, MassFromVas, 1}, {10, MassFromVas, 1},
      {3, QtsFromBl, 9},    {1, QtsFromBl, 9},    {1, BlFromQts, 3},   {2, BlFromQts, 3},
  };
  for (const Case& c : cases) {
    Design d = StartDriver();
    d.DriverData[c.hugeSlot] = c.hugeSlot == 0 ? 1e300 : 1e308;
    const double before = d.DriverData[c.target];
    EXPECT_FALSE(c.run(d)) << "slot " << c.hugeSlot << " huge";
    EXPECT_EQ(d.DriverData[c.target], before) << "slot " << c.hugeSlot << " huge";
  }
  Design d = StartDriver();
  EXPECT_TRUE(VasFromMass(d));
  // The root brings even this area down to a diameter near 1e154.
  SetPistonArea(d, 1e308);
  EXPECT_TRUE(std::isfinite(d.DriverData[0]));
}

}  // namespace
}  // namespace ducton
