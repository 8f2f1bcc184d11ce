#pragma once
// The main window's graph commands and the graph state they keep. The desktop program and
// ducton-batch run exactly this code.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/design.h"
#include "engine/graph_values.h"
#include "engine/sweep.h"
#include "files/response_export.h"
#include "graph/graph_canvas.h"
#include "graph/overlays.h"

namespace ducton {

struct GraphState {
  std::uint32_t GraphSet = 0;  // bit k for GraphKind k; kLoadedBitmapBit for a loaded picture
  bool GraphCurrent = false;
  std::array<int, kPoints + 1> TraceY{};        // rows of the last curve, for Bold
  std::array<int, kPoints + 1> DottedTraceY{};  // rows of the cone-pipe graph's pipe curve
  double RefDb = 102.0;
  // Measured curves drawn at every command of their graph until Wipe; at most kMaxOverlays.
  std::vector<Overlay> overlays;
};

// References to the one design, settings, results, canvas and graph state.
struct GraphContext {
  Design& design;
  SimSettings& settings;
  SweepResults& results;
  GraphCanvas& canvas;
  GraphState& graph;
  std::function<void()> repaint;               // copies the canvas to the window; may be empty
  double dcResistance = kDefaultDcResistance;  // ohms: scales a measured impedance's overlay
};

// Calls the window's repaint when there is one.
void Repaint(GraphContext& g);

void ClearRaster(GraphCanvas& c);
void ClearPlotFrame(GraphCanvas& c);
void DrawFrequencyAxes(GraphCanvas& c, std::int32_t hzStart);
void DrawValueScale(GraphCanvas& c, GraphKind kind, int value);

// The start-up picture: ClearPlotFrame and the bold title at (132, 128).
void DrawStartupPicture(GraphCanvas& c);

// Draws the kind's overlays under its curve.
void ShowGraph(GraphContext& g, GraphKind kind);
void BoldTrace(GraphContext& g);
void Wipe(GraphContext& g);  // and the overlays go
// Sets HzStart, recomputes, draws fresh axes. Returns the sweep's status; a failed sweep ends
// the command with HzStart, results and canvas as they were.
SweepStatus SetHzRange(GraphContext& g, std::int32_t hz);
void SetMsecScale(GraphContext& g, std::int32_t msec);

}  // namespace ducton
