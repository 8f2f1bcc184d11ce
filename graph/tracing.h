#pragma once
// Turning one value per grid point into a polyline on the canvas, and redrawing the last one.

#include <vector>

#include "graph/graph_canvas.h"
#include "graph/graph_state.h"

namespace ducton {

// Next point of the current curve (i = 1 starts one): its row from the level mapping with base
// row `base`. Draws to (PlotX(i), row) from the previous point, except along a run clamped to
// one frame edge; i = 1 only moves the pen. Records TraceY[i].
void PlotPoint(GraphCanvas& c, GraphState& g, int i, int base, double v);

// Rows of points 1.. as PlotPoint draws them, without TraceY; a row of 0 (no value there)
// breaks the curve.
void TraceRows(GraphCanvas& c, const std::vector<int>& rows);

// The curve in TraceY (points 1..135) with the 2-pixel pen in the current colour.
void DrawBoldTrace(GraphCanvas& c, const GraphState& g);

// The curve in DottedTraceY (points 1..135) as 2-pixel dots every 4 rows.
void DrawDottedTrace(GraphCanvas& c, const GraphState& g);

}  // namespace ducton
