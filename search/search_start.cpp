#include "search/search_start.h"

#include <algorithm>
#include <memory>
#include <nlopt.hpp>
#include <random>
#include <vector>

namespace ducton {
namespace {

// A start tells the monitor its count in batches, so that the starts rarely meet at its lock.
constexpr long kCountBatch = 64;
// One round's global stage and polishing, at most: CRS2 needs about this many designs to settle
// in a basin of six variables.
constexpr long kRoundBudget = 20000;

// One start's state: the box, the count and the best.
class Searcher {
 public:
  Searcher(const SimSettings& settings, const SearchSettings& search, long budget,
           SearchMonitor& monitor)
      : settings_(settings),
        search_(search),
        budget_(budget),
        monitor_(monitor),
        results_(std::make_unique<SweepResults>()) {
    for (const VariableRange& r : search.vary) {
      if (r.variable != PipeVariable::Taper) box_.push_back(r);
    }
  }

  std::size_t Dimensions() const { return box_.size(); }
  bool Exhausted() const { return best_.evaluated >= budget_ || monitor_.Cancelled(); }
  long Remaining() const { return std::max(0L, budget_ - best_.evaluated); }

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
      monitor_.Offer(e, d);
    }
    if (best_.evaluated % kCountBatch == 0) monitor_.Count(kCountBatch);
    return e.score;
  }

  // The count's last batch goes to the monitor.
  SearchResult Finish() {
    monitor_.Count(best_.evaluated % kCountBatch);
    return best_;
  }
  const SearchResult& Best() const { return best_; }

 private:
  std::vector<VariableRange> box_;
  SimSettings settings_;
  const SearchSettings& search_;
  long budget_;
  SearchMonitor& monitor_;
  SearchResult best_;
  std::unique_ptr<SweepResults> results_;
};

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

// NLopt's generator is the thread's own; each round seeds it afresh from the start's seed.
unsigned long RoundSeed(unsigned long seed, unsigned round) {
  return seed * 1000003UL + round * 1009UL;
}

// The start's own point of the unit cube. The standard fixes mt19937_64's sequence, and the
// 53 high bits make the same doubles everywhere.
std::vector<double> RandomPoint(unsigned long seed, std::size_t dimensions) {
  std::mt19937_64 bits(seed);
  std::vector<double> x(dimensions);
  for (double& t : x) t = static_cast<double>(bits() >> 11) * 0x1.0p-53;
  return x;
}

}  // namespace

SearchResult RunStart(const SimSettings& settings, const SearchSettings& search,
                      const StartPlan& plan, SearchMonitor& monitor) {
  Searcher searcher(settings, search, plan.budget, monitor);
  Design base = *plan.base;
  if (base.TaperKind != plan.taper) {
    SimSettings unused = settings;
    SetVariable(base, unused, PipeVariable::Taper, plan.taper);
  }
  base = searcher.Clamped(base);
  std::vector<double> x =
      plan.fromBase ? searcher.Position(base) : RandomPoint(plan.seed, searcher.Dimensions());
  Design first = plan.fromBase || plan.judgesBase ? base : searcher.At(base, x.data());
  searcher.Judge(first);
  for (unsigned round = 0; !searcher.Exhausted() && searcher.Dimensions() > 0; ++round) {
    const double before = searcher.Best().evaluation.score;
    if (round > 0) x = searcher.Position(searcher.Best().best);
    const long share = std::min(searcher.Remaining(), kRoundBudget);
    nlopt::srand(RoundSeed(plan.seed, round));
    RunStage(nlopt::GN_CRS2_LM, share * 7 / 10, searcher, base, x);
    RunStage(nlopt::LN_BOBYQA, share - share * 7 / 10, searcher, base, x);
    if (round > 0 && !(searcher.Best().evaluation.score < before)) break;
  }
  return searcher.Finish();
}

}  // namespace ducton
