// Runs the real ducton-batch for searches, fronts and studies.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/design.h"
#include "entry/pipe_variables.h"
#include "files/file_read.h"
#include "files/job_file.h"
#include "files/safe_save.h"
#include "search/figures_csv.h"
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
