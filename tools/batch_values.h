#pragma once
// The plotted points of every graph as CSV, from the results of the last sweep.

#include <ostream>

#include "engine/design.h"
#include "engine/sweep.h"

namespace ducton {

// Header "graph,point,hz,value,row", then response, excursion, impedance, delay, cone, pipe,
// throat, one line per point; numbers with 17 significant digits.
void WriteValuesCsv(std::ostream& out, const Design& d, const SimSettings& s,
                    const SweepResults& r);

}  // namespace ducton
