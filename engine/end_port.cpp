/*
 * Tells whether the line's end carries a port and works out the port's inner end correction.
 */
#include "engine/end_port.h"

#include <cmath>

#include "engine/frequency_grid.h"

namespace ducton {

bool HasPort(const Design& d) { return d.PipeData[PortAreaSlot] > kNoPortArea; }

double PortInnerCorrection(double port, double lineEnd) {
  const double radiusRatio = std::sqrt(port / lineEnd);
  // A port as wide as the line's end or wider gets no correction, and a NaN ratio lands here too.
  if (!(radiusRatio < 1.0)) return 0.0;
  return 0.85 * std::sqrt(port / kPi) * (1.0 - radiusRatio);
}

}  // namespace ducton
