// A parameter study of 100 000 designs in-process, figures and CSV included, on one core and on
// every core; and the batch tool's default optimisation.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "engine/sweep.h"
#include "search/optimizer.h"
#include "search/study.h"

namespace {

using namespace ducton;

void BM_Study100k(benchmark::State& state) {
  StudyGrid grid;
  ParseRanges("length=1:3:50,throat=100:800:40,exit=50:800:50", grid.vary);
  StudyRun run;
  run.threads = static_cast<int>(state.range(0));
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

void BM_OptimizeDefault(benchmark::State& state) {
  SearchSettings s;  // the batch tool's default budget
  s.budget = 50000;
  ParseRanges("length=0.8:3.5,throat=100:800,exit=50:800,density=2:16", s.vary);
  s.goal.maxVolume = 60;
  long evaluated = 0;
  for (auto _ : state) {
    const SearchResult r = RunSearch(StartupDesign(), SimSettings{}, s);
    evaluated = r.evaluated;
    benchmark::DoNotOptimize(r.evaluation.score);
  }
  state.counters["designs"] = static_cast<double>(evaluated);
}

const int kCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

}  // namespace

BENCHMARK(BM_Study100k)->Arg(1)->Arg(4)->Arg(kCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OptimizeDefault)->Unit(benchmark::kMillisecond)->Iterations(1);
