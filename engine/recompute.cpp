#include "engine/sweep_steps.h"

namespace ducton {

// The set-up makes the same repairs; made first here so that the check judges the values the
// set-up will use.
SweepStatus RepairAndCheck(Design& design, const SimSettings& settings) {
  if (design.DriverData[BlSquaredSlot] == 0.0) design.DriverData[BlSquaredSlot] = 1e-6;
  if (design.PipeData[LossesSlot] < 0.0001) design.PipeData[LossesSlot] = 0.0001;
  ApplyTaper(design, design.TaperKind);
  return CheckDesign(design, settings);
}

SweepStatus Recompute(Design& design, const SimSettings& settings, SweepResults& results) {
  const SweepStatus status = RecomputeWith(SweepBuild::Best, design, settings, results);
  results.solved = status.ok;
  return status;
}

// Everything is computed aside and taken over only when it is whole.
SweepStatus RecomputeReference(Design& design, const SimSettings& settings, SweepResults& results) {
  SweepStatus status = RepairAndCheck(design, settings);
  if (!status.ok) return status;
  SweepResults next;
  next.PathRotation = results.PathRotation;
  ComputeGeometry(design, next.model);
  PrepareModel(design, settings, next.model);
  ComputePathRotation(settings, next);
  SolveAllPointsReference(design, next.model, settings, next);
  status = CheckResults(next, settings);
  if (status.ok) status = CheckGraphValues(design, settings, next);
  if (status.ok) results = next;
  return status;
}

}  // namespace ducton
