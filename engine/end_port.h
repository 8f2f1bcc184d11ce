#pragma once
// The end port of a mass-loaded line: the line's end is closed but for a port, whose plug of air
// leads to the radiation load of the port's own mouth.

#include "engine/design.h"

namespace ducton {

// A port area at or below this is no port, and the exit radiates as it always has: it is what
// the pipe window stores for an empty entry and what a job file's unreadable line reads as.
constexpr double kNoPortArea = 2e-12;  // sq cm

bool HasPort(const Design& d);  // PipeData[PortAreaSlot] above kNoPortArea

// The inner end correction in m of a port of area `port` (m^2) in the end of a line of area
// `lineEnd` (m^2): 0.85 r, a flanged end's, where the port is small against the line's end,
// whose wall is its flange, falling with the ratio of the radii to none where the port is as
// wide as the line's end, which then simply goes on. The outer end needs none of its own: the
// mouth's radiation load holds its air mass (the exit's formula gives about 0.74 r for one
// hemisphere and 0.52 r for two).
double PortInnerCorrection(double port, double lineEnd);

}  // namespace ducton
