#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/design_figures.h"
#include "engine/drivers.h"
#include "engine/end_port.h"
#include "engine/sweep.h"
#include "search/optimizer.h"
#include "tests/search/search_problems.h"

namespace ducton {
namespace {

const TestDriver kDrivers[] = {kSmallFullRange, kWoofer10, kWoofer15};

SearchSettings Small(double maxVolume, long budget) {
  SearchSettings s;
  ParseRanges(kWideRanges, s.vary);
  s.goal.maxVolume = maxVolume;
  s.budget = budget;
  return s;
}

struct Judged {
  bool solved;
  DesignFigures figures;
};

Judged JudgeAfresh(Design d, ReferenceBand band = {}) {
  SweepResults r;
  const bool solved = Recompute(d, SimSettings{}, r).ok;
  return {solved, solved ? ComputeDesignFigures(d, SimSettings{}, r, band) : DesignFigures{}};
}

void ExpectMeetsLimits(const Design& d, const SearchGoal& g) {
  const Judged j = JudgeAfresh(d, g.band);
  ASSERT_TRUE(j.solved);
  EXPECT_TRUE(j.figures.f3.in_range);
  EXPECT_LE(j.figures.volume_l, g.maxVolume);
  EXPECT_LE(j.figures.peak_db, g.maxPeak);
  EXPECT_LE(j.figures.dip_db, g.maxDip);
  if (g.maxExitVelocity > 0) {
    EXPECT_LE(j.figures.exit_velocity_max_ms, g.maxExitVelocity);
  }
}

// The same number of designs drawn at random in the same box, taper included.
double RandomSearchF3(const Design& start, const SearchSettings& s, unsigned seed) {
  std::mt19937 gen(seed);
  double best = INFINITY;
  SweepResults r;
  for (long n = 0; n < s.budget; ++n) {
    Design d = start;
    SimSettings settings;
    for (const VariableRange& v : s.vary) {
      SetVariable(d, settings, v.variable, std::uniform_real_distribution<double>(v.lo, v.hi)(gen));
    }
    const Evaluation e = Evaluate(d, SimSettings{}, s.goal, r);
    if (e.Feasible()) best = std::min(best, e.figures.f3.hz);
  }
  return best;
}

TEST(Search, MeetsItsLimitsAndBeatsTheStartAndARandomSearch) {
  for (const TestDriver& driver : kDrivers) {
    SCOPED_TRACE(driver.name);
    const Design start = WithDriver(driver);
    const SearchSettings s = Small(50, 3000);
    const SearchResult result = RunSearch(start, SimSettings{}, s);
    ASSERT_TRUE(result.Feasible());
    EXPECT_LE(result.evaluated, s.budget);
    ExpectMeetsLimits(result.best, s.goal);
    const double f3 = JudgeAfresh(result.best).figures.f3.hz;
    EXPECT_EQ(f3, result.evaluation.figures.f3.hz);  // it reports what it found
    SweepResults r;
    Design startCopy = start;
    const Evaluation atStart = Evaluate(startCopy, SimSettings{}, s.goal, r);
    // the start lines break the peak limit with these drivers; the woofers' go less deep too,
    // while the small driver's peak past the band lets its start reach lower than any line
    // that keeps the limits
    EXPECT_FALSE(atStart.Feasible());
    if (std::string(driver.name) != kSmallFullRange.name) {
      EXPECT_LT(f3, atStart.figures.f3.hz);
    }
    EXPECT_LE(f3, RandomSearchF3(start, s, 7));
  }
}

TEST(Search, FlattestMeetsItsLimitsAndIsFlatterThanTheStart) {
  const Design start = StartupDesign();
  SearchSettings s = Small(40, 2000);
  s.goal.objective = Objective::Flattest;
  s.goal.targetF3 = 50;
  const SearchResult result = RunSearch(start, SimSettings{}, s);
  ASSERT_TRUE(result.Feasible());
  ExpectMeetsLimits(result.best, s.goal);
  Design d = result.best;
  SweepResults r;
  ASSERT_TRUE(Recompute(d, SimSettings{}, r).ok);
  const DesignFigures f = ComputeDesignFigures(d, SimSettings{}, r);
  EXPECT_DOUBLE_EQ(result.evaluation.flatness,
                   FlatnessRms(d, SimSettings{}, r, 50, 300, f.lref_db));
  Design s0 = start;
  ASSERT_TRUE(Recompute(s0, SimSettings{}, r).ok);
  const double startRms = FlatnessRms(s0, SimSettings{}, r, 50, 300,
                                      ComputeDesignFigures(s0, SimSettings{}, r).lref_db);
  EXPECT_LT(result.evaluation.flatness, startRms);
}

// The flatness counts the points from its lower to its upper frequency, both included.
TEST(Search, FlatnessCountsBothEndsOfItsRange) {
  Design d = StartupDesign();
  const SimSettings s;
  SweepResults r;
  ASSERT_TRUE(Recompute(d, s, r).ok);
  const double lref = 80.0;
  const auto off = [&](int k) { return ResponseLevelDb(d, s, r, k) - lref; };
  const int k = 60;
  EXPECT_NEAR(FlatnessRms(d, s, r, SweepHz(20, k), SweepHz(20, k), lref), std::fabs(off(k)), 1e-12);
  EXPECT_NEAR(FlatnessRms(d, s, r, SweepHz(20, k), SweepHz(20, k + 1), lref),
              std::sqrt((off(k) * off(k) + off(k + 1) * off(k + 1)) / 2), 1e-12);
  EXPECT_NEAR(FlatnessRms(d, s, r, SweepHz(20, 1), SweepHz(20, 1), lref), std::fabs(off(1)), 1e-12);
  EXPECT_TRUE(std::isnan(FlatnessRms(d, s, r, 5000, 6000, lref)));
}

TEST(Search, TheSameSeedGivesTheSameDesign) {
  const Design start = StartupDesign();
  SearchSettings s = Small(40, 1500);
  s.seed = 42;
  const SearchResult a = RunSearch(start, SimSettings{}, s);
  const SearchResult b = RunSearch(start, SimSettings{}, s);
  EXPECT_EQ(a.best.PipeData, b.best.PipeData);
  EXPECT_EQ(a.best.TaperKind, b.best.TaperKind);
  EXPECT_EQ(a.evaluated, b.evaluated);
}

// Each start begins at its own random point, so a start design that differs only in the values
// varied gives the same answer, be it on the bounds or in the poorer of two basins.
TEST(Search, WhereTheStartDesignLiesInTheBoxDoesNotChangeTheAnswer) {
  using V = PipeVariable;
  const Design start = WithDriver(kSmallFullRange);
  const SearchSettings s = Small(50, 6000);
  const SearchResult plain = RunSearch(start, SimSettings{}, s);
  ASSERT_TRUE(plain.Feasible());
  const std::vector<VariableSetting> moves[] = {
      {{V::Length, 0.8}, {V::Throat, 50}, {V::Exit, 30}, {V::Density, 4}},
      {{V::Length, 3.5}, {V::Throat, 800}, {V::Exit, 800}, {V::Density, 16}},
      {{V::Length, 0.97}, {V::Throat, 800}, {V::Exit, 130}, {V::Density, 16}},
      {{V::Taper, Exponential}, {V::Length, 2}, {V::Exit, 400}},
  };
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    SCOPED_TRACE(i);
    const SearchResult moved = RunSearch(WithValues(start, moves[i]), SimSettings{}, s);
    EXPECT_EQ(moved.best.PipeData, plain.best.PipeData);
    EXPECT_EQ(moved.best.TaperKind, plain.best.TaperKind);
  }
}

// The start design is judged too: a search with a start apiece for the three tapers and a
// design apiece still finds the good design it was given.
TEST(Search, TheStartDesignIsOneMoreCandidate) {
  const SearchResult good = RunSearch(StartupDesign(), SimSettings{}, Small(50, 6000));
  ASSERT_TRUE(good.Feasible());
  const SearchResult again = RunSearch(good.best, SimSettings{}, Small(50, 3));
  ASSERT_TRUE(again.Feasible());
  EXPECT_EQ(again.best.PipeData, good.best.PipeData);
}

TEST(Search, NoFeasibleDesignGivesTheNearestMiss) {
  SearchSettings s = Small(0.5, 500);  // no line of these ranges fits in half a litre
  const SearchResult result = RunSearch(StartupDesign(), SimSettings{}, s);
  EXPECT_FALSE(result.Feasible());
  EXPECT_GT(result.evaluation.violation, 0.0);
  EXPECT_TRUE(result.evaluation.solved);
  // the smallest box of the ranges is the nearest to the cap
  EXPECT_LT(result.best.PipeData[12], 5.0);
}

TEST(Search, CancelStopsSoon) {
  std::atomic<bool> cancel{true};
  SearchSettings s = Small(40, 100000);
  s.cancel = &cancel;
  const SearchResult result = RunSearch(StartupDesign(), SimSettings{}, s);
  EXPECT_LT(result.evaluated, 100);
}

// Three starts (one per taper) on three threads report through one channel, in order.
TEST(Search, ProgressIsReportedInOrderAndAtTheEnd) {
  SearchSettings s = Small(40, 3000);
  s.threads = 3;
  s.progressSeconds = 0.0;
  std::vector<SearchProgress> reports;
  s.progress = [&](const SearchProgress& p) { reports.push_back(p); };
  const SearchResult result = RunSearch(StartupDesign(), SimSettings{}, s);
  ASSERT_GT(reports.size(), 10u);
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].evaluated, reports[i - 1].evaluated);
  }
  EXPECT_EQ(reports.back().evaluated, result.evaluated);
  EXPECT_EQ(reports.back().feasible, result.Feasible());
  EXPECT_EQ(reports.back().best, result.evaluation.score);
}

