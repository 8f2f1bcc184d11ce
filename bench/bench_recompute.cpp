// One Recompute of the fast sweep (the best build and the plain x86-64 build) and of the
// one-point-at-a-time reference, side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sweep.h"
#include "engine/sweep_steps.h"

namespace {

using ducton::Design;

// The start-up design changed to the Special taper, with a chamber, a stub and its own area and
// damping for each element.
Design SpecialDesign() {
  Design d = ducton::StartupDesign();
  d.TaperKind = ducton::Special;
  d.PipeData[ducton::ChamberSlot] = 4.0;  // litres
  d.PipeData[ducton::StubSlot] = 0.4;     // m
  for (int m = 1; m <= ducton::kElements; ++m) {
    // The area starts at 1.0 for element 1 and dips to about 0.5 near element 17, where the sine's
    // argument is 1.6.
    d.SectionAreas[m] = 1.0 - 0.5 * std::sin(0.1 * (m - 1));
    // Elements 1 to 9 get 2.0, 10 to 19 get 1.0 and those from 20 on get 0.0.
    d.SectionDamping[m] = m < 10 ? 2.0 : (m < 20 ? 1.0 : 0.0);
  }
  d.SectionAreas[1] = 1.0;
  return d;
}

// The sweep is a template argument, so each one gets its own timed loop. The design comes by value
// because the sweep takes it by non-const reference.
template <ducton::SweepStatus (*Sweep)(Design&, const ducton::SimSettings&, ducton::SweepResults&)>
void Run(benchmark::State& state, Design design) {
  ducton::SimSettings settings;
  // Arg 0 gives no path difference, any other Arg 0.3. It then stays fixed for the whole run.
  settings.PathDiff = state.range(0) ? 0.3 : 0.0;
  ducton::SweepResults results;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sweep(design, settings, results));
    benchmark::ClobberMemory();
  }
}

// Binds the build at compile time, which gives RecomputeWith the three-parameter signature that
// Run expects.
template <ducton::SweepBuild build>
ducton::SweepStatus RecomputeBuild(Design& d, const ducton::SimSettings& s,
                                   ducton::SweepResults& r) {
  return ducton::RecomputeWith(build, d, s, r);
}

// Asked before Run is entered, so a build the processor cannot execute is reported as skipped.
// Plain needs no check.
bool Runnable(benchmark::State& state, ducton::SweepBuild build) {
  const bool runs = build == ducton::SweepBuild::Avx512 ? ducton::CpuHasAvx512()
                    : build == ducton::SweepBuild::Avx2 ? ducton::CpuHasAvx2Fma()
                                                        : true;
  if (!runs) state.SkipWithError("the processor lacks this build's instructions");
  return runs;
}

template <ducton::SweepBuild build>
void BM_RecomputeBuild_Startup(benchmark::State& s) {
  if (Runnable(s, build)) Run<RecomputeBuild<build>>(s, ducton::StartupDesign());
}

void BM_Recompute_Startup(benchmark::State& s) {
  Run<ducton::Recompute>(s, ducton::StartupDesign());
}
void BM_Reference_Startup(benchmark::State& s) {
  Run<ducton::RecomputeReference>(s, ducton::StartupDesign());
}
void BM_Recompute_SpecialStub(benchmark::State& s) { Run<ducton::Recompute>(s, SpecialDesign()); }
void BM_Reference_SpecialStub(benchmark::State& s) {
  Run<ducton::RecomputeReference>(s, SpecialDesign());
}

// The path difference changes every sweep, so the rotation table is made anew each time.
void BM_Recompute_SpecialStubNewPath(benchmark::State& state) {
  Design design = SpecialDesign();
  ducton::SimSettings settings;
  ducton::SweepResults results;
  for (auto _ : state) {
    // Alternates between 0.3 and 0.31. The exact comparison holds because the value compared was
    // assigned from the same literal.
    settings.PathDiff = settings.PathDiff == 0.3 ? 0.31 : 0.3;
    benchmark::DoNotOptimize(ducton::Recompute(design, settings, results));
    benchmark::ClobberMemory();
  }
}

// The list must not be empty, since the result of min_element is dereferenced.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

// In microseconds, with the fastest repetition beside the mean and median: on a loaded machine
// the fastest is the one least disturbed.
void Timed(benchmark::internal::Benchmark* b) {
  // The library computes such statistics only over repetitions, so a single run shows no "min"
  // row.
  b->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
}

}  // namespace

BENCHMARK(BM_Recompute_Startup)->Arg(0)->Apply(Timed);
BENCHMARK_TEMPLATE(BM_RecomputeBuild_Startup, ducton::SweepBuild::Plain)->Arg(0)->Apply(Timed);
BENCHMARK_TEMPLATE(BM_RecomputeBuild_Startup, ducton::SweepBuild::Avx2)->Arg(0)->Apply(Timed);
BENCHMARK_TEMPLATE(BM_RecomputeBuild_Startup, ducton::SweepBuild::Avx512)->Arg(0)->Apply(Timed);
BENCHMARK(BM_Reference_Startup)->Arg(0)->Apply(Timed);
BENCHMARK(BM_Recompute_SpecialStub)->Arg(1)->Apply(Timed);
// Takes no Arg, as this benchmark sets PathDiff itself and never reads range(0).
BENCHMARK(BM_Recompute_SpecialStubNewPath)->Apply(Timed);
BENCHMARK(BM_Reference_SpecialStub)->Arg(1)->Apply(Timed);
