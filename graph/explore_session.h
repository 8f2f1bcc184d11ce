#pragma once
// The explorer's live step: the picture on the canvas when it opened stays as the reference,
// and every change of the design sweeps, computes the figures and draws the curves of the
// reference's kinds over it. Revert brings back the design, the settings and the picture.

#include <memory>
#include <vector>

#include "engine/design_figures.h"
#include "graph/graph_commands.h"

namespace ducton {

// The kinds in a GraphSet, in their kind order; the response alone when none is on the canvas.
std::vector<GraphKind> LiveKinds(std::uint32_t graphSet);

class ExploreSession {
 public:
  // The first figures are judged over `band`, as every step's are.
  explicit ExploreSession(const GraphContext& g, ReferenceBand band = {});

  // Sweep, figures, curves. A sweep that fails leaves no figures and the reference alone on
  // the canvas (any curve there would be an earlier design's) and returns its status.
  SweepStatus Step(GraphContext& g, ReferenceBand band = {});
  // The design, settings, picture and graph state as they were at the start; the results are
  // those of that design again.
  SweepStatus Revert(GraphContext& g) const;

  const std::vector<GraphKind>& Kinds() const { return kinds_; }
  const Design& StartDesign() const { return start_->design; }
  // The present design's figures and limits exist only when its sweep solved it.
  bool HasFigures() const { return hasFigures_; }
  const DesignFigures& Figures() const { return figures_; }
  const PointLimits& Limits() const { return *limits_; }

 private:
  struct Start {
    Design design;
    SimSettings settings;
    GraphCanvas canvas;
    GraphState graph;
  };
  std::unique_ptr<Start> start_;
  std::vector<GraphKind> kinds_;
  DesignFigures figures_{};
  bool hasFigures_ = false;
  std::unique_ptr<PointLimits> limits_ = std::make_unique<PointLimits>();
};

}  // namespace ducton
