#include "search/optimizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <nlopt.hpp>
#include <numeric>

#include "search/rounding.h"

namespace ducton {
namespace {

using Clock = std::chrono::steady_clock;

// One search's shared state: the box, the count, the best and the progress reports.
class Searcher {
 public:
  Searcher(const Design& start, const SimSettings& settings, const SearchSettings& search)
      : settings_(settings), search_(search), started_(Clock::now()) {
    for (const VariableRange& r : search.vary) {
      if (r.variable != PipeVariable::Taper) box_.push_back(r);
    }
    best_.best = start;
    results_ = std::make_unique<SweepResults>();
  }

  std::size_t Dimensions() const { return box_.size(); }
  bool Exhausted() const { return best_.evaluated >= search_.budget || Cancelled(); }
  long Remaining() const { return std::max(0L, search_.budget - best_.evaluated); }

  // The unit-cube position of a design, clamped into the box.
  std::vector<double> Position(const Design& d) const {
    std::vector<double> x(box_.size());
    for (std::size_t i = 0; i < box_.size(); ++i) {
      const VariableRange& r = box_[i];
      const double span = r.hi - r.lo;
      const double v = VariableValue(d, settings_, r.variable);
      x[i] = span > 0 ? std::clamp((v - r.lo) / span, 0.0, 1.0) : 0.0;
    }
    return x;
  }

  // The design with its varied values moved into the box.
  Design Clamped(const Design& d) const { return At(d, Position(d).data()); }

  // The design at the unit-cube position x.
  Design At(const Design& base, const double* x) const {
    Design d = base;
    std::vector<VariableSetting> values(box_.size());
    for (std::size_t i = 0; i < box_.size(); ++i) {
      values[i] = {box_[i].variable, RangeValue(box_[i], std::clamp(x[i], 0.0, 1.0))};
    }
    SimSettings unused = settings_;
    SetVariables(d, unused, values.data(), values.size());
    return d;
  }

  double Score(const Design& base, const double* x) {
    Design d = At(base, x);
    return Judge(d);
  }

  double Judge(Design& d) {
    const Evaluation e = Evaluate(d, settings_, search_.goal, *results_);
    ++best_.evaluated;
    if (best_.evaluated == 1 || Better(e, best_.evaluation)) {
      best_.best = d;
      best_.evaluation = e;
    }
    Report(false);
    return e.score;
  }

  void Report(bool last) {
    if (!search_.progress) return;
    const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    if (!last && seconds < nextReport_) return;
    nextReport_ = seconds + search_.progressSeconds;
    search_.progress({best_.evaluated, best_.evaluation.Feasible(), best_.evaluation.score, seconds,
                      &best_.best});
  }

  bool Cancelled() const { return search_.cancel && search_.cancel->load(); }
  SearchResult& Result() { return best_; }

 private:
  std::vector<VariableRange> box_;
  SimSettings settings_;
  const SearchSettings& search_;
  Clock::time_point started_;
  double nextReport_ = 0.0;
  SearchResult best_;
  std::unique_ptr<SweepResults> results_;
};

constexpr long kRoundBudget = 4000;  // one taper's global stage and polishing, at most

struct StageContext {
  Searcher* searcher;
  const Design* base;
  nlopt::opt* opt;
};

double StageObjective(unsigned, const double* x, double*, void* data) {
  StageContext& c = *static_cast<StageContext*>(data);
  if (c.searcher->Exhausted()) c.opt->force_stop();
  return c.searcher->Score(*c.base, x);
}

// One NLopt run in the unit cube from x; x holds its best point afterwards.
void RunStage(nlopt::algorithm algorithm, long evaluations, Searcher& searcher, const Design& base,
              std::vector<double>& x) {
  if (evaluations <= 0 || searcher.Exhausted()) return;
  const unsigned n = static_cast<unsigned>(x.size());
  nlopt::opt opt(algorithm, n);
  opt.set_lower_bounds(std::vector<double>(n, 0.0));
  opt.set_upper_bounds(std::vector<double>(n, 1.0));
  opt.set_maxeval(static_cast<int>(std::min<long>(evaluations, searcher.Remaining())));
  opt.set_xtol_rel(1e-7);
  if (algorithm == nlopt::GN_CRS2_LM) opt.set_population(20 * (n + 1));
  if (algorithm == nlopt::LN_BOBYQA) opt.set_initial_step(std::vector<double>(n, 0.05));
  StageContext context{&searcher, &base, &opt};
  opt.set_min_objective(StageObjective, &context);
  double value = 0.0;
  try {
    opt.optimize(x, value);
  } catch (const nlopt::forced_stop&) {
    // budget spent or cancelled: the best so far stands
  } catch (const nlopt::roundoff_limited&) {
    // the stage cannot improve further: the best so far stands
  }
}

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

}  // namespace

SearchResult RunSearch(const Design& start, const SimSettings& settings,
                       const SearchSettings& requested, const Design* warmStart) {
  const SearchSettings search = WithTarget(start, settings, requested);
  Searcher searcher(start, settings, search);
  const std::vector<std::int32_t> tapers = TaperChoices(start, search);
  Design first = searcher.Clamped(warmStart ? *warmStart : start);
  SimSettings unused = settings;
  if (std::find(tapers.begin(), tapers.end(), first.TaperKind) == tapers.end()) {
    SetVariable(first, unused, PipeVariable::Taper, tapers.front());
  }
  searcher.Judge(first);
  // Rounds of a global stage and its polishing for each taper, each round from the best so far
  // with a new random population, until the budget is spent or a round finds nothing better.
  for (unsigned round = 0; !searcher.Exhausted(); ++round) {
    const double before = searcher.Result().evaluation.score;
    for (std::size_t t = 0; t < tapers.size() && !searcher.Exhausted(); ++t) {
      Design base = searcher.Result().best;
      SetVariable(base, unused, PipeVariable::Taper, tapers[t]);
      std::vector<double> x = searcher.Position(base);
      if (x.empty()) {
        searcher.Judge(base);
        continue;
      }
      const long share = std::min(searcher.Remaining(), kRoundBudget);
      nlopt::srand(search.seed * 1000003UL + round * 1009UL + t);
      RunStage(nlopt::GN_CRS2_LM, share * 7 / 10, searcher, base, x);
      RunStage(nlopt::LN_BOBYQA, share - share * 7 / 10, searcher, base, x);
    }
    const bool improved = searcher.Result().evaluation.score < before;
    if (searcher.Dimensions() == 0 || (round > 0 && !improved)) break;
  }
  searcher.Report(true);
  return OnDisplaySteps(searcher.Result(), settings, search);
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
