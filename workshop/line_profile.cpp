/*
 * Converts a design into a path of areas in millimetres and reads areas back at any distance along
 * it. MakeLineProfile tapers a copy of the design, computes its geometry and fills the struct;
 * AreaAt, ElementPosition and Breaks then work from those stored values alone. ModelVolumeL tapers
 * its own copy the same way, so neither changes the caller's design.
 */
#include "workshop/line_profile.h"

#include <algorithm>
#include <cmath>

#include "engine/sweep.h"
#include "engine/sweep_steps.h"

namespace ducton {

double LineProfile::ElementPosition(int element) const {
  // The 32 elements span 31 equal steps: element 1 sits at the stub's end, element 32 at the exit.
  return stubMm + (element - 1) * lineMm / 31.0;
}

double LineProfile::AreaAt(double pathMm) const {
  if (!(pathMm > stubMm)) return throatMm2;
  const double q = std::min((pathMm - stubMm) / lineMm * 31.0, 31.0);
  // Capped so that i + 2 stays within the array: at the exit q is 31, i is 30 and f is 1, which
  // gives exactly element 32's area.
  const int i = std::min(static_cast<int>(q), 30);
  const double f = q - i;
  return areaMm2[i + 1] + f * (areaMm2[i + 2] - areaMm2[i + 1]);
}

std::vector<double> LineProfile::Breaks() const {
  std::vector<double> breaks;
  for (int i = 1; i <= kElements; ++i) breaks.push_back(ElementPosition(i));
  return breaks;
}

LineProfile MakeLineProfile(const Design& d, double widthMm) {
  Design tapered = d;
  ApplyTaper(tapered, tapered.TaperKind);
  PipeModel geometry;
  ComputeGeometry(tapered, geometry);
  LineProfile p;
  p.widthMm = widthMm;
  p.stubMm = std::max(0.0, tapered.PipeData[StubSlot]) * 1000.0;
  p.lineMm = geometry.LineLength * 1000.0;
  p.throatMm2 = tapered.PipeData[ThroatSlot] * 100.0;
  for (int i = 1; i <= kElements; ++i) p.areaMm2[i] = tapered.SectionAreas[i] * p.throatMm2;
  return p;
}

double ModelVolumeL(const Design& d) {
  Design tapered = d;
  ApplyTaper(tapered, tapered.TaperKind);
  ComputeTotalVolume(tapered);
  return tapered.PipeData[VolumeSlot];
}

}  // namespace ducton
