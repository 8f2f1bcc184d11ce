/*
 * Runs the study over small grids and holds its CSV text to what single runs, other thread counts
 * and joined shards give. The helpers turn range text into a grid, gather the study's output into
 * one string and cut that into lines. Rows are compared as text, so a change of order or number
 * format fails just as a wrong figure does. The last two tests check how rows are shared out among
 * shards and threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "entry/number_text.h"
#include "search/figures_csv.h"
#include "search/study.h"

namespace ducton {
namespace {

StudyGrid Grid(const char* text) {
  StudyGrid g;
  EXPECT_EQ(ParseRanges(text, g.vary), "");
  return g;
}

std::string Study(const StudyGrid& grid, int threads, StudyShard shard = {}) {
  std::string out;
  StudyRun run;
  run.threads = threads;
  run.shard = shard;
  // Pieces are joined in the order they arrive, so rows delivered out of order would show in the
  // result.
  run.sink = [&out](const std::string& piece) {
    out += piece;
    return true;
  };
  EXPECT_TRUE(RunStudy(StartupDesign(), SimSettings{}, grid, ReferenceBand{}, run).written);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text after the last line break is dropped, so a final row without its break makes the line
  // counts below fail.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(Study, RowsEqualSingleRunsInAFixedOrder) {
  // 3 lengths, 2 exits, 3 tapers and 1 density give 18 rows; the first name varies slowest, like
  // the outermost loop below.
  const StudyGrid grid = Grid("length=1:2:3,exit=50:200:2,taper=0:2:3,density=4:4:1");
  const std::vector<std::string> lines = Lines(Study(grid, 3));
  ASSERT_EQ(lines.size(), 1u + 18);
  EXPECT_EQ(lines[0], "length,exit,taper,density," + FiguresCsvHeader());
  int row = 1;
  for (double length : {1.0, 1.5, 2.0}) {
    for (double exit : {50.0, 200.0}) {
      for (int taper : {0, 1, 2}) {
        // the design built by hand, as the pipe window would hold it
        Design d = StartupDesign();
        d.PipeData[1] = length;
        d.PipeData[4] = exit;
        d.PipeData[10] = 4;
        ApplyStuffingPreset(d, d.StuffingKind);
        d.TaperKind = taper;
        ApplyTaper(d, taper);
        ComputeTotalVolume(d);
        SweepResults r;
        ASSERT_TRUE(Recompute(d, SimSettings{}, r).ok);
        std::string expected;
        for (double v : {length, exit, static_cast<double>(taper), 4.0}) {
          AppendShortest(expected, v);
          expected += ',';
        }
        AppendFiguresFields(expected, ComputeDesignFigures(d, SimSettings{}, r));
        EXPECT_EQ(lines[row], expected) << row;
        ++row;
      }
    }
  }
}

TEST(Study, ShardsAndThreadsConcatenateToTheWholeByteForByte) {
  const StudyGrid grid = Grid("chamber=0:10:4,length=1:3:5,throat=200:400:3");
  const std::string whole = Study(grid, 1);
  ASSERT_EQ(Lines(whole).size(), 1u + 60);
  EXPECT_EQ(Study(grid, 4), whole);
  // 7 does not divide the 60 rows evenly, and 61 leaves at least one shard without rows. The whole
  // has one header line, so just one shard may write it.
  for (long long count : {2LL, 7LL, 60LL, 61LL}) {
    std::string joined;
    for (long long i = 0; i < count; ++i) joined += Study(grid, 3, {i, count});
    EXPECT_EQ(joined, whole) << count;
  }
}

TEST(Study, AnUnsolvableDesignKeepsItsRowWithEmptyFigures) {
  const std::vector<std::string> lines = Lines(Study(Grid("throat=100:1e300:2"), 1));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].substr(0, 5), "100,,");
  // The value's own comma and 11 more enclose 12 empty figure fields.
  EXPECT_EQ(lines[2], "1e+300," + std::string(11, ','));
}

TEST(Study, ShardRowsCoverTheGridOnce) {
  // 0 and 1 rows are fewer than the 4 shards, so some ranges are empty, yet each must start where
  // the one before ended.
  for (long long total : {0LL, 1LL, 10LL, 11LL}) {
    long long next = 0;
    for (long long i = 0; i < 4; ++i) {
      const RowRange r = ShardRows(total, {i, 4});
      EXPECT_EQ(r.first, next);
      next = r.end;
    }
    EXPECT_EQ(next, total);
  }
}

// A thread with no chunk of rows to take is never started: 4096 asked for a handful of rows
// run on one, and a grid of three chunks on three.
TEST(Study, NoMoreThreadsRunThanTheRowsHaveChunks) {
  struct Case {
    const char* grid;
    int asked, ran;
  };
  for (const Case& c : {Case{"length=1:3:3", 4096, 1}, Case{"length=1:3:600", 4096, 3},
                        Case{"length=1:3:600", 2, 2}, Case{"length=1:3:3", 0, 1}}) {
    StudyRun run;
    run.threads = c.asked;
    run.sink = [](const std::string&) { return true; };
    const StudyOutcome o = RunStudy(StartupDesign(), SimSettings{}, Grid(c.grid), {}, run);
    EXPECT_TRUE(o.written);
    EXPECT_EQ(o.threads, c.ran) << c.grid << ", " << c.asked;
    EXPECT_EQ(o.threadError, "");
  }
}

}  // namespace
}  // namespace ducton
