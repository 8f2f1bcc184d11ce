// The search over ranges as ducton-batch's --vary gives them, with a tiny budget: ranges the
// rules refuse say why; over any others the search returns a design within every bound, with
// finite values and a score that is a number.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "search/optimizer.h"
#include "search/rounding.h"
#include "search/search_space.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;
using namespace ducton::fuzz;

namespace {

constexpr long kBudget = 24;

// The first byte picks the objective and the stuffing; the rest is the --vary text.
struct Input {
  Objective objective;
  std::int32_t stuffing;
  std::string ranges;
};

Input Read(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t first = size > 0 ? data[0] : 0;
  return {first & 1 ? Objective::Flattest : Objective::LowestF3,
          (first >> 1) % 2 ? Unlisted : Fiberglass, Bytes(data + (size > 0), size - (size > 0))};
}

// The searchable values all live in the design.
bool WithinBounds(const Design& d, const VariableRange& r) {
  const double v = VariableValue(d, SimSettings{}, r.variable);
  if (r.variable == PipeVariable::Taper) {
    return std::lround(r.lo) <= v && v <= std::lround(r.hi);  // kinds, rounded
  }
  return r.lo <= v && v <= r.hi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256) return 0;
  const Input in = Read(data, size);
  SearchSettings search;
  if (!ParseRanges(in.ranges, search.vary).empty()) return 0;
  Design start = StartupDesign();
  start.StuffingKind = in.stuffing;
  ApplyStuffingPreset(start, in.stuffing);
  if (!CheckRanges(start, search.vary).empty() || !RangeWithoutSteps(search.vary).empty()) return 0;
  search.goal.objective = in.objective;
  search.budget = kBudget;

  const SearchResult result = RunSearch(start, SimSettings{}, search);
  const Design& best = result.best;
  FUZZ_REQUIRE(AllFinite(best.DriverData) && AllFinite(best.PipeData));
  FUZZ_REQUIRE(AllFinite(best.SectionAreas) && AllFinite(best.SectionDamping));
  for (const VariableRange& r : search.vary) FUZZ_REQUIRE(WithinBounds(best, r));
  FUZZ_REQUIRE(!std::isnan(result.evaluation.score) && !std::isnan(result.evaluation.violation));
  return 0;
}
