#pragma once
// One start of a search: one taper kind, its own seed and budget. Rounds of NLopt's CRS2 global
// stage and BOBYQA polishing, the first from the start's own random point of the box (or a warm
// start's design), each later one from the best so far, each with a new random population,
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
  const Design* base = nullptr;  // the values it does not vary
  bool fromBase = false;         // begins at base's varied values, not at a random point
  bool judgesBase = false;       // judges base first, as one more candidate
};

// `search` has its target F3 set already. Counts and offers its better designs to `monitor`.
SearchResult RunStart(const SimSettings& settings, const SearchSettings& search,
                      const StartPlan& plan, SearchMonitor& monitor);

}  // namespace ducton
