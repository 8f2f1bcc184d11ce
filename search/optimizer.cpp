#include "search/optimizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <thread>

#include "search/rounding.h"
#include "search/search_monitor.h"
#include "search/search_start.h"
#include "search/worker_threads.h"

namespace ducton {
namespace {

// A start's budget when the search's allows, and the most starts: enough independent basins
// that the best of them is the same for every seed, in about a second on four cores.
constexpr long kStartBudget = 25000;
constexpr long kMaxStarts = 16;

// The taper kinds to try: the range's kinds, or the design's own.
std::vector<std::int32_t> TaperChoices(const Design& start, const SearchSettings& s) {
  for (const VariableRange& r : s.vary) {
    if (r.variable != PipeVariable::Taper) continue;
    std::vector<std::int32_t> kinds;
    for (long k = std::lround(std::ceil(r.lo)); k <= std::lround(std::floor(r.hi)); ++k) {
      kinds.push_back(static_cast<std::int32_t>(k));
    }
    if (!kinds.empty()) return kinds;
  }
  return {start.TaperKind};
}

SearchSettings WithTarget(const Design& start, const SimSettings& settings, SearchSettings s) {
  if (s.goal.objective != Objective::Flattest || s.goal.targetF3 > 0) return s;
  Design d = start;
  SweepResults r;
  s.goal.targetF3 = s.goal.band.lo;
  if (Recompute(d, settings, r).ok) {
    const DesignFigures f = ComputeDesignFigures(d, settings, r, s.goal.band);
    if (!std::isnan(f.f3.hz)) s.goal.targetF3 = f.f3.hz;
  }
  return s;
}

// Each start's seed from the search's (splitmix64), so that neighbouring seeds share nothing.
unsigned long StartSeed(unsigned seed, std::size_t start) {
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 20) + start + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<unsigned long>(z ^ (z >> 31));
}

// As many starts as the budget gives kStartBudget each, up to kMaxStarts, the taper kinds in
// turn and each kind as often; never more starts than designs. Each begins at its own random
// point, so the start design only fixes the values not varied; the first start of its kind
// judges it too, as one more candidate.
std::vector<StartPlan> PlanStarts(const Design& start, const SearchSettings& s,
                                  const std::vector<std::int32_t>& tapers) {
  const long kinds = static_cast<long>(tapers.size());
  long count = std::clamp(s.budget / kStartBudget, 1L, kMaxStarts);
  count = std::min(std::max(kinds, count / kinds * kinds), std::max(1L, s.budget));
  const auto own = std::find(tapers.begin(), tapers.end(), start.TaperKind);
  const long judging = own == tapers.end() ? 0 : own - tapers.begin();
  std::vector<StartPlan> plans;
  for (long i = 0; i < count; ++i) {
    plans.push_back({StartSeed(s.seed, static_cast<std::size_t>(i)), s.budget / count,
                     tapers[static_cast<std::size_t>(i % kinds)], &start, false, i == judging});
  }
  return plans;
}

// The starts on the threads as they come free, each start's answer on the display's steps;
// results in the order of the plans.
std::vector<SearchResult> RunStarts(const SimSettings& settings, const SearchSettings& search,
                                    const std::vector<StartPlan>& plans, SearchMonitor& monitor,
                                    std::string& threadError) {
  std::vector<SearchResult> results(plans.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < plans.size();) {
      results[i] = OnDisplaySteps(RunStart(settings, search, plans[i], monitor), settings, search);
    }
  };
  const int threads = WorkerThreads(search.threads, static_cast<long long>(plans.size()));
  std::vector<std::thread> workers = StartWorkers(threads, work, threadError);
  work();
  for (std::thread& w : workers) w.join();
  return results;
}

// The best in the plans' order, the first of equals; the count is all of theirs.
SearchResult Best(const std::vector<SearchResult>& results) {
  SearchResult best = results.front();
  long evaluated = 0;
  for (const SearchResult& r : results) {
    evaluated += r.evaluated;
    if (Better(r.evaluation, best.evaluation)) best = r;
  }
  best.evaluated = evaluated;
  return best;
}

}  // namespace

SearchResult RunSearch(const Design& start, const SimSettings& settings,
                       const SearchSettings& requested, const Design* warmStart) {
  const SearchSettings search = WithTarget(start, settings, requested);
  const std::vector<std::int32_t> tapers = TaperChoices(start, search);
  std::vector<StartPlan> plans = PlanStarts(start, search, tapers);
  // The warm start comes on top, so that the fresh ones are a plain search's.
  if (warmStart) {
    const bool allowed =
        std::find(tapers.begin(), tapers.end(), warmStart->TaperKind) != tapers.end();
    plans.push_back({StartSeed(search.seed, plans.size()), plans.front().budget,
                     allowed ? warmStart->TaperKind : tapers.front(), warmStart, true, true});
  }
  SearchMonitor monitor(search);
  std::string threadError;
  SearchResult best = Best(RunStarts(settings, search, plans, monitor, threadError));
  best.threadError = threadError;
  monitor.Finish(best.evaluated, best);
  return best;
}

std::vector<SearchResult> RunFront(const Design& start, const SimSettings& settings,
                                   const SearchSettings& search, const std::vector<double>& caps) {
  std::vector<std::size_t> order(caps.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return caps[a] < caps[b]; });
  std::vector<SearchResult> results(caps.size());
  const SearchResult* previous = nullptr;
  for (std::size_t i : order) {
    SearchSettings s = search;
    s.goal.objective = Objective::LowestF3;
    s.goal.maxVolume = caps[i];
    const Design* warm = previous && previous->Feasible() ? &previous->best : nullptr;
    SearchResult r = RunSearch(start, settings, s, warm);
    // The smaller cap's best still fits under this one.
    if (previous && previous->Feasible() &&
        !(r.Feasible() && r.evaluation.score <= previous->evaluation.score)) {
      const long evaluated = r.evaluated;
      r = *previous;
      r.evaluated = evaluated;
    }
    results[i] = r;
    previous = &results[i];
  }
  return results;
}

}  // namespace ducton
