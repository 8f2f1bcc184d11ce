#pragma once
// The search for the best line: independent starts, each of one taper kind with its own seed
// derived from the search's, run in parallel and the best kept (see search_start.h). The starts
// and their budgets are fixed by the budget alone and combined in a fixed order, so the same
// seed gives the same result on any number of threads. The constraints enter as penalties in
// the score (see Evaluate), because neither algorithm takes nonlinear constraints.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/sweep.h"
#include "search/evaluation.h"
#include "search/search_space.h"

namespace ducton {

struct SearchProgress {
  long evaluated = 0;
  bool feasible = false;  // a design meeting every constraint was found
  double best = 0.0;      // its F3 in Hz or RMS in dB
  double seconds = 0.0;
  const Design* design = nullptr;  // the best so far, valid during the report only
};

struct SearchSettings {
  std::vector<VariableRange> vary;  // steps are ignored
  SearchGoal goal;
  unsigned seed = 1;
  long budget = kDefaultBudget;                         // designs evaluated, at most
  int threads = 0;                                      // 0: every core
  std::function<void(const SearchProgress&)> progress;  // every progressSeconds and at the end
  double progressSeconds = 0.25;
  const std::atomic<bool>* cancel = nullptr;  // stops the search soon after it is set
};

struct SearchResult {
  Design best;            // feasible, or else the nearest miss
  Evaluation evaluation;  // of `best`
  long evaluated = 0;
  // Why a thread could not start, or empty: the search ran on fewer, with the same result.
  std::string threadError;
  bool Feasible() const { return evaluation.Feasible(); }
};

// The search: `start` gives the values that do not vary and is one more candidate, while each
// start begins at its own random point of the ranges. `warmStart`, when given, is where one more
// start begins, beside those of the plain search, so the result is never worse than the plain
// search's.
// With Flattest and no target F3 (<= 0), the target is the start design's F3, or else the band's
// lower end.
SearchResult RunSearch(const Design& start, const SimSettings& settings,
                       const SearchSettings& search, const Design* warmStart = nullptr);

// The lowest-F3 search for each volume cap, each with one more start from the best of the next
// smaller cap, and that best kept when the search finds nothing better, so that a larger cap
// never gives a higher F3. Results in the order of `caps`.
std::vector<SearchResult> RunFront(const Design& start, const SimSettings& settings,
                                   const SearchSettings& search, const std::vector<double>& caps);

}  // namespace ducton
