// Recompute on the fast sweep: the lanes are computed aside and checked, and only a whole
// result is written into SweepResults, once, without a zeroed copy in between.
#include <cmath>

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

bool ScalarsUsable(const PipeModel& m) {
  for (double v :
       {m.ConeResistance, m.ExitResistance, m.CoilResistance, m.SourceVoltage, m.AreaRatio}) {
    if (!(v - v == 0.0) || v == 0.0) return false;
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

// Only for a result that failed the quick check: the full check names what is wrong.
SweepStatus DescribeFault(const PipeModel& model, const SweepLanes& lanes,
                          const SimSettings& settings) {
  SweepResults whole;
  whole.model = model;
  TakeTables(lanes, whole.model);
  TakeOutputs(lanes, whole);
  SweepStatus status = CheckResults(whole, settings);
  if (status.ok) status = {false, "The sweep gave a value that is not a finite number."};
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
  if (!lanes.finite || !ScalarsUsable(model)) return DescribeFault(model, lanes, settings);
  results.model = model;
  TakeTables(lanes, results.model);
  TakeOutputs(lanes, results);
  ComputePathRotation(settings, results);
  return status;
}

}  // namespace ducton
