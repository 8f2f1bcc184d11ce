#pragma once
// The six graphs: each sets its pen colour, traces the engine's values, repaints and adds its
// bit to GraphSet. The canvas must already hold axes and the kind's value scale.

#include "engine/graph_values.h"
#include "graph/graph_canvas.h"
#include "graph/graph_state.h"

namespace ducton {

// The pen colour of each kind's curve; the main window's markers use the same.
Rgb CurveColor(GraphKind kind);
// The pen colour of the overlay at `index` (0..kMaxOverlays - 1) in the order loaded.
Rgb OverlayColor(int index);

void DrawResponse(GraphContext& g);
void DrawExcursion(GraphContext& g);
void DrawImpedance(GraphContext& g);
void DrawGroupDelay(GraphContext& g);
void DrawConePipe(GraphContext& g);
void DrawThroatImpedance(GraphContext& g);

void DrawGraph(GraphContext& g, GraphKind kind);  // the routine of that kind

// The overlays of the kind's graph, dashed; TraceY, GraphSet and the pen colour for Bold are
// left to the curve drawn after them.
void DrawOverlays(GraphContext& g, GraphKind kind);

}  // namespace ducton
