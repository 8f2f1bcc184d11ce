#pragma once
// The command line of the search, the front and the parameter studies.

#include <optional>
#include <string>
#include <vector>

#include "search/optimizer.h"
#include "search/study.h"

namespace ducton {

struct SearchOptions {
  std::optional<Objective> optimize;
  std::vector<VariableRange> vary;
  bool varyGiven = false;
  std::optional<double> maxVolume, targetF3;
  double maxPeak = 1.0, maxDip = 3.0;
  unsigned seed = 1;
  long budget = 50000;
  bool progress = false;
  std::vector<double> front;  // volume caps, litres
  int threads = 0;            // 0: every core
  StudyShard shard;
  bool Any() const { return optimize || varyGiven || !front.empty(); }
};

// Takes args[i] when it is one of these options, with its value, and moves i past it. Returns
// false when args[i] is none of them; `error` names a bad value.
bool TakeSearchOption(const std::vector<std::string>& args, std::size_t& i, SearchOptions& o,
                      std::string& error);
std::string SearchUsage();

}  // namespace ducton
