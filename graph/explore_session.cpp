/*
 * Redraws trial designs over a fixed starting picture. The caller changes the design or settings
 * in the context and then calls Step, which sweeps them and draws on a fresh copy of the starting
 * picture, so the curves of successive trials do not pile up. Revert copies the same starting
 * state back and can be called again, since it leaves the copy intact.
 */
#include "graph/explore_session.h"

namespace ducton {

std::vector<GraphKind> LiveKinds(std::uint32_t graphSet) {
  std::vector<GraphKind> kinds;
  for (GraphKind kind : {GraphKind::Response, GraphKind::Excursion, GraphKind::Impedance,
                         GraphKind::GroupDelay, GraphKind::ConePipe, GraphKind::ThroatImpedance}) {
    // A set holding only kLoadedBitmapBit matches none of these kinds, so it too falls back to the
    // response.
    if (graphSet & GraphBit(kind)) kinds.push_back(kind);
  }
  if (kinds.empty()) kinds.push_back(GraphKind::Response);
  return kinds;
}

ExploreSession::ExploreSession(const GraphContext& g, ReferenceBand band)
    : start_(std::make_unique<Start>(Start{g.design, g.settings, g.canvas, g.graph})),
      kinds_(LiveKinds(g.graph.GraphSet)),
      hasFigures_(g.results.solved) {
  // limits_ is already allocated here, because its default initializer runs before the constructor
  // body.
  if (hasFigures_) {
    figures_ = ComputeDesignFigures(g.design, g.settings, g.results, band, limits_.get());
  }
}

SweepStatus ExploreSession::Step(GraphContext& g, ReferenceBand band) {
  const SweepStatus status = Recompute(g.design, g.settings, g.results);
  hasFigures_ = status.ok;
  g.canvas = start_->canvas;
  g.graph = start_->graph;
  if (!status.ok) {
    Repaint(g);
    return status;
  }
  figures_ = ComputeDesignFigures(g.design, g.settings, g.results, band, limits_.get());
  GraphContext quiet{g.design, g.settings, g.results, g.canvas, g.graph, {}};  // one repaint
  for (GraphKind kind : kinds_) ShowGraph(quiet, kind);
  Repaint(g);
  return status;
}

SweepStatus ExploreSession::Revert(GraphContext& g) const {
  g.design = start_->design;
  g.settings = start_->settings;
  g.canvas = start_->canvas;
  g.graph = start_->graph;
  // Start keeps no results, so the starting design has to be swept again.
  const SweepStatus status = Recompute(g.design, g.settings, g.results);
  Repaint(g);
  return status;
}

}  // namespace ducton
