#pragma once
// One start of a search: one taper kind, its own seed and budget. Rounds of NLopt's CRS2 global
// stage and BOBYQA polishing, each round from the best so far with a new random population,
// until the budget is spent or a round finds nothing better.

#include <cstdint>

#include "engine/design.h"
#include "engine/sweep.h"
#include "search/optimizer.h"
#include "search/search_monitor.h"

namespace ducton {

struct StartPlan {
  unsigned long seed = 0;
  long budget = 0;
  std::int32_t taper = Linear;   // the kind this start keeps
  const Design* from = nullptr;  // where it begins
};

// `search` has its target F3 set already. Counts and offers its better designs to `monitor`.
SearchResult RunStart(const SimSettings& settings, const SearchSettings& search,
                      const StartPlan& plan, SearchMonitor& monitor);

}  // namespace ducton