// Every problem of the table on a small budget: the limits hold, and where the taper varies the
// three starts (one per taper) give the same design on one thread as on three.
TEST(Search, TheSameDesignOnAnyNumberOfThreads) {
  for (const SearchProblem& p : SearchProblems()) {
    SCOPED_TRACE(p.name);
    SearchSettings s = SettingsFor(p, 3000);
    s.threads = 1;
    const SearchResult one = RunSearch(p.start, SimSettings{}, s);
    ASSERT_TRUE(one.Feasible());
    ExpectMeetsLimits(one.best, s.goal);
    EXPECT_LE(one.evaluated, s.budget);
    if (std::string(p.vary).find("taper") == std::string::npos) continue;
    s.threads = 3;
    const SearchResult three = RunSearch(p.start, SimSettings{}, s);
    EXPECT_EQ(one.best.PipeData, three.best.PipeData);
    EXPECT_EQ(one.best.TaperKind, three.best.TaperKind);
    EXPECT_EQ(one.evaluated, three.evaluated);
  }
}

// Without its limit each problem's best breaks it: the empty line's exit blows far past 17 m/s,
// the small driver's line parks a peak just past the band. With the limit the search keeps it.
TEST(Search, TheExitVelocityAndPeakTopLimitsBind) {
  struct Case {
    const char* problem;
    void (*lift)(SearchGoal&);               // the limit taken away
    double (*figure)(const DesignFigures&);  // judged with the default band
    double limit;
  };
  const Case cases[] = {
      {"empty line, exit velocity limited", [](SearchGoal& g) { g.maxExitVelocity = 0; },
       [](const DesignFigures& f) { return f.exit_velocity_max_ms; }, 17.0},
      {kSmallFullRange.name, [](SearchGoal& g) { g.band.peak_top = g.band.hi; },
       [](const DesignFigures& f) { return f.peak_db; }, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const std::vector<SearchProblem> problems = SearchProblems();
    const SearchProblem& p = *std::find_if(problems.begin(), problems.end(), [&](const auto& q) {
      return std::string(q.name) == c.problem;
    });
    SearchSettings s = SettingsFor(p, 6000);
    const SearchResult kept = RunSearch(p.start, SimSettings{}, s);
    ASSERT_TRUE(kept.Feasible());
    EXPECT_LE(c.figure(JudgeAfresh(kept.best).figures), c.limit);
    c.lift(s.goal);
    const SearchResult lifted = RunSearch(p.start, SimSettings{}, s);
    ASSERT_TRUE(lifted.Feasible());
    EXPECT_GT(c.figure(JudgeAfresh(lifted.best).figures), c.limit);
  }
}

// A mass-loaded line without stuffing for two woofers, whose port may be small: the exit
// velocity limit holds the port's air, which without it blows past the limit.
TEST(Search, TheExitVelocityLimitHoldsTheEndPortsAir) {
  Design start = Emptied(StartupDesign());
  start.PipeData[PortAreaSlot] = 40;
  start.PipeData[PortLengthSlot] = 0.1;
  start.DriverData[DriverCountSlot] = 2;
  SearchSettings s;
  ParseRanges("length=0.5:3,throat=50:600,exit=20:600,port_area=2:50,port_length=0:0.5", s.vary);
  s.goal.maxVolume = 50;
  s.budget = 6000;
  const SearchResult kept = RunSearch(start, SimSettings{}, s);
  ASSERT_TRUE(kept.Feasible());
  EXPECT_TRUE(HasPort(kept.best));
  EXPECT_EQ(DriverCount(kept.best), 2);
  ExpectMeetsLimits(kept.best, s.goal);
  s.goal.maxExitVelocity = 0;
  const SearchResult lifted = RunSearch(start, SimSettings{}, s);
  ASSERT_TRUE(lifted.Feasible());
  EXPECT_GT(JudgeAfresh(lifted.best).figures.exit_velocity_max_ms, kDefaultMaxExitVelocity);
}

TEST(Search, TheFrontIsMonotonic) {
  const std::vector<double> caps = {60, 15, 30, 45};
  const std::vector<SearchResult> front =
      RunFront(WithDriver(kDrivers[2]), SimSettings{}, Small(0, 1500), caps);
  ASSERT_EQ(front.size(), caps.size());
  for (std::size_t i = 0; i < caps.size(); ++i) {
    ASSERT_TRUE(front[i].Feasible()) << caps[i];
    EXPECT_LE(front[i].best.PipeData[12], caps[i]);
    for (std::size_t j = 0; j < caps.size(); ++j) {
      if (caps[j] > caps[i]) {
        EXPECT_LE(front[j].evaluation.figures.f3.hz, front[i].evaluation.figures.f3.hz)
            << caps[j] << " vs " << caps[i];
      }
    }
  }
}

// A front's cap has the plain search's starts and one more from the smaller cap's best.
TEST(Search, EachFrontCapIsAtLeastASingleSearchAtThatCap) {
  struct Case {
    const char* name;
    Design start;
    std::vector<double> caps;
  };
  const Case cases[] = {
      {kWoofer10.name, WithDriver(kWoofer10), {20, 35, 50}},
      {kSmallFullRange.name, WithDriver(kSmallFullRange), {10, 25, 40}},
      {kWoofer15.name, WithDriver(kWoofer15), {30, 60, 90}},
      {"an odd start", OddStart(), {15, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchSettings s = Small(0, 6000);
    const std::vector<SearchResult> front = RunFront(c.start, SimSettings{}, s, c.caps);
    for (std::size_t i = 0; i < c.caps.size(); ++i) {
      SearchSettings single = s;
      single.goal.maxVolume = c.caps[i];
      const SearchResult alone = RunSearch(c.start, SimSettings{}, single);
      ASSERT_TRUE(alone.Feasible()) << c.caps[i];
      ASSERT_TRUE(front[i].Feasible()) << c.caps[i];
      EXPECT_LE(front[i].evaluation.figures.f3.hz, alone.evaluation.figures.f3.hz) << c.caps[i];
    }
  }
}

TEST(SearchSpace, RangesAreReadOrNamedAsFaults) {
  std::vector<VariableRange> r;
  EXPECT_EQ(ParseRanges("length=0.8:3.5,taper=0:2:3", r), "");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].variable, PipeVariable::Length);
  EXPECT_EQ(r[1].steps, 3);
  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"girth=1:2", "'girth' is not a pipe value that can vary"},
      {"length", "'length' is not NAME=LO:HI"},
      {"length=2:1", "'length=2:1' needs numbers LO <= HI"},
      {"length=1:x", "'length=1:x': 'x' is not a number"},
      {"length=1:1e309", "'length=1:1e309': '1e309' is past what a number holds"},
      {"chamber=-100:-1:3", "'chamber=-100:-1:3': a chamber is at least 0.00 l"},
      {"length=0:2", "'length=0:2': a length is at least 0.010 m"},
      {"throat=0.05:1", "'throat=0.05:1': a throat is at least 0.1 sq cm"},
      {"density=2:16", "'density=2:16': a density is at least 4.00 g/l"},
      {"hemispheres=1:2", "'hemispheres' is not a pipe value that can vary"},
      {"length=1:2:0", "'length=1:2:0' needs a whole number of STEPS from 1 to 1000000"},
      {"length=1:2:2.5", "'length=1:2:2.5' needs a whole number of STEPS from 1 to 1000000"},
      {"length=1:2:3:4", "'length=1:2:3:4' is not NAME=LO:HI[:STEPS]"},
      {"taper=0:3", "'taper=0:3': the taper varies between kinds 0 (linear) and 2 (exponential)"},
      {"taper=-1:2", "'taper=-1:2': the taper varies between kinds 0 (linear) and 2 (exponential)"},
      {"length=1:2,length=2:3", "'length' twice"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRanges(c.text, r), c.fault) << c.text;
  Design unlisted = StartupDesign();
  unlisted.StuffingKind = Unlisted;
  ParseRanges("density=4:8", r);
  EXPECT_NE(CheckRanges(unlisted, r), "");
  EXPECT_EQ(CheckRanges(StartupDesign(), r), "");
  Design special = StartupDesign();
  special.TaperKind = Special;
  ParseRanges("length=1:2,taper=0:2", r);
  EXPECT_EQ(CheckRanges(special, r), "the taper cannot vary away from a Special profile");
  EXPECT_EQ(CheckRanges(StartupDesign(), r), "");
  ParseRanges("length=1:2", r);
  EXPECT_EQ(CheckRanges(special, r), "");
  // The stub is cut to the line: its range starts within the shortest line (1.65 m here); a
  // port's length needs a port.
  const struct {
    const char* text;
    const char* fault;
  } stubs[] = {
      {"stub=0:5", ""},
      {"stub=1.65:5", ""},
      {"stub=5:300", "a stub from 5 m is longer than the line of 1.65 m"},
      {"stub=0.5:1,length=0.4:3", "a stub from 0.5 m is longer than the line of 0.4 m"},
      {"length=0.5:3,stub=0.5:1", ""},
      // a study's rows: every stub within the shortest line
      {"stub=0:1.65:3", ""},
      {"stub=0:10:3", "a stub up to 10 m is longer than the line of 1.65 m"},
      {"stub=0:1:2,length=0.5:3:2", "a stub up to 1 m is longer than the line of 0.5 m"},
      {"port_length=0:0.3",
       "the port length counts only with a port: give the design one, or vary port_area too"},
      {"port_area=10:50,port_length=0:0.3", ""},
  };
  for (const auto& c : stubs) {
    ASSERT_EQ(ParseRanges(c.text, r), "") << c.text;
    EXPECT_EQ(CheckRanges(StartupDesign(), r), c.fault) << c.text;
  }
}

TEST(SearchSpace, ValuesGoIntoTheirSlotsWithTheirDerivedValues) {
  Design d = StartupDesign();
  SimSettings settings;
  SetVariable(d, settings, PipeVariable::Density, 12);
  Design expected = StartupDesign();
  expected.PipeData[10] = 12;
  ApplyStuffingPreset(expected, expected.StuffingKind);
  EXPECT_EQ(d.PipeData, expected.PipeData);
  SetVariable(d, settings, PipeVariable::Taper, 2);
  SetVariable(d, settings, PipeVariable::Exit, 180);
  expected.TaperKind = Exponential;
  expected.PipeData[4] = 180;
  ApplyTaper(expected, Exponential);
  ComputeTotalVolume(expected);
  EXPECT_EQ(d.SectionAreas, expected.SectionAreas);
  EXPECT_EQ(d.PipeData[12], expected.PipeData[12]);
  EXPECT_EQ(VariableValue(d, settings, PipeVariable::Exit), 180);
}

}  // namespace
}  // namespace ducton
