/*
 * Fills the element areas from a taper law and totals the pipe's volume. Areas are relative to the
 * throat, running from 1 at element 1 to the exit ratio at element 32.
 */
#include <cmath>

#include "engine/sweep.h"

namespace ducton {

void ApplyTaper(Design& design, std::int32_t kind) {
  if (kind != Linear && kind != Conic && kind != Exponential) return;
  const double r = (design.PipeData[ExitSlot] * 0.0001) / (design.PipeData[ThroatSlot] * 0.0001);
  // A zero or non-finite ratio would write NaN or zero areas into the design for good.
  if (!(r > 0.0) || !std::isfinite(r)) return;
  for (int i = 1; i <= kElements; ++i) {
    design.SectionAreas[i] = TaperArea(kind, r, (i - 1) / 31.0);
  }
}

// With ratio 4 at t = 0.5, conic gives 1.5 squared = 2.25, exponential 2 and linear 2.5.
double TaperArea(std::int32_t kind, double ratio, double t) {
  if (kind == Conic) {
    const double root = 1.0 + t * (std::sqrt(ratio) - 1.0);
    return root * root;
  }
  if (kind == Exponential) return std::exp(t * std::log(ratio));
  return 1.0 + t * (ratio - 1.0);
}

void ComputeTotalVolume(Design& design) {
  const auto& p = design.PipeData;
  double sum = 0.0;
  for (int i = 1; i <= kElements; ++i) sum += design.SectionAreas[i];
  // 0.03125 is 1/32, one share per element; the throat area below makes the mean absolute.
  const double mean = sum * 0.03125;
  design.PipeData[VolumeSlot] = p[ChamberSlot] + p[StubSlot] * p[ThroatSlot] * 0.1 +
                                p[ThroatSlot] * mean * (p[LengthSlot] - p[StubSlot]) * 0.1;
}

}  // namespace ducton
