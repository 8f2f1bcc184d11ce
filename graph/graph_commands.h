#pragma once
// The main window's graph commands and the graph state they keep. The desktop program and
// ducton-batch run exactly this code.

#include <cstdint>

#include "engine/sweep.h"
#include "graph/graph_canvas.h"
#include "graph/graph_state.h"

namespace ducton {

void ClearRaster(GraphCanvas& c);
void ClearPlotFrame(GraphCanvas& c);
void DrawFrequencyAxes(GraphCanvas& c, std::int32_t hzStart);
void DrawValueScale(GraphCanvas& c, GraphKind kind, int value);

// The start-up picture: ClearPlotFrame and the bold title at (132, 128).
void DrawStartupPicture(GraphCanvas& c);

// Draws the kind's overlays under its curve. Draws nothing, and returns false, for a design
// without results (its sweep failed).
bool ShowGraph(GraphContext& g, GraphKind kind);
void BoldTrace(GraphContext& g);
void Wipe(GraphContext& g);  // and the overlays go
// Sets HzStart, recomputes, draws fresh axes. Returns the sweep's status; a failed sweep ends
// the command with HzStart, results (solved or not) and canvas as they were.
SweepStatus SetHzRange(GraphContext& g, std::int32_t hz);
void SetMsecScale(GraphContext& g, std::int32_t msec);

}  // namespace ducton
