// What the Build window does at each explorer step: the line laid out (with the run count
// chosen, or given), its side view and its volume check.

#include <benchmark/benchmark.h>

#include "engine/design.h"
#include "entry/units.h"
#include "workshop/fold_layout.h"
#include "workshop/layout_checks.h"
#include "workshop/side_view.h"

namespace ducton {
namespace {

// range(0): the runs, 0 for the count chosen.
void BM_FoldedLineFollowed(benchmark::State& state) {
  const Design d = StartupDesign();
  BuildInputs in;
  in.runs = static_cast<int>(state.range(0));
  const Units units;
  for (auto _ : state) {
    const FoldLayout f = LayOutLine(d, in);
    benchmark::DoNotOptimize(SideView(f, units));
    benchmark::DoNotOptimize(CheckVolumes(f, d));
  }
}
BENCHMARK(BM_FoldedLineFollowed)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ducton
