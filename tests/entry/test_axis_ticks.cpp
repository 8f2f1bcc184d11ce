/*
 * Pins down where axis ticks fall and how they read. RoundTicks is checked twice: against a table
 * of exact results, then over a grid of starts, spans and tick limits where only general
 * properties must hold. LogTicks, LogTickBelow and LogTickAbove share the 1-2-5 series, and
 * HzTickLabel is compared with literal texts. Loops name the failing input through SCOPED_TRACE or
 * a streamed value, so a bad row can be found without a debugger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "entry/axis_ticks.h"

namespace ducton {
namespace {

std::string Label(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The first tick may lie below lo and the last above hi. For 43.2 to 51.9 with at most six ticks,
// a step of 1 would need 43 to 52, ten ticks, so the step is 2 and the ticks run 42 to 52, exactly
// six.
TEST(AxisTicks, RoundStepsCoverTheSpan) {
  struct Case {
    double lo, hi;
    int maxTicks;
    double first, step;
    int count, decimals;
  };
  const Case cases[] = {
      {0.0, 1.1, 6, 0.0, 0.5, 4, 1},         // 0.2 apart would take seven ticks
      {0.0, 0.92 * 1.1, 7, 0.0, 0.2, 7, 1},  // the start-up design's exit velocity
      {0.0, 38.5, 6, 0.0, 10.0, 5, 0},
      {76.3, 116.4, 8, 70.0, 10.0, 6, 0},  // Max SPL in dB
      {43.2, 51.9, 6, 42.0, 2.0, 6, 0},    // a front's F3
      {7.8, 48.3, 7, 0.0, 10.0, 6, 0},     // a front's volumes
      {0.0061, 0.0339, 7, 0.005, 0.005, 7, 3},
      {-0.25, 0.25, 7, -0.3, 0.1, 7, 1},        // zero reads "0.0", not "-0.0"
      {1234.0, 1234.0, 6, 1150.0, 50.0, 4, 0},  // no span: widened around the value
      {0.0, 0.0, 6, -0.5, 0.5, 3, 1},
      {5.0, 2.0, 6, 4.6, 0.2, 5, 1},  // reversed: around lo
      {3.0, 7.0, 2, 0.0, 5.0, 3, 0},  // three ticks at the least
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " in " << c.maxTicks);
    const AxisTicks t = RoundTicks(c.lo, c.hi, c.maxTicks);
    EXPECT_NEAR(t.first, c.first, 1e-12);
    EXPECT_NEAR(t.step, c.step, 1e-15);
    EXPECT_EQ(t.count, c.count);
    EXPECT_EQ(t.decimals, c.decimals);
  }
}

// Whatever the span, the ticks hold it, are round, fit the count, and read apart.
TEST(AxisTicks, EveryTickIsRoundAndReadsApart) {
  for (double lo : {-37.0, -1.0, 0.0, 0.0042, 0.91, 12.5, 96.0, 40000.0}) {
    for (double span : {1e-4, 0.013, 0.5, 1.0, 7.3, 64.0, 999.0, 1e5}) {
      for (int maxTicks : {3, 5, 6, 8, 11}) {
        SCOPED_TRACE(testing::Message() << lo << " + " << span << " in " << maxTicks);
        const AxisTicks t = RoundTicks(lo, lo + span, maxTicks);
        // The slack scales with the value, so at lo = 0 there is none and the first tick must be
        // zero or less.
        EXPECT_LE(t.first, lo + 1e-9 * std::fabs(lo));
        EXPECT_GE(t.Last(), lo + span - 1e-9 * std::fabs(lo + span));
        EXPECT_LE(t.count, maxTicks);
        // Strips the power of ten from the step: 0.05 has the floored logarithm -2 and leaves 5.
        // The 1e-9 keeps a logarithm that lands just under a whole number from being floored one
        // too low, which would turn a mantissa of 1 into 10.
        const double mantissa = t.step / std::pow(10.0, std::floor(std::log10(t.step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << mantissa;
        // The set drops duplicates, so with too few decimals two ticks share a label and the size
        // falls below the count.
        std::set<std::string> labels;
        for (int i = 0; i < t.count; ++i) labels.insert(Label(t.first + i * t.step, t.decimals));
        EXPECT_EQ(labels.size(), static_cast<std::size_t>(t.count));
        // A tick that rounding leaves a hair below zero would print with a minus sign.
        EXPECT_EQ(labels.count("-" + Label(0.0, t.decimals)), 0u);
      }
    }
  }
}

TEST(AxisTicks, NotANumberGivesZeroToOne) {
  const AxisTicks t = RoundTicks(NAN, 3.0, 6);
  EXPECT_EQ(t.first, 0.0);
  EXPECT_EQ(t.Last(), 1.0);
}

// Both ends of the range are inclusive, and unlike RoundTicks nothing is widened: 19.6 to 302
// stops at 200, and 21 to 49 lies between 20 and 50 and so gives no ticks.
TEST(AxisTicks, LogTicksAreOneTwoFiveOfEachDecade) {
  struct Case {
    double lo, hi;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {20.0, 1000.0, {20, 50, 100, 200, 500, 1000}},
      {19.6, 302.0, {20, 50, 100, 200}},
      {10.0, 500.0, {10, 20, 50, 100, 200, 500}},
      {100.0, 5000.0, {100, 200, 500, 1000, 2000, 5000}},
      {21.0, 49.0, {}},
      {0.5, 2.0, {0.5, 1, 2}},
      {0.0, 100.0, {}},  // no logarithm of zero
      {300.0, 20.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    const std::vector<double> ticks = LogTicks(c.lo, c.hi);
    // Must be an ASSERT: the loop below indexes the expected ticks by the actual size.
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
  }
}

TEST(AxisTicks, TheLogTicksAroundAValue) {
  struct Case {
    double v, below, above;
  };
  const Case cases[] = {
      {20.6, 20, 50},  {20.0, 20, 20}, {987.0, 500, 1000}, {1000.0, 1000, 1000},
      {0.3, 0.2, 0.5}, {9.99, 5, 10},  {130.0, 100, 200},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(LogTickBelow(c.v), c.below, 1e-9) << c.v;
    EXPECT_NEAR(LogTickAbove(c.v), c.above, 1e-9) << c.v;
  }
}

TEST(AxisTicks, HzLabelsAsTheCanvasWritesThem) {
  const std::pair<double, const char*> cases[] = {
      {20, "20"}, {50, "50"}, {200, "200"}, {1000, "1k"}, {2000, "2k"}, {5000, "5k"}, {0.5, "0.5"}};
  for (const auto& [hz, text] : cases) EXPECT_EQ(HzTickLabel(hz), text) << hz;
}

}  // namespace
}  // namespace ducton
