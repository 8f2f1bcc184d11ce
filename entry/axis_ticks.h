#pragma once
// Round tick marks for the explorer's charts: steps of 1, 2 or 5 times a power of ten, and on a
// logarithmic frequency scale the 1, 2, 5 of every decade.

#include <string>
#include <vector>

namespace ducton {

struct AxisTicks {
  double first = 0.0;  // the axis runs from the first tick to the last
  double step = 1.0;
  int count = 2;
  int decimals = 0;  // enough that no two labels read the same
  double Last() const { return first + step * (count - 1); }
};

// The finest round step that spans lo..hi in at most `maxTicks` ticks (at least 3,
// so that a span across zero fits), from the
// last tick at or below lo to the first at or above hi. An empty or reversed span widens
// around lo; a value that is not finite gives 0..1.
AxisTicks RoundTicks(double lo, double hi, int maxTicks);

// The values 1, 2 and 5 times a power of ten from lo to hi (both > 0), in order.
std::vector<double> LogTicks(double lo, double hi);
// The nearest such value at or below v, and at or above it (v > 0).
double LogTickBelow(double v);
double LogTickAbove(double v);

// A frequency as the canvas labels it: "50", "200", "1k", "2k".
std::string HzTickLabel(double hz);

}  // namespace ducton
