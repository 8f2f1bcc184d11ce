// Runs the real ducton-batch for searches, fronts and studies.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/design.h"
#include "engine/sweep.h"
#include "entry/pipe_variables.h"
#include "files/file_read.h"
#include "files/job_file.h"
#include "files/safe_save.h"
#include "search/figures_csv.h"
#include "search/search_space.h"
#include "tests/search/search_problems.h"
#include "tests/tools/batch_run.h"

namespace ducton {
namespace {

using Outcome = BatchOutcome;

bool Load(const std::string& path, std::string& bytes) {
  return LoadFileBytes(path, std::size_t{1} << 30, bytes);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::vector<std::string> kSearch = {
    "--vary", "length=0.8:3.5,throat=100:800,exit=50:800,density=4:16,taper=0:2", "--budget",
    "2000"};

class BatchSearch : public BatchRun {
 protected:
  BatchSearch() : BatchRun("ducton_search") {}

  // `limits`: shell commands run first, such as "ulimit -v 3000000; ".
  Outcome Run(std::vector<std::string> args, const std::vector<std::string>& more = {},
              const std::string& limits = "") {
    args.insert(args.end(), more.begin(), more.end());
    return BatchRun::Run(args, limits);
  }
};

TEST_F(BatchSearch, TheBestDesignIsSavedAndItsRowDescribesTheSavedJob) {
  const Outcome o = Run(kSearch, {"--optimize", "f3", "--max-volume", "40", "--save-job",
                                  File("best.dcn"), "--figures", "-", "--progress"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], FiguresCsvHeader());
  const std::vector<std::string> f = CsvFields(lines[1]);
  EXPECT_EQ(f[1], "1");              // F3 in range
  EXPECT_LE(std::stod(f[5]), 1.0);   // peak
  EXPECT_LE(std::stod(f[6]), 3.0);   // dip
  EXPECT_LE(std::stod(f[7]), 40.0);  // volume
  EXPECT_NE(o.err.find(" designs, best F3 "), std::string::npos) << o.err;
  const Outcome single = Run({"--job", File("best.dcn"), "--figures", "-"});
  ASSERT_EQ(single.code, 0) << single.err;
  EXPECT_EQ(single.out, o.out);
  // the saved values are the ones the windows show
  std::string bytes;
  ASSERT_TRUE(Load(File("best.dcn"), bytes));
  Design saved;
  JobDescription job;
  ASSERT_EQ(ReadJobText(bytes, saved, job).error, JobReadError::None);
  for (PipeVariable v :
       {PipeVariable::Length, PipeVariable::Throat, PipeVariable::Exit, PipeVariable::Density}) {
    const double value = VariableValue(saved, SimSettings{}, v);
    EXPECT_EQ(value, ShownValue(v, value)) << RowOf(v).name;
  }
  // the same seed, the same design
  const Outcome again = Run(kSearch, {"--optimize", "f3", "--max-volume", "40", "--figures", "-"});
  EXPECT_EQ(again.out, o.out);
}

TEST_F(BatchSearch, NoDesignWithinTheLimitsExits4WithTheNearestMiss) {
  const Outcome o = Run(kSearch, {"--optimize", "f3", "--max-volume", "0.5", "--save-job",
                                  File("miss.dcn"), "--figures", File("miss.csv")});
  EXPECT_EQ(o.code, 4);
  EXPECT_NE(o.err.find("nearest miss"), std::string::npos) << o.err;
  std::string job;
  ASSERT_TRUE(Load(File("miss.dcn"), job));
  EXPECT_NE(job.find("Nearest miss"), std::string::npos);
  std::string row;
  ASSERT_TRUE(Load(File("miss.csv"), row));
  EXPECT_GT(std::stod(CsvFields(Lines(row)[1])[7]), 0.5);
}

// Only a saved job carries the "Nearest miss" mark; the message says where the miss went.
TEST_F(BatchSearch, TheNearestMissMessageSaysWhereItIs) {
  struct Case {
    std::vector<std::string> outputs;
    std::string message;
  };
  const std::string miss = File("miss2.dcn");
  const std::string none = "no design meets every limit";
  const Case cases[] = {
      {{"--save-job", miss},
       none + ": the nearest miss is saved in '" + miss + "', marked \"Nearest miss\""},
      {{"--figures", "-"}, none + ": the figures row is the nearest miss"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--optimize", "f3", "--max-volume", "0.5"};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    const Outcome o = Run(kSearch, args);
    EXPECT_EQ(o.code, 4);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    const bool saved = c.outputs[0] == "--save-job";
    EXPECT_EQ(o.err.find("marked") != std::string::npos, saved) << o.err;
  }
}

// Columns of a --figures row.
constexpr int kF3InRange = 1, kPeak = 5, kDip = 6, kVolume = 7;

// One limit that no design of the box keeps, the others out of reach: the nearest miss breaks
// that limit least, which a grid over the same box bounds from above. The peak's and the dip's
// smallest lie inside the box, the volume's at its corner.
TEST_F(BatchSearch, TheNearestMissBreaksItsLimitLeastOfAGridOverTheBox) {
  struct Case {
    const char* limit;
    std::vector<std::string> limits;
    int column;
    double cap;
  };
  const Case cases[] = {
      {"peak", {"--max-peak", "0", "--max-dip", "100"}, kPeak, 0.0},
      {"dip", {"--max-peak", "100", "--max-dip", "0.1"}, kDip, 0.1},
      {"volume", {"--max-volume", "10", "--max-peak", "100", "--max-dip", "100"}, kVolume, 10},
  };
  const Outcome grid = Run({"--vary", "length=0.8:2:61,exit=8:16:17", "--figures", "-"});
  ASSERT_EQ(grid.code, 0) << grid.err;
  const std::vector<std::string> rows = Lines(grid.out);
  ASSERT_EQ(rows.size(), 1u + 61 * 17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    double gridLeast = INFINITY;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::vector<std::string> f = CsvFields(rows[i]);  // the two varied values first
      ASSERT_EQ(f[2 + kF3InRange], "1") << rows[i];
      const double breach = std::stod(f[2 + c.column]) - c.cap;
      ASSERT_GT(breach, 0.0) << rows[i];
      gridLeast = std::min(gridLeast, breach);
    }
    std::vector<std::string> args = {"--optimize", "f3",   "--vary",     "length=0.8:2,exit=8:16",
                                     "--budget",   "2000", "--save-job", File("miss.dcn"),
                                     "--figures",  "-"};
    args.insert(args.end(), c.limits.begin(), c.limits.end());
    const Outcome o = Run(args);
    ASSERT_EQ(o.code, 4) << o.err;
    const double breach = std::stod(CsvFields(Lines(o.out)[1])[c.column]) - c.cap;
    EXPECT_GT(breach, 0.0);
    EXPECT_LE(breach, gridLeast * (1 + 1e-12)) << "the grid found a nearer miss";
    std::string job;
    ASSERT_TRUE(Load(File("miss.dcn"), job));
    Design miss = StartupDesign();
    JobDescription description;
    ReadJobText(job, miss, description);
    EXPECT_EQ(description.lines[1].rfind("Nearest miss", 0), 0u) << description.lines[1];
    EXPECT_GE(miss.PipeData[LengthSlot], 0.8);
    EXPECT_LE(miss.PipeData[LengthSlot], 2.0);
    EXPECT_GE(miss.PipeData[ExitSlot], 8.0);
    EXPECT_LE(miss.PipeData[ExitSlot], 16.0);
  }
}

// A start outside the box that beats every design in it, under a peak limit that the box's best
// (at its corner, length 1 m, exit 10 sq cm) keeps: the search still finds that best, not the
// start's nearest point of the box.
TEST_F(BatchSearch, AStartOutsideTheBoxThatBeatsItStillFindsTheBoxsBest) {
  const Outcome grid = Run({"--vary", "length=0.8:1:21,exit=10:400:40", "--figures", "-"});
  ASSERT_EQ(grid.code, 0) << grid.err;
  double best = INFINITY;
  for (std::size_t i = 1; i < Lines(grid.out).size(); ++i) {
    const std::vector<std::string> f = CsvFields(Lines(grid.out)[i]);
    if (std::stod(f[2 + kPeak]) <= 1.2 && std::stod(f[2 + kDip]) <= 3.0)
      best = std::min(best, std::stod(f[2]));
  }
  Design start = StartupDesign();
  start.PipeData[LengthSlot] = 1.1;
  start.PipeData[ExitSlot] = 40.0;
  ApplyTaper(start, start.TaperKind);
  ComputeTotalVolume(start);
  ASSERT_TRUE(SafeSave(File("outside.dcn"), WriteJobText(start, {})).ok());
  const Outcome alone = Run({"--job", File("outside.dcn"), "--figures", "-"});
  ASSERT_LT(std::stod(CsvFields(Lines(alone.out)[1])[0]), best - 1.0);  // the start beats the box
  const Outcome o =
      Run({"--job", File("outside.dcn"), "--optimize", "f3", "--vary", "length=0.8:1,exit=10:400",
           "--budget", "2000", "--max-peak", "1.2", "--figures", "-"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_LE(std::stod(CsvFields(Lines(o.out)[1])[0]), best + 0.01);
}

// A start design outside the ranges is moved into them: the search runs and keeps to the box.
// With no peak or dip limit to keep, the start-up line outside would beat every line inside.
TEST_F(BatchSearch, AStartOutsideTheBoxIsSearchedFromInsideIt) {
  struct Case {
    const char* what;
    double length, throat, exit;
    std::string vary;
  };
  const Case cases[] = {
      {"length above (the start-up line)", 1.65, 360, 90, "length=0.5:0.9"},
      {"length below", 0.3, 360, 90, "length=0.5:0.9"},
      {"throat below, exit above", 1.65, 50, 500, "throat=100:300,exit=50:200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Design start = StartupDesign();
    start.PipeData[LengthSlot] = c.length;
    start.PipeData[ThroatSlot] = c.throat;
    start.PipeData[ExitSlot] = c.exit;
    ApplyTaper(start, start.TaperKind);
    ComputeTotalVolume(start);
    ASSERT_TRUE(SafeSave(File("start.dcn"), WriteJobText(start, {})).ok());
    const Outcome o =
        Run({"--job", File("start.dcn"), "--optimize", "f3", "--vary", c.vary, "--budget", "500",
             "--max-peak", "100", "--max-dip", "100", "--save-job", File("best.dcn")});
    EXPECT_TRUE(o.code == 0 || o.code == 4) << o.code << ": " << o.err;
    std::string job;
    ASSERT_TRUE(Load(File("best.dcn"), job));
    Design best = StartupDesign();
    JobDescription description;
    ReadJobText(job, best, description);
    std::vector<VariableRange> ranges;
    ASSERT_EQ(ParseRanges(c.vary, ranges), "");
    for (const VariableRange& r : ranges) {
      EXPECT_GE(VariableValue(best, SimSettings{}, r.variable), r.lo) << RowOf(r.variable).name;
      EXPECT_LE(VariableValue(best, SimSettings{}, r.variable), r.hi) << RowOf(r.variable).name;
    }
  }
}

// On the 100 Hz range every line's F3 lies below the range: with the peak and dip limits out of
// reach, that alone breaks the limits.
TEST_F(BatchSearch, AnF3BelowTheRangeMeetsNoLimit) {
  const Outcome o = Run({"--hz", "100", "--optimize", "f3", "--vary", "length=1:2", "--budget",
                         "200", "--max-peak", "100", "--max-dip", "100", "--figures", "-"});
  EXPECT_EQ(o.code, 4) << o.err;
  ASSERT_EQ(Lines(o.out).size(), 2u);
  EXPECT_EQ(CsvFields(Lines(o.out)[1])[kF3InRange], "0");
}

// The saved best design as a design.
Design SavedDesign(const std::string& path) {
  std::string job;
  Design d = StartupDesign();
  JobDescription description;
  if (LoadFileBytes(path, std::size_t{1} << 20, job)) ReadJobText(job, d, description);
  return d;
}

// Ranges of no width pin each value: each lands in its own slot, and the taper kinds tried are
// the whole kinds of the range, its ends included.
TEST_F(BatchSearch, EachVariableGoesIntoItsOwnSlotAndTaperKindsKeepToTheRange) {
  const Outcome o = Run({"--optimize", "f3", "--vary",
                         "chamber=5:5,length=2.2:2.2,stub=0.3:0.3,throat=250:250,exit=120:120,"
                         "density=12:12",
                         "--budget", "20", "--save-job", File("pinned.dcn")});
  ASSERT_TRUE(o.code == 0 || o.code == 4) << o.err;
  const Design pinned = SavedDesign(File("pinned.dcn"));
  EXPECT_EQ(pinned.PipeData[ChamberSlot], 5.0);
  EXPECT_EQ(pinned.PipeData[LengthSlot], 2.2);
  EXPECT_EQ(pinned.PipeData[StubSlot], 0.3);
  EXPECT_EQ(pinned.PipeData[ThroatSlot], 250.0);
  EXPECT_EQ(pinned.PipeData[ExitSlot], 120.0);
  EXPECT_EQ(pinned.PipeData[DensitySlot], 12.0);

  struct Case {
    std::int32_t start;
    const char* range;
    std::int32_t kind;
  };
  for (const Case c :
       {Case{Linear, "taper=2:2", Exponential}, Case{Exponential, "taper=0:0", Linear},
        Case{Linear, "taper=0.5:1.5", Conic}}) {
    Design start = StartupDesign();
    start.TaperKind = c.start;
    ApplyTaper(start, c.start);
    ASSERT_TRUE(SafeSave(File("start.dcn"), WriteJobText(start, {})).ok());
    const Outcome t = Run({"--job", File("start.dcn"), "--optimize", "f3", "--vary",
                           std::string("length=1:2,") + c.range, "--budget", "100", "--save-job",
                           File("tapered.dcn")});
    ASSERT_TRUE(t.code == 0 || t.code == 4) << t.err;
    EXPECT_EQ(SavedDesign(File("tapered.dcn")).TaperKind, c.kind) << c.range;
  }
}

// "Flattest" measures from the start design's F3 unless told where.
TEST_F(BatchSearch, FlattestStartsAtTheStartDesignsF3) {
  const Outcome start = Run({"--figures", "-"});
  ASSERT_EQ(start.code, 0) << start.err;
  const std::string f3 = CsvFields(Lines(start.out)[1])[0];
  const std::vector<std::string> flat = {
      "--optimize", "flat", "--vary",    "length=1:3,exit=50:300",
      "--budget",   "300",  "--figures", "-"};
  const Outcome byDefault = Run(flat);
  const Outcome atF3 = Run(flat, {"--target-f3", f3});
  const Outcome atBand = Run(flat, {"--target-f3", "100"});
  EXPECT_EQ(byDefault.out, atF3.out);
  EXPECT_NE(byDefault.out, atBand.out);
}

TEST_F(BatchSearch, TheFrontHasOneRowPerCapAndNeverRises) {
  const Outcome o = Run(kSearch, {"--front", "50,20,35", "--figures", "-"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "max_volume_l," + FiguresCsvHeader());
  const double f50 = std::stod(CsvFields(lines[1])[1]), f20 = std::stod(CsvFields(lines[2])[1]),
               f35 = std::stod(CsvFields(lines[3])[1]);
  EXPECT_EQ(CsvFields(lines[2])[0], "20");
  EXPECT_LE(f50, f35);
  EXPECT_LE(f35, f20);
  EXPECT_LT(f50, f20) << "a larger box goes deeper here";
  // a cap no line of these ranges fits under is named, and its row is the nearest miss
  const Outcome tiny = Run(kSearch, {"--front", "0.5,35", "--figures", "-"});
  EXPECT_EQ(tiny.code, 4);
  EXPECT_NE(tiny.err.find("cap(s) 0.5 litres"), std::string::npos) << tiny.err;
  EXPECT_GT(std::stod(CsvFields(Lines(tiny.out)[1])[8]), 0.5);
}

TEST_F(BatchSearch, AStudyRowIsTheSingleRunsRowAndShardsJoinIntoTheWhole) {
  const Outcome single = Run({"--figures", "-"});
  const Outcome point = Run({"--vary", "length=1.65:1.65:1", "--figures", "-"});
  ASSERT_EQ(point.code, 0) << point.err;
  EXPECT_EQ(point.out, "length," + Lines(single.out)[0] + "\n1.65," + Lines(single.out)[1] + "\n");

  const std::vector<std::string> study = {"--vary", "length=1:3:7,exit=50:300:3,taper=0:2:3"};
  const Outcome whole = Run(study, {"--figures", File("whole.csv"), "--threads", "1"});
  ASSERT_EQ(whole.code, 0) << whole.err;
  std::string expected;
  Load(File("whole.csv"), expected);
  EXPECT_EQ(Lines(expected).size(), 1u + 63);
  std::string joined;
  for (const char* shard : {"0/4", "1/4", "2/4", "3/4"}) {
    const Outcome part = Run(study, {"--figures", "-", "--threads", "3", "--shard", shard});
    ASSERT_EQ(part.code, 0) << part.err;
    joined += part.out;
  }
  EXPECT_EQ(joined, expected);
}

// The small full-range driver's best line when Peak stopped at the band's top: 1 dB there, and
// rising to 2.5 dB above Lref at 360 Hz.
std::string PeakPastTheBandJob() {
  Design d = WithDriver(kSmallFullRange);
  d.PipeData[LengthSlot] = 1.1833;
  d.PipeData[ThroatSlot] = 491.26;
  d.PipeData[ExitSlot] = 353.86;
  d.PipeData[DensitySlot] = 16;
  ApplyStuffingPreset(d, d.StuffingKind);
  ApplyTaper(d, d.TaperKind);
  ComputeTotalVolume(d);
  JobDescription job;
  return WriteJobText(d, job);
}

// Peak is judged up to --peak-top; its default 500 Hz sees the rise past the band, and a top
// at the band's top sees the band alone. The other figures stay.
TEST_F(BatchSearch, PeakTopMovesThePeakOnly) {
  ASSERT_TRUE(SafeSave(File("peak.dcn"), PeakPastTheBandJob()).ok());
  struct Case {
    std::vector<std::string> band;
    double peakAbove, peakBelow;
  };
  const Case cases[] = {{{}, 2.3, 2.7},
                        {{"--peak-top", "500"}, 2.3, 2.7},
                        {{"--peak-top", "300"}, 0.9, 1.1},
                        {{"--ref-band", "100:500"}, 1.5, 2.3}};
  std::vector<std::string> atTop;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--job", File("peak.dcn"), "--figures", "-"};
    args.insert(args.end(), c.band.begin(), c.band.end());
    const Outcome o = Run(args);
    ASSERT_EQ(o.code, 0) << o.err;
    std::vector<std::string> f = CsvFields(Lines(o.out)[1]);
    EXPECT_GT(std::stod(f[5]), c.peakAbove) << c.band.size();
    EXPECT_LT(std::stod(f[5]), c.peakBelow) << c.band.size();
    if (c.band.empty() || c.band[0] == "--peak-top") {
      f.erase(f.begin() + 5);
      if (atTop.empty()) atTop = f;
      EXPECT_EQ(f, atTop);
    }
  }
}

// The exit velocity limit needs Max SPL; without it the search goes on and says so.
TEST_F(BatchSearch, WithoutMaxSplTheExitVelocityLimitIsNamedAsNotApplying) {
  Design d = StartupDesign();
  d.DriverData[MaxInputSlot] = 0;
  ASSERT_TRUE(SafeSave(File("nopower.dcn"), WriteJobText(d, JobDescription{})).ok());
  const std::vector<std::string> search = {
      "--job",      File("nopower.dcn"), "--optimize", "f3",        "--vary",
      "length=1:3", "--budget",          "300",        "--figures", "-"};
  const Outcome o = Run(search);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("the exit velocity limit does not apply: no Max SPL: the driver's max "
                       "input is not positive"),
            std::string::npos)
      << o.err;
  const Outcome none = Run(search, {"--max-exit-velocity", "0"});
  EXPECT_EQ(none.err.find("exit velocity"), std::string::npos) << none.err;
  EXPECT_EQ(none.out, o.out);
}

TEST_F(BatchSearch, AValueOnABoundOfItsRangeIsNamed) {
  const Outcome o = Run({"--optimize", "f3", "--vary", "length=0.8:1.2,throat=100:800,exit=50:800",
                         "--max-volume", "60", "--budget", "2000", "--figures", File("f.csv")});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("ducton-batch: length 1.200 m is at its upper bound: widen the range to "
                       "search further\n"),
            std::string::npos)
      << o.err;
  const Outcome front = Run({"--front", "60", "--vary", "length=0.8:1.2,throat=100:800", "--budget",
                             "2000", "--figures", File("f.csv")});
  EXPECT_NE(front.err.find("ducton-batch: under the cap of 60 litres, throat 800.0 sq cm is at "
                           "its upper bound"),
            std::string::npos)
      << front.err;
}

// Huge ranges a number can still hold: the saved value stays within them.
TEST_F(BatchSearch, AHugeRangeKeepsItsBounds) {
  const Outcome o = Run({"--optimize", "f3", "--vary", "length=1:1e300,throat=0.1:1000", "--budget",
                         "300", "--save-job", File("huge.dcn")});
  ASSERT_TRUE(o.code == 0 || o.code == 4) << o.err;
  std::string bytes;
  ASSERT_TRUE(Load(File("huge.dcn"), bytes));
  Design saved;
  JobDescription job;
  ASSERT_EQ(ReadJobText(bytes, saved, job).error, JobReadError::None);
  EXPECT_EQ(saved.PipeData[LengthSlot],
            ShownValue(PipeVariable::Length, saved.PipeData[LengthSlot]));
  EXPECT_GE(saved.PipeData[LengthSlot], 1.0);
  EXPECT_LE(saved.PipeData[LengthSlot], 1e300);
  EXPECT_GE(saved.PipeData[ThroatSlot], 0.1);
  EXPECT_LE(saved.PipeData[ThroatSlot], 1000.0);
}

// The address space limits starve a sanitizer's shadow memory, not the tool.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// No more threads start than the cores and the designs need, and a thread the system refuses
// leaves its share to the others: the study is whole, and the refusal is told.
TEST_F(BatchSearch, AStudyRunsOnTheThreadsThatStart) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer needs more address space than the limits leave";
  const Outcome few = Run({"--vary", "length=1:3:3", "--threads", "4096", "--figures", "-"}, {},
                          "ulimit -v 3000000; ");
  EXPECT_EQ(few.code, 0) << few.err;
  EXPECT_EQ(few.err, "");
  EXPECT_EQ(Lines(few.out).size(), 4u);

  const std::vector<std::string> study = {"--vary", "length=1:3:600", "--figures", "-"};
  const Outcome alone = Run(study, {"--threads", "1"});
  ASSERT_EQ(alone.code, 0) << alone.err;
  // Each thread would take a stack of 2 GB, in 1.5 GB of address space.
  const Outcome starved = Run(study, {"--threads", "2"}, "ulimit -s 2000000; ulimit -v 1500000; ");
  EXPECT_EQ(starved.code, 0) << starved.err;
  EXPECT_EQ(starved.out, alone.out);
  if (std::thread::hardware_concurrency() < 2) return;  // one thread was all there was to start
  EXPECT_EQ(starved.err,
            "ducton-batch: a study thread could not start (Resource temporarily unavailable): the "
            "study ran on 1 thread\n");
}

// A search's starts share the threads that start; the result is the one of a single thread.
TEST_F(BatchSearch, ASearchRunsOnTheThreadsThatStart) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer needs more address space than the limits leave";
  // two starts, on the linear and the conic taper
  const std::vector<std::string> search = {
      "--optimize", "f3", "--vary", "length=1:3,taper=0:1", "--budget", "2000", "--figures", "-"};
  const Outcome alone = Run(search, {"--threads", "1"});
  ASSERT_EQ(alone.code, 0) << alone.err;
  const Outcome starved = Run(search, {"--threads", "2"}, "ulimit -s 2000000; ulimit -v 1500000; ");
  EXPECT_EQ(starved.code, 0) << starved.err;
  EXPECT_EQ(starved.out, alone.out);
  if (std::thread::hardware_concurrency() < 2) return;
  EXPECT_EQ(starved.err,
            "ducton-batch: a search thread could not start (Resource temporarily unavailable): "
            "the search ran on fewer threads, with the same result\n");
}

// Bad input exits 2, a file that cannot be written 5.
TEST_F(BatchSearch, BadSearchInputAndFileFailuresAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
    int code = 2;
  };
  const std::vector<Case> cases = {
      {{"--optimize", "deep", "--vary", "length=1:2"}, "'deep'"},
      {{"--optimize", "f3", "--figures", "-"}, "needs --vary"},
      {{"--vary", "girth=1:2:3", "--figures", "-"}, "'girth'"},
      {{"--vary", "length=1:2", "--figures", "-"}, "length=LO:HI:STEPS"},
      {{"--vary", "length=1:2:3", "--save-job", File("x.dcn")}, "--figures FILE|-"},
      {{"--vary", "length=1:2:3", "--figures", "-", "--values", "-"}, "--figures and --save-job"},
      {{"--vary", "length=1:2:3", "--figures", "-", "--shard", "2/2"}, "'2/2'"},
      {{"--vary", "length=1:2:3", "--figures", "-", "--threads", "0"}, "'0'"},
      {{"--optimize", "f3", "--vary", "length=1:2", "--budget", "0"}, "'0'"},
      {{"--optimize", "f3", "--vary", "length=1:2", "--budget", "99999999999999999999"},
       "--budget must be a whole number of designs from 1 to 1000000000, not "
       "'99999999999999999999'"},
      {{"--optimize", "f3", "--vary", "length=1:2", "--max-volume", "-3"}, "'-3'"},
      {{"--optimize", "f3", "--vary", "length=1:2", "--max-volume", "0"}, "'0'"},
      {{"--optimize", "f3", "--vary", "length=1:2", "--max-dip", "-0.1"}, "'-0.1'"},
      {{"--front", "20,x", "--vary", "length=1:2"}, "'20,x'"},
      {{"--optimize", "f3", "--vary", "length=1:2", "--max-exit-velocity", "-1"}, "'-1'"},
      {{"--figures", "-", "--peak-top", "x"}, "'x'"},
      {{"--figures", "-", "--peak-top", "250"}, "at least the reference band's top, 300 Hz"},
      {{"--figures", "-", "--ref-band", "80:400", "--peak-top", "350"}, "top, 400 Hz"},
      {{"--front", "20", "--vary", "length=1:2", "--save-job", "x.dcn"}, "--front finds one"},
      {{"--optimize", "f3", "--vary", "length=1:2", "--seed"}, "missing value after '--seed'"},
      // ranges keep the pipe window's rules and what a number holds
      {{"--vary", "chamber=-100:-1:3", "--figures", "-"},
       "'chamber=-100:-1:3': a chamber is at least 0.00 l"},
      {{"--optimize", "f3", "--vary", "chamber=-10:-1", "--figures", "-"},
       "a chamber is at least 0.00 l"},
      {{"--vary", "density=1:8:3", "--figures", "-"}, "a density is at least 4.00 g/l"},
      {{"--optimize", "f3", "--vary", "stub=5:300", "--figures", "-"},
       "a stub from 5 m is longer than the line of 1.65 m"},
      // a study's rows are the stubs they name, as its densities are
      {{"--vary", "stub=0:10:3", "--figures", "-"},
       "a stub up to 10 m is longer than the line of 1.65 m"},
      {{"--vary", "stub=0:2:3,length=1:3:3", "--figures", "-"},
       "a stub up to 2 m is longer than the line of 1 m"},
      {{"--vary", "length=1:1e308:8", "--figures", "-"},
       "length up to 1e+308 m gives a total volume past what a number holds"},
      {{"--optimize", "f3", "--vary", "length=1e307:1e308", "--figures", "-"},
       "past what a number holds"},
      {{"--optimize", "f3", "--vary", "length=1:1e400", "--figures", "-"},
       "'1e400' is past what a number holds"},
      // a search's answer is on the steps it is shown in; a study's values are its grid's
      {{"--optimize", "f3", "--vary", "length=0.0303:0.0303", "--figures", "-"},
       "the length range 0.0303:0.0303 holds no value on the steps the answer is shown in "
       "(0.001 m): widen it"},
      {{"--front", "20", "--vary", "length=1:2,exit=50.01:50.09", "--figures", "-"},
       "exit range 50.01:50.09 holds"},
      {{"--vary", "length=1:2:1000000,exit=1:2:1000000,throat=1:2:1000000", "--figures", "-"},
       "more than 10^12 designs"},
      {{"--vary", "length=1:2:3", "--figures", File("no/such/dir.csv")},
       "cannot write figures file",
       5},
      {{"--optimize", "f3", "--vary", "length=1:2", "--budget", "50", "--save-job",
        File("no/such/dir.dcn")},
       "cannot write job file",
       5},
  };
  for (const Case& c : cases) {
    // A refusal that breaks would stream its study: the size limit keeps the disk.
    const Outcome o = Run(c.args, {}, "ulimit -f 20000; ");
    EXPECT_EQ(o.code, c.code) << c.named;
    EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "") << c.named;
  }
  const Outcome help = Run({"--help"});
  for (const char* option : {"--optimize", "--vary", "--max-volume", "--max-peak", "--max-dip",
                             "--max-exit-velocity", "--target-f3", "--seed", "--budget",
                             "--progress", "--front", "--threads", "--shard", "--peak-top"}) {
    EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace ducton
