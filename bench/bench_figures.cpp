// The design figures from one sweep's results, without and with the per-point limits.
#include <benchmark/benchmark.h>

#include "engine/design_figures.h"
#include "engine/sweep.h"

namespace {

void BM_DesignFigures(benchmark::State& state) {
  ducton::Design design = ducton::StartupDesign();
  ducton::SimSettings settings;
  ducton::SweepResults results;
  // No return is needed here: once SkipWithError is called, the loop over state runs no
  // iterations.
  if (!ducton::Recompute(design, settings, results).ok) state.SkipWithError("sweep failed");
  ducton::PointLimits limits;
  // Arg 0 gives a null pointer, Arg 1 one limits object that every iteration reuses.
  ducton::PointLimits* with = state.range(0) ? &limits : nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ducton::ComputeDesignFigures(design, settings, results, {}, with));
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_DesignFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
