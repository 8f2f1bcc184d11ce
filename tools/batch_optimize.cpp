// --optimize and --front: the search, its progress, and the best design as a job and a row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "search/figures_csv.h"
#include "search/optimizer.h"
#include "tools/batch_outputs.h"
#include "tools/batch_search.h"

namespace ducton {
namespace {

SearchGoal Goal(const SearchCommand& c) {
  const SearchOptions& o = c.search;
  SearchGoal g;
  g.objective = o.optimize.value_or(Objective::LowestF3);
  if (o.maxVolume) g.maxVolume = *o.maxVolume;
  g.maxPeak = o.maxPeak;
  g.maxDip = o.maxDip;
  g.maxExitVelocity = o.maxExitVelocity;
  g.band = c.band;
  if (o.targetF3) g.targetF3 = *o.targetF3;
  return g;
}

// The search aims a hair inside every limit, so that the saved design, whose values the job
// file rounds to 9 digits, still meets them.
double CapInside(double cap) { return cap * (1.0 - 1e-7); }

SearchGoal Inside(SearchGoal g) {
  g.maxVolume = CapInside(g.maxVolume);
  g.maxPeak -= 1e-6;
  g.maxDip -= 1e-6;
  g.maxExitVelocity = CapInside(g.maxExitVelocity);
  return g;
}

SearchSettings Settings(const SearchCommand& c) {
  const SearchOptions& o = c.search;
  SearchSettings s;
  s.vary = o.vary;
  s.goal = Inside(Goal(c));
  s.seed = o.seed;
  s.budget = o.budget;
  s.threads = o.threads;
  if (o.progress) {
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
      std::cerr << "ducton-batch: " << line << '\n';
    };
  }
  return s;
}

// The design as its job file keeps it (9 significant digits), so that the row describes the
// saved design exactly.
Design AsSaved(const Design& d, const JobDescription& job) {
  Design saved = StartupDesign();
  JobDescription read;
  ReadJobText(WriteJobText(d, job), saved, read);
  return saved;
}

struct Judged {
  Design design;
  Evaluation evaluation;
};

// Judged against the limits as the user gave them.
Judged JudgeSaved(const SearchCommand& c, const Design& best, std::optional<double> cap = {}) {
  Judged j{AsSaved(best, c.job), {}};
  SweepResults results;
  SearchGoal goal = Goal(c);
  if (cap) goal.maxVolume = *cap;
  if (goal.objective == Objective::Flattest) goal.objective = Objective::LowestF3;  // figures only
  j.evaluation = Evaluate(j.design, c.settings, goal, results);
  return j;
}

std::string Row(const Evaluation& e) {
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
  const std::string fault = CheckRanges(c.design, c.search.vary);
  if (!fault.empty()) return fault;
  if (!c.search.front.empty() && c.saveJob) {
    return "--save-job takes one design, and --front finds one for each cap";
  }
  return {};
}

CommandOutcome RunFrontCommand(const SearchCommand& c, const SearchSettings& s) {
  std::vector<double> caps = c.search.front;
  for (double& cap : caps) cap = CapInside(cap);
  const std::vector<SearchResult> results = RunFront(c.design, c.settings, s, caps);
  const auto refused = std::find_if(results.begin(), results.end(),
                                    [](const SearchResult& r) { return !r.threadError.empty(); });
  if (refused != results.end()) TellThreadError(*refused);
  std::string text = std::string("max_volume_l,") + kFiguresCsvHeader + '\n';
  std::string missed;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Judged j = JudgeSaved(c, results[i].best, c.search.front[i]);
    AppendShortestNumber(text, c.search.front[i]);
    text += ',' + Row(j.evaluation);
    if (!j.evaluation.Feasible()) {
      missed += missed.empty() ? "" : ", ";
      AppendShortestNumber(missed, c.search.front[i]);
    }
  }
  if (c.figures) {
    const std::string fault = WriteOutputs({{*c.figures, text, "figures file"}});
    if (!fault.empty()) return {kInputOutputFailure, fault};
  }
  if (missed.empty()) return {};
  return {kNoDesignMeetsTheLimits, "no design meets every limit under the cap(s) " + missed +
                                       " litres: their rows are the nearest misses"};
}

}  // namespace

CommandOutcome RunOptimizeCommand(const SearchCommand& c) {
  const std::string fault = CheckCommand(c);
  if (!fault.empty()) return {kBadInput, fault};
  const SearchSettings s = Settings(c);
  if (c.search.maxExitVelocity > 0.0 && !ExitVelocityLimitApplies(s.goal, c.design)) {
    std::cerr << "ducton-batch: the exit velocity limit does not apply: no Max SPL: "
              << NoMaxSplReason(c.design) << '\n';
  }
  if (!c.search.front.empty()) return RunFrontCommand(c, s);
  const SearchResult result = RunSearch(c.design, c.settings, s);
  TellThreadError(result);
  const Judged best = JudgeSaved(c, result.best);
  const bool feasible = best.evaluation.Feasible();
  std::vector<BatchOutput> outputs;
  if (c.saveJob) {
    JobDescription job = c.job;
    if (!feasible) job.lines[1] = "Nearest miss: breaks a limit of the search";
    outputs.push_back({*c.saveJob, WriteJobText(best.design, job), "job file"});
  }
  if (c.figures) {
    outputs.push_back(
        {*c.figures, std::string(kFiguresCsvHeader) + '\n' + Row(best.evaluation), "figures file"});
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
