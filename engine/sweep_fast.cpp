// Recompute on the fast sweep: the lanes are computed aside and checked, and only a whole
// result is written into SweepResults, once, by the build that computed it.
//
// The quick check stands for CheckResults and CheckGraphValues: results within 1e-30..1e30 (see
// OutOfBounds) and scalars within the same bounds keep every graph value below about 1e270,
// since each is a product or quotient of at most nine such factors. A result outside the bounds
// is judged by the full checks, so both say the same of every design.
#include <array>
#include <cmath>
#include <memory>

#include "engine/sweep_lanes.h"
#include "engine/sweep_steps.h"

namespace ducton {
namespace {

const SweepKernel& KernelOf(SweepBuild build) {
  if (build == SweepBuild::Plain) return PlainKernel();
  if (build == SweepBuild::Avx2) return Avx2Kernel();
  if (build == SweepBuild::Avx512) return Avx512Kernel();
  static const SweepKernel& best = CpuHasAvx512()    ? Avx512Kernel()
                                   : CpuHasAvx2Fma() ? Avx2Kernel()
                                                     : PlainKernel();
  return best;
}

// The scalars the graph series use, within the bounds of OutOfBounds.
bool ScalarsBounded(const PipeScalars& m) {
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

// Only for a result outside the quick check's bounds: the full checks judge it, and name what is
// wrong. A result they pass is taken over as it is.
SweepStatus CheckInFull(const SweepKernel& kernel, const Design& design,
                        const SimSettings& settings, const PipeScalars& model,
                        const SweepLanes& lanes, const std::array<Complex, kPoints + 1>* rotation,
                        SweepResults& results) {
  auto whole = std::make_unique<SweepResults>(results);
  kernel.take(lanes, model, *whole);
  if (rotation) TakeRotation(settings, *rotation, *whole);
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
    for (int n = 0; n < kPoints + 8; ++n) {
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

bool CpuHasAvx512() {
  return CpuHasAvx2Fma() && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512bw");
}

SweepStatus RecomputeWith(SweepBuild build, Design& design, const SimSettings& settings,
                          SweepResults& results) {
  SweepStatus status = RepairAndCheck(design, settings);
  if (!status.ok) return status;
  PipeScalars model;
  ComputeGeometry(design, model);
  PrepareScalars(design, model);
  const SweepKernel& kernel = KernelOf(build);
  SweepLanes lanes;
  kernel.solve(design, model, settings, lanes);
  const bool rotate = settings.PathDiff != 0.0 && !RotationKept(settings, results);
  std::array<Complex, kPoints + 1> rotation;
  if (rotate) ComputePathRotation(settings, rotation);
  if (!lanes.bounded || !ScalarsBounded(model) || (rotate && !RotationBounded(rotation))) {
    return CheckInFull(kernel, design, settings, model, lanes, rotate ? &rotation : nullptr,
                       results);
  }
  kernel.take(lanes, model, results);
  if (rotate) TakeRotation(settings, rotation, results);
  return status;
}

}  // namespace ducton
