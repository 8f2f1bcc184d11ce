/*
 * Tests that the designs RunSearch and RunFront return lie on the display's steps, inside their
 * ranges, and still keep the goal's limits there. The whole-search tests turn a Problem into
 * SearchSettings, run it, and simulate the returned design afresh instead of relying on its stored
 * evaluation. The later tests run no search: one hands a prepared result to OnDisplaySteps under a
 * cap that the nearest step breaks, and the others put small tables of ranges through
 * RangeWithoutSteps and BoundsReached. The tests share only a constant table, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "search/optimizer.h"
#include "search/rounding.h"
#include "tests/search/search_problems.h"

namespace ducton {
namespace {

Design SmallFullRange() { return WithDriver(kSmallFullRange); }

// Only the volume cap and the objective differ from problem to problem; the goal's other limits
// keep their defaults.
struct Problem {
  const char* name;
  Design start;
  const char* vary;
  double maxVolume;
  Objective objective;
};

SearchSettings Settings(const Problem& p) {
  SearchSettings s;
  // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so do not
  // compile in a function that returns one.
  EXPECT_EQ(ParseRanges(p.vary, s.vary), "") << p.name;
  s.goal.maxVolume = p.maxVolume;
  s.goal.objective = p.objective;
  s.budget = 1500;
  return s;
}

// Works on a copy, so the sweep leaves the caller's design as the search returned it.
DesignFigures Figures(Design d) {
  SweepResults r;
  EXPECT_TRUE(Recompute(d, SimSettings{}, r).ok);
  return ComputeDesignFigures(d, SimSettings{}, r);
}

// Every varied value sits on the display's steps, inside its range.
void ExpectOnSteps(const Design& d, const std::vector<VariableRange>& vary, const char* name) {
  for (const VariableRange& r : vary) {
    const double v = VariableValue(d, SimSettings{}, r.variable);
    // Rounding a value already on a step must give the same double back, so the comparison is
    // exact and has no tolerance.
    EXPECT_EQ(v, ShownValue(r.variable, v)) << name << ": " << RowOf(r.variable).name;
    EXPECT_GE(v, r.lo) << name << ": " << RowOf(r.variable).name;
    EXPECT_LE(v, r.hi) << name << ": " << RowOf(r.variable).name;
  }
}

// Stricter than the goal itself: the volume must stay under its cap by a relative margin, the peak
// and the dip by a fixed number of dB. A design that only just meets a limit fails here.
void ExpectKeepsTheLimits(const Design& d, const SearchGoal& g, const char* name) {
  const DesignFigures f = Figures(d);
  EXPECT_TRUE(f.f3.in_range) << name;
  EXPECT_LE(f.volume_l, g.maxVolume * (1 - kVolumeMargin)) << name;
  EXPECT_LE(f.peak_db, g.maxPeak - kLevelMarginDb) << name;
  EXPECT_LE(f.dip_db, g.maxDip - kLevelMarginDb) << name;
}

const std::vector<Problem>& Problems() {
  static const std::vector<Problem> problems = {
      {"10 inch woofer, four values", StartupDesign(),
       "length=0.8:3.5,throat=100:800,exit=50:800,density=4:16,taper=0:2", 40, Objective::LowestF3},
      {"10 inch woofer, every value", StartupDesign(),
       "chamber=0:20,length=0.8:3.5,stub=0:1,throat=100:800,exit=30:800,density=4:16", 50,
       Objective::LowestF3},
      {"small full-range, tight box", SmallFullRange(), "length=0.5:2.5,throat=20:200,exit=10:200",
       8, Objective::LowestF3},
      {"flattest", StartupDesign(), "length=0.8:3.5,throat=100:800,exit=50:800", 40,
       Objective::Flattest},
  };
  return problems;
}

TEST(Rounding, EverySearchResultIsOnTheDisplaysStepsAndKeepsItsLimits) {
  for (const Problem& p : Problems()) {
    const SearchSettings s = Settings(p);
    const SearchResult r = RunSearch(p.start, SimSettings{}, s);
    ASSERT_TRUE(r.Feasible()) << p.name;
    ExpectOnSteps(r.best, s.vary, p.name);
    ExpectKeepsTheLimits(r.best, s.goal, p.name);
    // Exact equality holds only if the stored figures were computed from the rounded design; those
    // of the design before rounding would differ slightly.
    EXPECT_EQ(r.evaluation.figures.f3.hz, Figures(r.best).f3.hz) << p.name;  // as it reports
  }
}

TEST(Rounding, EveryPointOfTheFrontIsOnTheSteps) {
  const Problem& p = Problems()[0];
  const SearchSettings s = Settings(p);
  const std::vector<double> caps = {20, 30, 40};
  const std::vector<SearchResult> front = RunFront(p.start, SimSettings{}, s, caps);
  for (std::size_t i = 0; i < caps.size(); ++i) {
    ASSERT_TRUE(front[i].Feasible()) << caps[i];
    ExpectOnSteps(front[i].best, s.vary, p.name);
    // The settings still carry the problem's own cap of 40, under which a 35 l design would pass
    // for the 20 l point, so each point is held to its own cap.
    SearchGoal g = s.goal;
    g.maxVolume = caps[i];
    ExpectKeepsTheLimits(front[i].best, g, p.name);
  }
}

// A length a hair under the cap's rounds up past it: the next step down keeps the cap.
TEST(Rounding, ALimitRoundingBreaksMovesToTheNearestStepThatKeepsIt) {
  SearchSettings s;
  ASSERT_EQ(ParseRanges("length=1:3,throat=100:800", s.vary), "");
  s.goal.maxPeak = s.goal.maxDip = 20;  // the volume alone limits
  SearchResult found;
  found.best = StartupDesign();
  SimSettings unused;
  SetVariable(found.best, unused, PipeVariable::Throat, 360.04);
  SetVariable(found.best, unused, PipeVariable::Length, 1.6496);
  // Taken from the computed volume, so both values must be set first. Going from 1.6496 to 1.650
  // lengthens the line by 0.024 %, while 360.04 to 360.0 narrows it by at most 0.011 %, so the
  // nearest steps together exceed a cap only a billionth above.
  s.goal.maxVolume = found.best.PipeData[VolumeSlot] * (1 + 1e-9);
  SweepResults results;
  found.evaluation = Evaluate(found.best, SimSettings{}, s.goal, results);
  ASSERT_TRUE(found.Feasible());
  // An arbitrary count, to show that the rounding hands it on unchanged.
  found.evaluated = 123;

  const SearchResult r = OnDisplaySteps(found, SimSettings{}, s);
  EXPECT_TRUE(r.Feasible());
  EXPECT_EQ(r.best.PipeData[LengthSlot], 1.649);  // 1.650 would break the cap
  EXPECT_EQ(r.best.PipeData[ThroatSlot], 360.0);
  EXPECT_EQ(r.evaluated, 123);

  s.goal.maxVolume *= 2;  // nothing broken: the nearest steps
  // The stored evaluation was judged against the old cap, so it is made again before rounding
  // under the new one.
  found.evaluation = Evaluate(found.best, SimSettings{}, s.goal, results);
  EXPECT_EQ(OnDisplaySteps(found, SimSettings{}, s).best.PipeData[LengthSlot], 1.65);
}

// A range with no display step inside could only give an answer off its bounds or off the steps.
TEST(Rounding, ARangeWithoutAStepIsRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"length=0.0303:0.0303", true},   // one value between two steps
      {"length=1.0301:1.0309", true},   // narrower than a step
      {"length=1.0301:1.0311", false},  // 1.031 inside
      {"length=2:2", false},            // one value on a step
      {"throat=50.01:50.09", true},
      {"density=4.001:4.009", true},
      {"chamber=0:0", false},
      {"taper=0:2", false},
      {"length=1:3,exit=50.01:50.09", true},
  };
  for (const auto& [text, refused] : cases) {
    std::vector<VariableRange> vary;
    ASSERT_EQ(ParseRanges(text, vary), "") << text;
    // An empty string means that each range holds a step. In the last case the sound length comes
    // first, so a check of the first range alone would miss the exit.
    EXPECT_EQ(!RangeWithoutSteps(vary).empty(), refused) << text;
  }
}

// A bound counts as reached when the value rounds to it: 3.4996 shows as 3.500, 3.499 does not. It
// is left out where widening is no option, as at a chamber of 0 or a density of 4, the least the
// parser accepts, or for the taper, whose range already spans the kinds allowed. A range of one
// value is left out too.
TEST(Rounding, ValuesOnABoundAUserCanWidenAreReported) {
  struct Case {
    const char* what;
    const char* vary;
    PipeVariable variable;
    double value;
    std::vector<std::pair<PipeVariable, bool>> reached;  // variable, upper
  };
  const Case cases[] = {
      {"at the top", "length=1:3.5", PipeVariable::Length, 3.5, {{PipeVariable::Length, true}}},
      {"under half a step under it",
       "length=1:3.5",
       PipeVariable::Length,
       3.4996,
       {{PipeVariable::Length, true}}},
      {"a step under it", "length=1:3.5", PipeVariable::Length, 3.499, {}},
      {"at the bottom",
       "throat=50:800",
       PipeVariable::Throat,
       50.0,
       {{PipeVariable::Throat, false}}},
      {"at the least there is", "chamber=0:20", PipeVariable::Chamber, 0.0, {}},
      {"the least density", "density=4:16", PipeVariable::Density, 4.0, {}},
      {"a range of one value", "length=2:2", PipeVariable::Length, 2.0, {}},
      {"the taper", "taper=0:2", PipeVariable::Taper, 2.0, {}},
  };
  for (const Case& c : cases) {
    std::vector<VariableRange> vary;
    ASSERT_EQ(ParseRanges(c.vary, vary), "") << c.what;
    Design d = StartupDesign();
    SimSettings s;
    SetVariable(d, s, c.variable, c.value);
    std::vector<std::pair<PipeVariable, bool>> reached;
    for (const BoundReached& b : BoundsReached(d, s, vary)) {
      reached.push_back({b.variable, b.upper});
      // The value comes back as the design holds it, 3.4996 and not the bound's 3.5.
      EXPECT_EQ(b.value, c.value) << c.what;
    }
    // Comparing whole lists also catches a bound reported where none is expected, which the loop's
    // own check would let through.
    EXPECT_EQ(reached, c.reached) << c.what;
  }
}

}  // namespace
}  // namespace ducton
