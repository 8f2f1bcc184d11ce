/*
 * Steps the sweep's angular frequencies along a geometric grid and turns plot values into whole
 * pixels.
 */
#include "engine/frequency_grid.h"

#include <cmath>
#include <limits>

#include "engine/plot_frame.h"

namespace ducton {

// Multiplies step by step, as the set-up's loops do, so that both carry the same rounding.
double TableOmega(std::int32_t hzStart, int k) {
  double w = StartOmega(hzStart);
  for (int i = 1; i < k; ++i) w *= kGridStep;
  return w;
}

double SweepOmega(std::int32_t hzStart, int k) { return TableOmega(hzStart, k + 1); }

int RoundHalfEven(double v) {
  // Saturates instead of overflowing: rows from absurd values end up clamped anyway.
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(r);
}

// Ties go to the even neighbour in the default rounding mode: point 3 turns 10.5 into 10 and gives
// 54.
int PlotX(int k) { return kFrameLeft + RoundHalfEven(3.5 * k); }

}  // namespace ducton
