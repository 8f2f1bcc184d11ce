// Recompute on the fast sweep: the lanes are computed aside and checked, and only a whole
// result is written into SweepResults, once, without a zeroed copy in between.
//
// The quick check stands for CheckResults and CheckGraphValues: results within 1e-30..1e30 (see
// WithinBounds) and scalars within the same bounds keep every graph value below about 1e270,
// since each is a product or quotient of at most nine such factors. A result outside the bounds
// is judged by the full checks, so both say the same of every design.
#include <array>
#include <cmath>
#include <memory>

#include "engine/sweep_lanes.h"
#include "engine/sweep_steps.h"

namespace ducton {
namespace {

using LaneSolver = void (*)(Design&, const PipeModel&, const SimSettings&, SweepLanes&);

LaneSolver Solver(SweepBuild build) {
  if (build == SweepBuild::Plain) return SolveLanesPlain;
  if (build == SweepBuild::Avx2) return SolveLanesAvx2;
  static const LaneSolver best = CpuHasAvx2Fma() ? SolveLanesAvx2 : SolveLanesPlain;
  return best;
}

// The scalars the graph series use, within the bounds of WithinBounds.
bool ScalarsBounded(const PipeModel& m) {
  for (double v :
       {m.ConeResistance, m.ExitResistance, m.CoilResistance, m.SourceVoltage, m.AreaRatio}) {
    if (!(std::fabs(v) <= 1e30 && std::fabs(v) >= 1e-30)) return false;
  }
  return true;
}

bool RotationBounded(const std::array<Complex, kPoints + 1>& rotation) {
  for (int k = 1; k <= kPoints; ++k) {
    if (!(std::fabs(rotation[k].re) <= 1.0 && std::fabs(rotation[k].im) <= 1.0)) return false;
  }
  return true;
}

void TakeTables(const SweepLanes& l, PipeModel& m) {
  for (int k = 1; k <= kPoints; ++k) {
    m.ExitLoad[k] = {m.ExitResistance, l.exitIm[k - 1]};
    m.ConeLoad[k] = {m.ConeResistance, l.coneIm[k - 1]};
    m.DampingTable[k] = l.damping[k - 1];
  }
}

void TakeOutputs(const SweepLanes& l, SweepResults& r) {
  for (int k = 1; k <= kPoints; ++k) {
    const int j = k - 1;
    r.ThroatVoltage[k] = {l.tvRe[j], l.tvIm[j]};
    r.SourceCurrent[k] = {l.scRe[j], l.scIm[j]};
    r.ExitCurrent[k] = {l.ecRe[j], l.ecIm[j]};
    r.ThroatLoadImpedance[k] = {l.tlRe[j], l.tlIm[j]};
  }
}

// Only for a result outside the quick check's bounds: the full checks judge it, and name what is
// wrong. A result they pass is taken over as it is.
SweepStatus CheckInFull(const Design& design, const SimSettings& settings, const PipeModel& model,
                        const SweepLanes& lanes, SweepResults& results) {
  auto whole = std::make_unique<SweepResults>();
  whole->model = model;
  whole->PathRotation = results.PathRotation;
  TakeTables(lanes, whole->model);
  TakeOutputs(lanes, *whole);
  ComputePathRotation(settings, *whole);
  SweepStatus status = CheckResults(*whole, settings);
  if (status.ok) status = CheckGraphValues(design, settings, *whole);
  if (status.ok) results = *whole;
  return status;
}

}  // namespace

const GridPowers& GridStepPowers() {
  static const GridPowers powers = [] {
    GridPowers p{};
    double s = 1.0;
    for (int n = 0; n < kPoints + 4; ++n) {
      p.step[n] = s;
      p.root[n] = std::sqrt(s);
      p.inverse[n] = 1.0 / s;
      s *= kGridStep;
    }
    return p;
  }();
  return powers;
}

bool CpuHasAvx2Fma() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

SweepStatus RecomputeWith(SweepBuild build, Design& design, const SimSettings& settings,
                          SweepResults& results) {
  SweepStatus status = RepairAndCheck(design, settings);
  if (!status.ok) return status;
  PipeModel model;
  ComputeGeometry(design, model);
  PrepareScalars(design, model);
  SweepLanes lanes;
  Solver(build)(design, model, settings, lanes);
  const bool rotate = settings.PathDiff != 0.0;
  std::array<Complex, kPoints + 1> rotation;
  if (rotate) ComputePathRotation(settings, rotation);
  if (!lanes.bounded || !ScalarsBounded(model) || (rotate && !RotationBounded(rotation))) {
    return CheckInFull(design, settings, model, lanes, results);
  }
  results.model = model;
  TakeTables(lanes, results.model);
  TakeOutputs(lanes, results);
  if (rotate) results.PathRotation = rotation;
  return status;
}

}  // namespace ducton
