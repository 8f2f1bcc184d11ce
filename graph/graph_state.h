#pragma once
// The graph state the main window keeps, and the references a graph command draws with.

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
inline void Repaint(GraphContext& g) {
  if (g.repaint) g.repaint();
}

}  // namespace ducton
