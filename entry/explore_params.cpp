/*
 * Converts between slider positions and values, on a linear or logarithmic scale, with position 0
 * optionally set aside for zero. SliderValue and SliderPosition are inverses up to rounding to a
 * whole position, so both must treat the set-aside position alike.
 */
#include "entry/explore_params.h"

#include <algorithm>
#include <cmath>

namespace ducton {

ParamRange DefaultRange(ExploreParam p, double value) {
  return WidenedRange(RowOf(p).explore, value);
}

ParamRange WidenedRange(ParamRange r, double value) {
  // Zero or less has no place on a logarithmic scale and would spoil the ratio hi / lo.
  if (!std::isfinite(value) || (r.logarithmic && !(value > 0.0))) return r;
  r.lo = std::min(r.lo, value);
  r.hi = std::max(r.hi, value);
  return r;
}

double SliderValue(const ParamRange& r, int position) {
  position = std::clamp(position, 0, kSliderSteps);
  if (r.noneAtStart && position == 0) return 0.0;
  const int first = r.noneAtStart ? 1 : 0;  // the scale's first position
  const double t = static_cast<double>(position - first) / (kSliderSteps - first);
  // From 10 to 1000, t = 0.5 gives 10 * 100^0.5 = 100.
  if (r.logarithmic) return r.lo * std::pow(r.hi / r.lo, t);
  return r.lo + t * (r.hi - r.lo);
}

int SliderPosition(const ParamRange& r, double value) {
  if (r.noneAtStart && !(value > 0.0)) return 0;
  double t = 0.0;
  if (r.logarithmic) {
    t = value > 0.0 ? std::log(value / r.lo) / std::log(r.hi / r.lo) : 0.0;
  } else if (r.hi > r.lo) {
    t = (value - r.lo) / (r.hi - r.lo);
  }
  // A logarithmic range with lo equal to hi divides by log(1) = 0; the result must not reach
  // lround.
  if (!std::isfinite(t)) t = 0.0;
  const int first = r.noneAtStart ? 1 : 0;
  const int steps = static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (kSliderSteps - first)));
  return first + steps;
}

}  // namespace ducton
