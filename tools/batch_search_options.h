#pragma once
// The command line of the search, the front and the parameter studies.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "search/optimizer.h"
#include "search/search_defaults.h"
#include "search/study.h"

namespace ducton {

struct SearchOptions {
  std::optional<Objective> optimize;
  std::vector<VariableRange> vary;
  bool varyGiven = false;
  std::optional<double> maxVolumeL, targetF3Hz;
  double maxPeakDb = kDefaultMaxPeakDb, maxDipDb = kDefaultMaxDipDb;
  double maxExitVelocityMs = kDefaultMaxExitVelocity;  // 0: none
  unsigned seed = 1;
  long budget = kDefaultBudget;
  bool progress = false;
  std::vector<double> frontCapsL;
  int threads = 0;  // 0: every core; a search's result does not depend on it
  StudyShard shard;
  bool Any() const { return optimize || varyGiven || !frontCapsL.empty(); }
};

// One option of the search: its long name (without the dashes), its value (nullptr: none),
// its help line and how its value goes into SearchOptions (the returned text says what is
// wrong with the value). ducton-batch's option table takes them in as one section.
struct SearchOptionEntry {
  const char* name;
  const char* valueName;
  std::string help;
  std::function<std::string(SearchOptions&, const std::string&)> set;
};

const std::vector<SearchOptionEntry>& SearchOptionEntries();
extern const char* const kSearchHeading;
extern const char* const kSearchExitStatus;

}  // namespace ducton
