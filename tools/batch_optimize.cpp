// --optimize and --front: the search, its progress, and the best design as a job and a row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "entry/number_text.h"
#include "search/figures_csv.h"
#include "search/optimizer.h"
#include "search/rounding.h"
#include "tools/batch_outputs.h"
#include "tools/batch_search.h"

namespace ducton {
namespace {

// Limits that were not given leave maxVolume and targetF3 at the defaults of SearchGoal. Without a
// chosen objective, the search looks for the lowest F3.
SearchGoal Goal(const SearchCommand& c) {
  const SearchOptions& o = c.search;
  SearchGoal g;
  g.objective = o.optimize.value_or(Objective::LowestF3);
  if (o.maxVolumeL) g.maxVolume = *o.maxVolumeL;
  g.maxPeak = o.maxPeakDb;
  g.maxDip = o.maxDipDb;
  g.maxExitVelocity = o.maxExitVelocityMs;
  g.band = c.band;
  if (o.targetF3Hz) g.targetF3 = *o.targetF3Hz;
  return g;
}

SearchSettings Settings(const SearchCommand& c, const SearchGoal& goal) {
  const SearchOptions& o = c.search;
  SearchSettings s;
  s.vary = o.vary;
  s.goal = goal;
  s.seed = o.seed;
  s.budget = o.budget;
  s.threads = o.threads;
  if (o.progress) {
    // The closure takes its own copy of this flag, because it is called after this function and
    // its local s are gone.
    const bool flat = s.goal.objective == Objective::Flattest;
    s.progress = [flat](const SearchProgress& p) {
      char line[160];
      if (p.feasible) {
        std::snprintf(line, sizeof line, "%ld designs, best %s %.4g %s, %.1f s", p.evaluated,
                      flat ? "RMS" : "F3", p.best, flat ? "dB" : "Hz", p.seconds);
      } else {
        std::snprintf(line, sizeof line, "%ld designs, none within the limits yet, %.1f s",
                      p.evaluated, p.seconds);
      }
      // Progress goes to standard error, which keeps standard output free for an output file named
      // "-".
      std::cerr << "ducton-batch: " << line << '\n';
    };
  }
  return s;
}

// The evaluation belongs to this design, the one a job file keeps, and not to the unrounded one
// the search returned.
struct Judged {
  Design design;
  Evaluation evaluation;
};

// The design as its job file keeps it, so that the row describes the saved design exactly,
// judged against the limits as the user gave them.
Judged JudgeSaved(const SearchCommand& c, SearchGoal goal, const Design& best,
                  std::optional<double> cap = {}) {
  Judged j{JobKeptDesign(best), {}};
  SweepResults results;
  // In a front, each design is judged against its own cap. goal is passed by value, so the
  // caller's limits stay as they were.
  if (cap) goal.maxVolume = *cap;
  if (goal.objective == Objective::Flattest) goal.objective = Objective::LowestF3;  // figures only
  j.evaluation = Evaluate(j.design, c.settings, goal, results);
  return j;
}

// Each value the search left on a bound of its range, which may have held it back.
void NoteBounds(const SearchCommand& c, const Design& d, const std::string& under) {
  // The text in under leads each note: it is empty for a single search and names the cap for a
  // front, where the same variable may reach its bound several times.
  for (const BoundReached& b : BoundsReached(d, c.settings, c.search.vary)) {
    std::cerr << "ducton-batch: " << under << RowOf(b.variable).name << ' '
              << ShowWithUnit(Units{}, b.variable, b.value) << " is at its "
              << (b.upper ? "upper" : "lower") << " bound: widen the range to search further\n";
  }
}

// An unsolved design gets a row of empty fields, so the row still has as many columns as the
// header.
std::string FiguresRow(const Evaluation& e) {
  std::string row;
  if (e.solved) {
    AppendFiguresFields(row, e.figures);
  } else {
    AppendEmptyFiguresFields(row);
  }
  return row + '\n';
}

// The result stays the same on fewer threads; the refusal is told.
void TellThreadError(const SearchResult& r) {
  if (r.threadError.empty()) return;
  std::cerr << "ducton-batch: a search thread could not start (" << r.threadError
            << "): the search ran on fewer threads, with the same result\n";
}

std::string CheckCommand(const SearchCommand& c) {
  if (c.search.vary.empty()) return "a search needs --vary NAME=LO:HI,...";
  // The first fault found is the one told; the check for steps runs only on ranges that have
  // passed CheckRanges.
  std::string fault = CheckRanges(c.design, c.search.vary);
  if (fault.empty()) fault = RangeWithoutSteps(c.search.vary);
  if (!fault.empty()) return fault;
  if (!c.search.frontCapsL.empty() && c.saveJob) {
    return "--save-job takes one design, and --front finds one for each cap";
  }
  return {};
}

CommandOutcome RunFrontCommand(const SearchCommand& c, const SearchSettings& s) {
  const std::vector<double>& caps = c.search.frontCapsL;
  const std::vector<SearchResult> results = RunFront(c.design, c.settings, s, caps);
  // One refusal is reported for the whole front, the first found, so the same message does not
  // appear once for each cap.
  const auto refused = std::find_if(results.begin(), results.end(),
                                    [](const SearchResult& r) { return !r.threadError.empty(); });
  if (refused != results.end()) TellThreadError(*refused);
  std::string text = "max_volume_l," + FiguresCsvHeader() + '\n';
  std::string missed;
  // results[i] is the search made under caps[i], so one index serves both lists.
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Judged j = JudgeSaved(c, s.goal, results[i].best, caps[i]);
    const std::string cap = ShortestText(caps[i]);
    NoteBounds(c, j.design, "under the cap of " + cap + " litres, ");
    text += cap + ',' + FiguresRow(j.evaluation);
    // Collects the caps without a feasible design: after misses at 50 and 80 it holds "50, 80".
    if (!j.evaluation.Feasible()) missed += (missed.empty() ? "" : ", ") + cap;
  }
  // The file is written even when some caps were missed, since their rows are the nearest misses.
  // A failed write is returned ahead of the missed caps.
  if (c.figures) {
    const std::string fault = WriteOutputs({{*c.figures, text, "figures file"}});
    if (!fault.empty()) return {kInputOutputFailure, fault};
  }
  if (missed.empty()) return {};
  return {kNoDesignMeetsTheLimits, "no design meets every limit under the cap(s) " + missed +
                                       " litres: their rows are the nearest misses"};
}

}  // namespace

