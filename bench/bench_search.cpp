// A parameter study of 100 000 designs in-process, figures and CSV included, on one core, four
// and every core; a study's cost per design beside the bare sweeps of the same designs; the
// batch tool's default optimisation; and putting an answer on the steps.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/sweep.h"
#include "search/optimizer.h"
#include "search/rounding.h"
#include "search/study.h"

namespace {

using namespace ducton;

// range(0): the lengths of a grid of 40 throats by 50 exits; range(1): the threads.
void BM_Study(benchmark::State& state) {
  StudyGrid grid;
  ParseRanges("length=1:3:" + std::to_string(state.range(0)) + ",throat=100:800:40,exit=50:800:50",
              grid.vary);
  StudyRun run;
  run.threads = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  run.sink = [&bytes](const std::string& piece) {
    bytes += piece.size();
    return true;
  };
  for (auto _ : state) {
    RunStudy(StartupDesign(), SimSettings{}, grid, ReferenceBand{}, run);
  }
  state.SetItemsProcessed(state.iterations() * grid.Count());
  state.counters["csv_bytes"] = static_cast<double>(bytes / state.iterations());
}

// One core, 10 000 designs of the study's grid. range(0): 1, the study's rows (sweep, figures
// and text); 0, the bare sweeps of the same designs, set as the study sets them.
void BM_StudyPerDesign(benchmark::State& state) {
  StudyGrid grid;
  ParseRanges("length=1:3:5,throat=100:800:40,exit=50:800:50", grid.vary);
  const long long count = grid.Count();
  Design base = StartupDesign();
  base.texts = {};  // as the study's rows leave them
  const SimSettings settings;
  std::string rows;
  SweepResults results;
  std::vector<double> values(grid.vary.size());
  std::vector<VariableSetting> row(grid.vary.size());
  for (auto _ : state) {
    if (state.range(0)) {
      rows.clear();
      AppendStudyRows(base, settings, grid, ReferenceBand{}, 0, count, rows);
      benchmark::DoNotOptimize(rows.data());
      continue;
    }
    for (long long index = 0; index < count; ++index) {
      grid.ValuesAt(index, values.data());
      for (std::size_t i = 0; i < values.size(); ++i) row[i] = {grid.vary[i].variable, values[i]};
      Design d = base;
      SimSettings unused = settings;
      SetVariables(d, unused, row.data(), row.size());
      benchmark::DoNotOptimize(Recompute(d, settings, results));
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// range(0): the budget (kDefaultBudget is the batch tool's and the window's default);
// range(1): the threads. The result is the same on any number.
void BM_Optimize(benchmark::State& state) {
  SearchSettings s;
  s.budget = state.range(0);
  s.threads = static_cast<int>(state.range(1));
  ParseRanges("length=0.8:3.5,throat=100:800,exit=50:800,density=4:16", s.vary);
  s.goal.maxVolume = 60;
  long evaluated = 0;
  for (auto _ : state) {
    const SearchResult r = RunSearch(StartupDesign(), SimSettings{}, s);
    evaluated = r.evaluated;
    benchmark::DoNotOptimize(r.evaluation.score);
  }
  state.counters["designs"] = static_cast<double>(evaluated);
}

// Putting an answer on the display's steps. range(0): 1, the default search's answer, which
// keeps its limits on the nearest steps; 0, a miss under a 0.5 l cap, which tries every step
// next door for a design that keeps them.
void BM_OnDisplaySteps(benchmark::State& state) {
  SearchSettings s;
  ParseRanges("chamber=0:20,length=0.8:3.5,stub=0:1,throat=100:800,exit=50:800,density=4:16",
              s.vary);
  s.goal.maxVolume = state.range(0) ? 60 : 0.5;
  s.budget = 2000;
  const SearchResult found = RunSearch(StartupDesign(), SimSettings{}, s);
  for (auto _ : state) {
    benchmark::DoNotOptimize(OnDisplaySteps(found, SimSettings{}, s).evaluation.score);
  }
}

const int kCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

}  // namespace

// 100 000 designs; the small study and search are what CTest runs briefly.
BENCHMARK(BM_Study)
    ->Args({50, 1})
    ->Args({50, 4})
    ->Args({50, kCores})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StudyPerDesign)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnDisplaySteps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Optimize)
    ->Args({kDefaultBudget, 1})
    ->Args({kDefaultBudget, 4})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
