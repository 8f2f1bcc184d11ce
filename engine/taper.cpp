#include <cmath>

#include "engine/sweep.h"

namespace ducton {

void ApplyTaper(Design& design, std::int32_t kind) {
  if (kind != Linear && kind != Conic && kind != Exponential) return;
  const double r = (design.PipeData[4] * 0.0001) / (design.PipeData[3] * 0.0001);
  // A zero or non-finite ratio would write NaN or zero areas into the design for good.
  if (!(r > 0.0) || !std::isfinite(r)) return;
  for (int i = 1; i <= kElements; ++i) {
    const double t = (i - 1) / 31.0;
    double a = 0.0;
    if (kind == Linear) {
      a = 1.0 + t * (r - 1.0);
    } else if (kind == Conic) {
      const double c = 1.0 + t * (std::sqrt(r) - 1.0);
      a = c * c;
    } else {
      a = std::exp(t * std::log(r));
    }
    design.SectionAreas[i] = a;
  }
}

void ComputeTotalVolume(Design& design) {
  const auto& p = design.PipeData;
  double sum = 0.0;
  for (int i = 1; i <= kElements; ++i) sum += design.SectionAreas[i];
  const double mean = sum * 0.03125;
  design.PipeData[12] = p[0] + p[2] * p[3] * 0.1 + p[3] * mean * (p[1] - p[2]) * 0.1;
}

}  // namespace ducton
