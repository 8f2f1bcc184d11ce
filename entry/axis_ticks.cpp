/*
 * Chooses round axis marks. On a linear axis a candidate step is expanded into a whole tick set
 * and judged by its interval count, growing until one fits. On a logarithmic axis the marks of a
 * range are collected, and the nearest mark to a value is looked up in the decade below or above
 * it. Both kinds share the mantissas and the rounding slack.
 */
#include "entry/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ducton {
namespace {

constexpr double kSlack = 1e-9;  // a tick that misses a bound by rounding still counts
constexpr double kMantissas[] = {1.0, 2.0, 5.0};

int DecimalsOf(double step) {
  // A step of 0.05 has log10 -1.3, floor -2, so two decimals; 20 gives -1, raised to 0.
  return std::max(0, -static_cast<int>(std::floor(std::log10(step) + kSlack)));
}

AxisTicks TicksWithStep(double lo, double hi, double step) {
  AxisTicks t;
  t.step = step;
  // With lo 0.3, hi 9.7 and step 2 these are 0 and 5: six ticks, 0 to 10.
  const double first = std::floor(lo / step + kSlack), last = std::ceil(hi / step - kSlack);
  t.first = first * step + 0.0;  // no "-0" label
  t.count = std::max(2, static_cast<int>(std::lround(last - first)) + 1);
  t.decimals = DecimalsOf(step);
  return t;
}

}  // namespace

AxisTicks RoundTicks(double lo, double hi, int maxTicks) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return TicksWithStep(0.0, 1.0, 1.0);
  if (!(hi > lo)) {
    const double half = lo != 0.0 ? std::fabs(lo) * 0.05 : 0.5;
    // hi must be set before lo moves, since both are measured from the old lo: 100 gives 95..105.
    hi = lo + half;
    lo -= half;
  }
  // A span across zero keeps an interval on each side however large the step, so a limit of one
  // would never be met and the loop below would not end.
  const int intervals = std::max(2, maxTicks - 1);
  // The decade below the span's share of one interval, then the first round step that fits.
  double decade = std::pow(10.0, std::floor(std::log10((hi - lo) / intervals)));
  for (;; decade *= 10.0) {
    for (double m : kMantissas) {
      const AxisTicks t = TicksWithStep(lo, hi, m * decade);
      // For 0..10 and 6 ticks the decade is 1: step 1 needs 10 intervals, step 2 needs 5 and is
      // returned.
      if (t.count - 1 <= intervals) return t;
    }
  }
}

std::vector<double> LogTicks(double lo, double hi) {
  std::vector<double> ticks;
  if (!(lo > 0.0) || !(hi >= lo) || !std::isfinite(hi)) return ticks;
  const int from = static_cast<int>(std::floor(std::log10(lo))) - 1;
  const int to = static_cast<int>(std::ceil(std::log10(hi)));
  for (int n = from; n <= to; ++n) {
    for (double m : kMantissas) {
      const double v = m * std::pow(10.0, n);
      if (v >= lo * (1.0 - kSlack) && v <= hi * (1.0 + kSlack)) ticks.push_back(v);
    }
  }
  return ticks;
}

double LogTickBelow(double v) {
  // For 30 the range 3..30 holds 5, 10 and 20, so the last is 20. A v of zero or less gives no
  // ticks and comes back unchanged.
  const std::vector<double> ticks = LogTicks(v / 10.0, v);
  return ticks.empty() ? v : ticks.back();
}

double LogTickAbove(double v) {
  const std::vector<double> ticks = LogTicks(v, v * 10.0);
  return ticks.empty() ? v : ticks.front();
}

std::string HzTickLabel(double hz) {
  char text[32];
  if (hz >= 1000.0) {
    std::snprintf(text, sizeof text, "%gk", hz / 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%g", hz);
  }
  return text;
}

}  // namespace ducton
