#include "search/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace ducton {
namespace {

// Past this many steps from zero a double has no digits below the step left to round.
constexpr double kMostSteps = 4.0e15;

// One varied value's display steps within its range, as whole numbers of steps.
struct StepRange {
  PipeVariable variable;
  long long lo, hi, nearest;
};

double StepValue(PipeVariable v, long long k) {
  return ShownValue(v, static_cast<double>(k) * DisplayStep(v));
}

// The first step at or above `value` (up) or at or below it.
long long StepAt(PipeVariable v, double value, bool up) {
  long long k = std::llround(value / DisplayStep(v));
  if (up) {
    while (StepValue(v, k) < value) ++k;
    while (StepValue(v, k - 1) >= value) --k;
  } else {
    while (StepValue(v, k) > value) --k;
    while (StepValue(v, k + 1) <= value) ++k;
  }
  return k;
}

// The ranges whose values can take display steps; a value too large for steps stays as found.
std::vector<StepRange> StepRanges(const Design& d, const SimSettings& s,
                                  const std::vector<VariableRange>& vary) {
  std::vector<StepRange> steps;
  for (const VariableRange& r : vary) {
    const PipeVariable v = r.variable;
    const double value = VariableValue(d, s, v);
    const double most = kMostSteps * DisplayStep(v);
    if (v == PipeVariable::Taper || !(std::fabs(value) < most)) continue;
    StepRange k{v, StepAt(v, std::max(r.lo, -most), true), StepAt(v, std::min(r.hi, most), false),
                0};
    if (k.lo > k.hi) k.lo = k.hi = std::llround(ShownValue(v, (r.lo + r.hi) / 2) / DisplayStep(v));
    k.nearest = std::clamp(std::llround(ShownValue(v, value) / DisplayStep(v)), k.lo, k.hi);
    steps.push_back(k);
  }
  return steps;
}

}  // namespace

std::string RangeWithoutSteps(const std::vector<VariableRange>& vary) {
  for (const VariableRange& r : vary) {
    const PipeVariable v = r.variable;
    const double most = kMostSteps * DisplayStep(v);
    if (v == PipeVariable::Taper || !(std::fabs(r.lo) < most && std::fabs(r.hi) < most)) continue;
    if (StepAt(v, r.lo, true) <= StepAt(v, r.hi, false)) continue;
    std::ostringstream text;
    text << "the " << RowOf(v).name << " range " << r.lo << ":" << r.hi
         << " holds no value on the steps the answer is shown in ("
         << ShowWithUnit(Units{}, v, DisplayStep(v)) << "): widen it";
    return text.str();
  }
  return {};
}

namespace {

using Offset = std::vector<int>;

long SquaredLength(const Offset& o) {
  long sum = 0;
  for (int i : o) sum += i * i;
  return sum;
}

// Every offset of at most `reach` steps in each value that stays in the ranges, nearest first.
std::vector<Offset> Offsets(const std::vector<StepRange>& steps, int reach) {
  std::vector<Offset> all{Offset{}};
  for (const StepRange& k : steps) {
    std::vector<Offset> next;
    for (const Offset& o : all) {
      for (int i = -reach; i <= reach; ++i) {
        if (k.nearest + i < k.lo || k.nearest + i > k.hi) continue;
        next.push_back(o);
        next.back().push_back(i);
      }
    }
    all.swap(next);
  }
  std::stable_sort(all.begin(), all.end(), [](const Offset& a, const Offset& b) {
    return SquaredLength(a) < SquaredLength(b);
  });
  return all;
}

SearchGoal WithMargins(SearchGoal g) {
  g.maxVolume *= 1.0 - kVolumeMargin;
  g.maxPeak -= kLevelMarginDb;
  g.maxDip -= kLevelMarginDb;
  g.maxExitVelocity *= 1.0 - kVelocityMargin;
  return g;
}

class StepJudge {
 public:
  StepJudge(const Design& base, const SimSettings& settings, const SearchSettings& search,
            std::vector<StepRange> steps)
      : base_(base),
        settings_(settings),
        goal_(WithMargins(search.goal)),
        steps_(std::move(steps)),
        results_(std::make_unique<SweepResults>()) {}

  SearchResult At(const Offset& o) {
    SearchResult r;
    r.best = base_;
    std::vector<VariableSetting> values;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      values.push_back(
          {steps_[i].variable, StepValue(steps_[i].variable, steps_[i].nearest + o[i])});
    }
    SimSettings unused = settings_;
    SetVariables(r.best, unused, values.data(), values.size());
    r.evaluation = Evaluate(r.best, settings_, goal_, *results_);
    return r;
  }

 private:
  Design base_;
  SimSettings settings_;
  SearchGoal goal_;
  std::vector<StepRange> steps_;
  std::unique_ptr<SweepResults> results_;
};

}  // namespace

SearchResult OnDisplaySteps(const SearchResult& found, const SimSettings& settings,
                            const SearchSettings& search) {
  std::vector<StepRange> steps = StepRanges(found.best, settings, search.vary);
  // A miss looks only next door for a design that keeps the limits; a find looks further.
  const std::vector<Offset> offsets = Offsets(steps, found.Feasible() ? 2 : 1);
  StepJudge judge(found.best, settings, search, std::move(steps));
  SearchResult best = judge.At(offsets.front());
  // One distance at a time, until a distance holds a design that keeps the limits.
  std::size_t i = 1;
  while (i < offsets.size() && !best.Feasible()) {
    const long length = SquaredLength(offsets[i]);
    for (; i < offsets.size() && SquaredLength(offsets[i]) == length; ++i) {
      const SearchResult r = judge.At(offsets[i]);
      if (Better(r.evaluation, best.evaluation)) best = r;
    }
  }
  best.evaluated = found.evaluated;
  return best;
}

std::vector<BoundReached> BoundsReached(const Design& d, const SimSettings& settings,
                                        const std::vector<VariableRange>& vary) {
  std::vector<BoundReached> reached;
  for (const VariableRange& r : vary) {
    const PipeVariable v = r.variable;
    if (v == PipeVariable::Taper || !(r.lo < r.hi)) continue;
    const double value = VariableValue(d, settings, v), half = DisplayStep(v) / 2;
    if (value - r.lo <= half && r.lo > RowOf(v).least) reached.push_back({v, false, value});
    if (r.hi - value <= half) reached.push_back({v, true, value});
  }
  return reached;
}

}  // namespace ducton
