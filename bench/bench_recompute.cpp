// One Recompute of the fast sweep (the best build and the plain x86-64 build) and of the
// one-point-at-a-time reference, side by side.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/sweep.h"
#include "engine/sweep_steps.h"

namespace {

using ducton::Design;

Design SpecialDesign() {
  Design d = ducton::StartupDesign();
  d.TaperKind = ducton::Special;
  d.PipeData[ducton::ChamberSlot] = 4.0;  // litres
  d.PipeData[ducton::StubSlot] = 0.4;     // m
  for (int m = 1; m <= ducton::kElements; ++m) {
    d.SectionAreas[m] = 1.0 - 0.5 * std::sin(0.1 * (m - 1));
    d.SectionDamping[m] = m < 10 ? 2.0 : (m < 20 ? 1.0 : 0.0);
  }
  d.SectionAreas[1] = 1.0;
  return d;
}

template <ducton::SweepStatus (*Sweep)(Design&, const ducton::SimSettings&, ducton::SweepResults&)>
void Run(benchmark::State& state, Design design) {
  ducton::SimSettings settings;
  settings.PathDiff = state.range(0) ? 0.3 : 0.0;
  ducton::SweepResults results;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sweep(design, settings, results));
    benchmark::ClobberMemory();
  }
}

void BM_Recompute_Startup(benchmark::State& s) {
  Run<ducton::Recompute>(s, ducton::StartupDesign());
}
void BM_Reference_Startup(benchmark::State& s) {
  Run<ducton::RecomputeReference>(s, ducton::StartupDesign());
}
ducton::SweepStatus RecomputePlain(Design& d, const ducton::SimSettings& s,
                                   ducton::SweepResults& r) {
  return ducton::RecomputeWith(ducton::SweepBuild::Plain, d, s, r);
}

void BM_RecomputePlain_Startup(benchmark::State& s) {
  Run<RecomputePlain>(s, ducton::StartupDesign());
}
void BM_Recompute_SpecialStub(benchmark::State& s) { Run<ducton::Recompute>(s, SpecialDesign()); }
void BM_Reference_SpecialStub(benchmark::State& s) {
  Run<ducton::RecomputeReference>(s, SpecialDesign());
}

}  // namespace

BENCHMARK(BM_Recompute_Startup)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputePlain_Startup)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_Startup)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recompute_SpecialStub)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_SpecialStub)->Arg(1)->Unit(benchmark::kMicrosecond);
