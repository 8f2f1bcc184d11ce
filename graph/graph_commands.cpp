/*
 * Carries out the graph commands, each changing settings or graph state, drawing on the canvas and
 * ending in a repaint unless it fails. GraphSet links them: Wipe sets it to zero, which makes the
 * next ShowGraph start with new axes.
 */
#include "graph/graph_commands.h"

#include "graph/draw_graphs.h"
#include "graph/tracing.h"

namespace ducton {
namespace {

int ScaleValue(const SimSettings& s, GraphKind kind) {
  // The impedance kinds are passed TopDb as well; only the group delay has a scale of its own.
  return kind == GraphKind::GroupDelay ? s.MsecScale : s.TopDb;
}

}  // namespace

bool ShowGraph(GraphContext& g, GraphKind kind) {
  if (!g.results.solved) return false;
  // Later kinds skip the axes and join the curves already there.
  if (g.graph.GraphSet == 0) DrawFrequencyAxes(g.canvas, g.settings.HzStart);
  DrawValueScale(g.canvas, kind, ScaleValue(g.settings, kind));
  DrawOverlays(g, kind);
  DrawGraph(g, kind);
  g.graph.GraphCurrent = true;
  Repaint(g);
  return true;
}

void BoldTrace(GraphContext& g) {
  DrawBoldTrace(g.canvas, g.graph);
  Repaint(g);
}

void Wipe(GraphContext& g) {
  ClearPlotFrame(g.canvas);
  Repaint(g);
  g.graph.GraphSet = 0;
  g.graph.overlays.clear();
}

SweepStatus SetHzRange(GraphContext& g, std::int32_t hz) {
  const std::int32_t previous = g.settings.HzStart;
  const bool solved = g.results.solved;
  g.settings.HzStart = hz;
  SweepStatus status = Recompute(g.design, g.settings, g.results);
  if (!status.ok) {
    // The results still belong to the old range; keep the range they were solved for.
    g.settings.HzStart = previous;
    // ShowGraph tests this flag, so a design solved before the failed change can still be drawn.
    g.results.solved = solved;
    return status;
  }
  DrawFrequencyAxes(g.canvas, g.settings.HzStart);
  Repaint(g);
  return status;
}

void SetMsecScale(GraphContext& g, std::int32_t msec) {
  g.settings.MsecScale = msec;
  DrawFrequencyAxes(g.canvas, g.settings.HzStart);
  DrawValueScale(g.canvas, GraphKind::GroupDelay, msec);
  Repaint(g);
}

}  // namespace ducton
