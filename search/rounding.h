#pragma once
// The search's answer as the windows show it: every varied value on the steps the explorer and
// the Optimize tab show (chamber 0.01 l, lengths 1 mm, areas 0.1 sq cm, density 0.01 g/l),
// within its range, so that the design a user reads is the design that was judged.

#include <string>
#include <vector>

#include "engine/design.h"
#include "search/optimizer.h"
#include "search/search_space.h"

namespace ducton {

// The found design moved onto the display's steps: the nearest such design when it keeps every
// limit by the margins of search_defaults.h; where rounding broke one, the nearest that keeps
// them all (the lower score among equally near ones); where none near does, the nearest miss.
// The evaluation is of the design returned, against the limits less the margins; `evaluated`
// stays the search's count.
SearchResult OnDisplaySteps(const SearchResult& found, const SimSettings& settings,
                            const SearchSettings& search);

// A search's range that holds no value on the display's steps (narrower than a step, between two)
// can give no answer a user reads as it was judged: why, or "" where every range holds one.
std::string RangeWithoutSteps(const std::vector<VariableRange>& vary);

struct BoundReached {
  PipeVariable variable;
  bool upper;
  double value;  // the design's, metric
};
// The varied values within half a display step of a bound a user could widen: not the least
// its bounds rule allows, and not a range of one value. The taper is not reported.
std::vector<BoundReached> BoundsReached(const Design& d, const SimSettings& settings,
                                        const std::vector<VariableRange>& vary);

}  // namespace ducton
