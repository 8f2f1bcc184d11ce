#pragma once
// The black line primitives of the axes and scales.

#include "engine/plot_frame.h"
#include "graph/graph_canvas.h"

namespace ducton {

void DottedRow(GraphCanvas& c, int y);     // single pixels at x = 51 + 7k, k = 0..66
void DashedRow(GraphCanvas& c, int y);     // 4-pixel dashes from x = 47 + 7k, k = 0..66
void DottedColumn(GraphCanvas& c, int x);  // dots at 12 + Round(5.6 i), i = 1..59, and a tick
void SideTicks(GraphCanvas& c, int y);     // 44..46 and 517..518

}  // namespace ducton
