// The default search on every test problem: the worst of ten seeds lies within 0.5 % of the best
// F3 known. A few minutes of one core; the sanitizer build leaves it out (see CMakeLists.txt).

#include <gtest/gtest.h>

#include <algorithm>

#include "search/optimizer.h"
#include "tests/search/search_problems.h"

namespace ducton {
namespace {

TEST(SearchSeeds, TheWorstOfTenSeedsIsWithinHalfAPercentOfTheBestKnown) {
  for (const SearchProblem& p : SearchProblems()) {
    SCOPED_TRACE(p.name);
    SearchSettings s = SettingsFor(p, kDefaultBudget);
    double worst = 0.0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
      s.seed = seed;
      const SearchResult r = RunSearch(p.start, SimSettings{}, s);
      ASSERT_TRUE(r.Feasible()) << seed;
      worst = std::max(worst, r.evaluation.figures.f3.hz);
    }
    EXPECT_LE(worst, p.bestF3 * 1.005);
  }
}

}  // namespace
}  // namespace ducton