// Runs in a fixed order: check the command, search, judge the design as saved, write the outputs,
// and only then report whether the limits were met. A run that finds no feasible design therefore
// still leaves its files.
CommandOutcome RunOptimizeCommand(const SearchCommand& c) {
  const std::string fault = CheckCommand(c);
  if (!fault.empty()) return {kBadInput, fault};
  const SearchSettings s = Settings(c, Goal(c));
  // This is a notice only: the search goes on without that limit.
  if (c.search.maxExitVelocityMs > 0.0 && !ExitVelocityLimitApplies(s.goal, c.design)) {
    std::cerr << "ducton-batch: the exit velocity limit does not apply: no Max SPL: "
              << NoMaxSplReason(c.design) << '\n';
  }
  if (!c.search.frontCapsL.empty()) return RunFrontCommand(c, s);
  const SearchResult result = RunSearch(c.design, c.settings, s);
  TellThreadError(result);
  const Judged best = JudgeSaved(c, s.goal, result.best);
  NoteBounds(c, best.design, "");
  // Taken from the design as the job file keeps it, so a design that met a limit narrowly in the
  // search can count as a miss after rounding.
  const bool feasible = best.evaluation.Feasible();
  // The outputs are gathered first and handed over in one call, so a job that cannot be saved
  // stops the command before the figures file is touched.
  std::vector<BatchOutput> outputs;
  if (c.saveJob) {
    if (const std::string fault = JobUnwritable(best.design); !fault.empty())
      return {kBadInput, "the best design cannot be saved as a job: " + fault};
    JobDescription job = c.job;
    // job is a copy, so the mark goes into the saved file and leaves the caller's description
    // alone.
    if (!feasible) job.lines[1] = "Nearest miss: breaks a limit of the search";
    outputs.push_back({*c.saveJob, WriteJobText(best.design, job), "job file"});
  }
  if (c.figures) {
    outputs.push_back(
        {*c.figures, FiguresCsvHeader() + '\n' + FiguresRow(best.evaluation), "figures file"});
  }
  if (const std::string fault = WriteOutputs(outputs); !fault.empty()) {
    return {kInputOutputFailure, fault};
  }
  if (feasible) return {};
  const std::string none = "no design meets every limit";
  if (c.saveJob) {
    return {kNoDesignMeetsTheLimits,
            none + ": the nearest miss is saved in '" + *c.saveJob + "', marked \"Nearest miss\""};
  }
  return {kNoDesignMeetsTheLimits, none + ": the figures row is the nearest miss"};
}

}  // namespace ducton
