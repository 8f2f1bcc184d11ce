// Runs the real ducton-batch executable and checks its files against the same code run here.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "engine/sweep.h"
#include "entry/figure_texts.h"
#include "files/file_read.h"
#include "files/job_file.h"
#include "files/response_export.h"
#include "files/safe_save.h"
#include "graph/graph_canvas.h"
#include "graph/graph_commands.h"
#include "tests/app/tool_run.h"
#include "tests/tools/batch_run.h"
#include "tests/tools/same_pixels.h"
#include "tests/workshop/design_table.h"
#include "workshop/cut_list.h"
#include "workshop/fold_layout.h"
#include "workshop/scad_model.h"

namespace ducton {
namespace {

using Outcome = BatchOutcome;

// Fixture that runs the real tool in the scratch folder of its base class. Most tests compute the
// expected result in this process with the library functions and compare it with what the tool
// wrote, so a test has to set the same settings twice: as options for the tool and as SimSettings
// fields here.
class Batch : public BatchRun {
 protected:
  // Writes the design as it stands, with no sweep first, so zero or extreme values that Recompute
  // would repair or refuse reach the tool through the file. The path is returned so that a call
  // can stand inside an argument list.
  std::string WriteJob(const std::string& name, const Design& d, const JobDescription& job = {}) {
    SafeSave(File(name), WriteJobText(d, job));
    return File(name);
  }
};

// Help and version are answers of their own: the run ends with them even when an output option is
// given too.
TEST_F(Batch, HelpAndVersion) {
  for (const char* flag : {"--help", "-h"}) {
    const Outcome help = Run({flag});
    EXPECT_EQ(help.code, 0);
    // rfind with position 0 can match only at the start of the text, so this tests for a prefix.
    // The same form is used throughout these tests.
    EXPECT_EQ(help.out.rfind("Usage: ducton-batch", 0), 0u);
    EXPECT_EQ(help.err, "");
    // Every option is explained, in lines that an 80-column terminal shows unbroken.
    for (const char* option :
         {"--job", "--hz", "--msec", "--path", "--values", "--save-job", "--draw", "--bmp", "--png",
          "--frd ", "--frd-cone", "--frd-pipe", "--zma", "--re", "--figures", "--limits",
          "--ref-band", "-h, --help", "-v, --version"}) {
      // The newline and two spaces tie the match to the line that explains the option, not to a
      // mention in running text. "--frd " carries a trailing space because "--frd-cone" would
      // otherwise satisfy it.
      EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
    }
    EXPECT_NE(help.out.find("Exit status: 0 done, 2 bad input, 3 "), std::string::npos);
    EXPECT_NE(help.out.find("\n5 a file could not be read or written."), std::string::npos);
    EXPECT_NE(help.out.find("pipe or FIFO, which get the bytes as they are made"),
              std::string::npos);
    std::istringstream lines(help.out);
    // getline drops the newline, so 79 characters is the longest line that passes.
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  }
  for (const char* flag : {"--version", "-v"}) {
    const Outcome version = Run({flag, "--frd", File("never.frd")});
    EXPECT_EQ(version.code, 0);
    // DUCTON_VERSION has to be a string literal macro, as it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(version.out, "ducton-batch " DUCTON_VERSION "\n");
    EXPECT_EQ(version.err, "");
    // A stream that does not open stands for a file that does not exist; the other tests check for
    // unwritten outputs in the same way.
    EXPECT_FALSE(std::ifstream(File("never.frd")).good());
  }
  // Standard output on a full disk: the answer is not given, and the run says so.
  for (const char* flag : {"--help", "--version"}) {
    // One side is made a std::string so that the characters are compared; two plain pointers would
    // compare addresses.
    const std::string what = flag == std::string("--help") ? "help text" : "version";
    // The prefix redirects the shell's own output before the tool starts. Each write to /dev/full
    // fails with ENOSPC, which gives exit 5 and the reason on standard error.
    const Outcome full = Run({flag}, "exec >/dev/full; ");
    EXPECT_EQ(full.code, 5) << flag;
    EXPECT_EQ(full.err, "ducton-batch: cannot write " + what +
                            " to standard output: " + std::strerror(ENOSPC) + "\n");
  }
}

// A run that would write nothing says so instead of sweeping for nothing.
TEST_F(Batch, NoOutputOptionExits2) {
  // The missing job file also gives 2 and not 5, so the check for an output comes before any file
  // is read. --draw and --re only shape other outputs and do not count as one.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--hz", "10"}, {"--job", File("missing.dcn")}, {"--draw", "response"}, {"--re", "4"}};
  for (const auto& args : cases) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "ducton-batch: nothing to write: give at least one of --values, --save-job, "
              "--bmp, --png, --frd, --frd-cone, --frd-pipe, --zma, --figures, --limits, "
              "--fit-zma, --build-sheet (see --help)\n");
  }
}

// Two outputs to one file would leave only the last: refused before anything is written, by
// whichever name the file is given. Streams take several outputs in turn.
TEST_F(Batch, TwoOutputsNamingOneFileAreRefused) {
  // The old contents let the loop see that a refused run left an existing file alone, also when it
  // was named through the link.
  SafeSave(File("old.txt"), "old");
  ASSERT_EQ(symlink(File("old.txt").c_str(), File("link.txt").c_str()), 0);
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string refused;  // empty: the run goes on
  };
  const std::string both = "': each output needs a file of its own";
  // The message names the pair in the tool's own order of outputs, not in that of the command
  // line: --save-job comes before --figures although it is given after it. The path quoted is the
  // second option's spelling, as with old.txt against link.txt. new.txt does not exist yet, so
  // names must be matched for files still to be made.
  const Case cases[] = {
      {{"--frd", File("s.txt"), "--zma", File("s.txt"), "--values", File("s.txt")},
       "options --values and --frd both name '" + File("s.txt") + both},
      {{"--frd", File("new.txt"), "--zma", dir_ + "/./new.txt"},
       "options --frd and --zma both name '" + dir_ + "/./new.txt" + both},
      {{"--figures", File("link.txt"), "--limits", File("old.txt")},
       "options --figures and --limits both name '" + File("old.txt") + both},
      {{"--vary", "length=1:2:2", "--figures", File("old.txt"), "--save-job", File("old.txt")},
       "options --save-job and --figures both name '" + File("old.txt") + both},
      {{"--frd", "-", "--zma", "/dev/stdout", "--values", "-"}, ""},
      {{"--frd", "/dev/null", "--zma", "/dev/null"}, ""},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.args);
    // Streams and /dev/null may be shared, so these runs must succeed; the checks below are for
    // refusals only.
    if (c.refused.empty()) {
      EXPECT_EQ(o.code, 0) << o.err;
      continue;
    }
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, "ducton-batch: " + c.refused + "\n");
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(std::ifstream(File("s.txt")).good());
    EXPECT_FALSE(std::ifstream(File("new.txt")).good());
    EXPECT_EQ(FileBytes(File("old.txt")), "old");
  }
  // A FIFO takes the outputs one after the other.
  const Outcome fifo =
      Run({"--frd", File("fifo"), "--zma", File("fifo")},
          "cat " + ShellQuoted(File("fifo")) + " > " + ShellQuoted(File("read.txt")) + " & ");
  // A plain open of a FIFO for writing waits until a reader opens the other end, so cat has to be
  // running in the background before the tool starts.
  EXPECT_EQ(fifo.code, 0) << fifo.err;
}

// Bad input exits 2; a file that cannot be read or written, 5. The message names the reason.
TEST_F(Batch, BadInputAndFileFailuresAreNamedOnOneLine) {
  Design unreadableKind = StartupDesign();
  std::string text = WriteJobText(unreadableKind, {});
  // Only the digit before the colon is replaced, so the rest of the file stays a whole job and the
  // one thing left to complain about is the integer 'x'.
  text.replace(text.find("0 : AcoustaStuf"), 1, "x");
  SafeSave(File("kind.dcn"), text);
  // The first line differs from the real mark in case alone, so the mark has to be compared
  // exactly.
  SafeSave(File("magic.dcn"), "dcn\r\n");
  const std::string whole = WriteJobText(StartupDesign(), {});
  std::size_t end = 0;
  for (int line = 0; line < 50; ++line) end = whole.find("\r\n", end) + 2;
  SafeSave(File("cut.dcn"), whole.substr(0, end));
  std::string huge;  // every number line out of range
  // Walks the text line by line and relies on each line, the last included, ending in CRLF: find
  // would otherwise give npos, and npos + 2 wraps round to 1 and starts the walk again.
  for (std::size_t at = 0; at < whole.size(); at = whole.find("\r\n", at) + 2) {
    const std::string line = whole.substr(at, whole.find("\r\n", at) - at);
    huge += (line.size() == 17 && line[11] == 'E' ? std::string("1E+0309") : line) + "\r\n";
  }
  SafeSave(File("huge.dcn"), huge);
  SafeSave(File("empty.dcn"), "");
  const std::string noFolder = std::string(": ") + std::strerror(ENOENT);
  struct Case {
    std::vector<std::string> args;
    std::string named;
    int code = 2;
  };
  // The code is 2 unless a row says otherwise; the rows with 5 fail on the file itself, not on
  // what it holds. /dev/zero never ends, so "file too large" also shows that the read is bounded.
  // 1e400 is well formed but beyond a double, and is refused like a malformed number.
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "unknown option 'frobnicate'"},
      {{"--frobnicate=3"}, "unknown option 'frobnicate'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--hz"}, "missing value after '--hz'"},
      {{"--help=yes"}, "unexpected value after '--help'"},
      {{"--hz=30"}, "'30'"},
      {{"--job", ""}, "--job needs a file name"},
      {{"--hz", "30"}, "'30'"},
      {{"--msec", "15"}, "'15'"},
      {{"--path", "1,5"}, "'1,5'"},
      {{"--path", "1e400"}, "'1e400'"},
      {{"--job", File("missing.dcn")},
       "cannot read job file '" + File("missing.dcn") + "'" + noFolder,
       5},
      {{"--job", dir_},
       std::string("cannot read job file '" + dir_ + "': ") + std::strerror(EISDIR),
       5},
      {{"--job", "/dev/zero"}, "cannot read job file '/dev/zero': file too large", 5},
      {{"--job", File("magic.dcn")}, "is not a job: it does not begin with \"DCN\""},
      {{"--job", File("empty.dcn")}, "is not a job: the file is empty"},
      {{"--job", File("kind.dcn")}, "'x' is not a valid integer value"},
      {{"--job", File("cut.dcn")}, "cut.dcn': the file ends at line 50 of 117"},
      {{"--job", File("huge.dcn")}, "huge.dcn': line 16: 1E+0309 is out of range"},
      {{"--draw", "response,frob"}, "unknown --draw command 'frob'"},
      {{"--draw", ""}, "unknown --draw command ''"},
      {{"--values", File("no/such/dir.csv")}, "dir.csv'" + noFolder, 5},
      {{"--save-job", File("no/such/dir.dcn")}, "cannot write job file", 5},
      {{"--bmp", File("no/such/dir.bmp")}, "cannot write BMP file", 5},
      {{"--zma", File("no/such/dir.zma")}, "cannot write export file", 5},
      {{"--re", "0"}, "'0'"},
      {{"--re", "8,2"}, "'8,2'"},
      {{"--ref-band", "300:100"}, "'300:100'"},
      {{"--ref-band", "100:100"}, "'100:100'"},
      {{"--ref-band", "100"}, "'100'"},
      {{"--ref-band", "0:100"}, "'0:100'"},
      {{"--ref-band", "a:b"}, "'a:b'"},
      {{"--figures", File("no/such/dir.csv")}, "cannot write figures file", 5},
      {{"--limits", File("no/such/dir.csv")}, "cannot write limits file", 5},
  };
  for (const Case& c : cases) {
    // An output of its own, given first so that a case's own output option overrides it.
    std::vector<std::string> args = {"--png", File("never.png")};
    // The case's arguments go last because the last of a repeated option counts. Without the --png
    // in front, many cases would stop at "nothing to write" and never reach the fault they test.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.code, c.code) << c.named;
    EXPECT_EQ(o.err.rfind("ducton-batch: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
    // The first newline is also the last character, so the message is exactly one line and is
    // properly ended.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_EQ(o.out, "") << c.named;
    EXPECT_FALSE(std::ifstream(File("never.png")).good()) << c.named;
  }
  // A bad command list is found before anything is written.
  EXPECT_EQ(Run({"--values", File("v.csv"), "--draw", "wipe,nope"}).code, 2);
  // The list starts with the valid command "wipe", so the whole list has to be checked before the
  // values are written, not each command as it is drawn.
  EXPECT_FALSE(std::ifstream(File("v.csv")).good());
}

// A job followed by more than any job holds, from a file and from a FIFO whose writer would
// go on for megabytes: a reader without a bound takes the job, the bounded one stops.
TEST_F(Batch, AJobFileIsReadNoFurtherThanAJobCanBe) {
  const std::string job = WriteJobText(StartupDesign(), {});
  SafeSave(File("job.dcn"), job);
  // These two files stand on either side of the limit: the padded one is over it by the length of
  // the job, and the largest is filled with spaces to exactly kJobFileMaxBytes.
  SafeSave(File("padded.dcn"), job + std::string(kJobFileMaxBytes, ' '));
  SafeSave(File("largest.dcn"), job + std::string(kJobFileMaxBytes - job.size(), ' '));
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
  // The writer runs in the background, since it waits for the tool to open the FIFO. It still has
  // megabytes to write when the tool stops reading, and 2>/dev/null hides any complaint about the
  // broken pipe.
  const std::string feed = "(cat " + ShellQuoted(File("job.dcn")) +
                           "; head -c 8000000 /dev/zero) > " + ShellQuoted(File("fifo")) +
                           " 2>/dev/null & ";
  struct Case {
    std::string path, prefix;
  };
  for (const Case& c : {Case{File("padded.dcn"), ""}, Case{File("fifo"), feed}}) {
    const Outcome o = Run({"--job", c.path, "--values", File("v.csv")}, c.prefix);
    EXPECT_EQ(o.code, 5) << c.path;
    EXPECT_EQ(o.err, "ducton-batch: cannot read job file '" + c.path + "': file too large\n");
    EXPECT_FALSE(std::ifstream(File("v.csv")).good());
  }
  // The limit is inclusive, and blanks after the job do no harm, so it is the size alone that
  // refuses the padded file.
  EXPECT_EQ(Run({"--job", File("largest.dcn"), "--values", File("v.csv")}).code, 0);
}

TEST_F(Batch, UnsolvableDesignExits3) {
  Design d = StartupDesign();
  d.DriverData[1] = 0;  // zero moving mass, possible only from a file
  const Outcome o = Run({"--job", WriteJob("zero.dcn", d), "--values", File("v.csv")});
  // Exit 3 sets a readable job that cannot be computed apart from a malformed one, which gives 2.
  EXPECT_EQ(o.code, 3) << o.err;
  EXPECT_EQ(o.err.rfind("ducton-batch: the sweep cannot solve this design: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("Moving mass"), std::string::npos) << o.err;  // the value at fault
  EXPECT_FALSE(std::ifstream(File("v.csv")).good());
}

// Sweep arrays that are finite can still give graph values that are not: such a design is as
// unsolvable as any other, and no value is written.
TEST_F(Batch, NonFiniteGraphValuesExit3) {
  struct Case {
    const char* name;
    int driverSlot;  // -1: none
    double driverValue;
    double damping;  // of section 1
    std::vector<std::string> args;
  };
  // Each row pushes one quantity to an extreme that a double still holds, so the job reads without
  // error and the failure can only appear in the computed graphs. The last row does it with an
  // option instead of the job.
  const std::vector<Case> cases = {
      {"q6", 6, 1e-300, 1.0, {}},      {"m1", 1, 1e300, 1.0, {}},
      {"bl3", 3, 1e300, 1.0, {}},      {"bl3tiny", 3, 1e-300, 1.0, {}},
      {"l4", 4, 1e300, 1.0, {}},       {"r5", 5, 1e300, 1.0, {}},
      {"damping", -1, 0.0, 1e300, {}}, {"path", -1, 0.0, 1.0, {"--path", "1e308"}},
  };
  for (const Case& c : cases) {
    Design d = StartupDesign();
    if (c.driverSlot >= 0) d.DriverData[c.driverSlot] = c.driverValue;
    d.SectionDamping[1] = c.damping;
    std::vector<std::string> args = {"--job", WriteJob(std::string(c.name) + ".dcn", d), "--values",
                                     File("v.csv")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.code, 3) << c.name << ": " << o.err;
    EXPECT_EQ(o.err.rfind("ducton-batch: the sweep cannot solve this design: The ", 0), 0u)
        << o.err;
    // The message names the frequency where the value failed, not just the graph.
    EXPECT_NE(o.err.find(" Hz is not a finite number"), std::string::npos) << o.err;
    EXPECT_FALSE(std::ifstream(File("v.csv")).good()) << c.name;
  }
}

// One line of the --values table. The members are filled by column position, in the order graph,
// point, hz, value, row.
struct Row {
  std::string graph;
  int point = 0, row = 0;
  double hz = 0, value = 0;
};

// The header comes back through the reference so that the caller can check it. A field that is no
// integer makes std::stoi throw, which fails the test; the doubles go through strtod, which gives
// back the exact value when 17 digits were written.
std::vector<Row> ParseCsv(const std::string& text, std::string& header) {
  std::istringstream in(text);
  std::getline(in, header);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Row r;
    std::string field;
    std::getline(f, r.graph, ',');
    std::getline(f, field, ',');
    r.point = std::stoi(field);
    std::getline(f, field, ',');
    r.hz = std::strtod(field.c_str(), nullptr);
    std::getline(f, field, ',');
    r.value = std::strtod(field.c_str(), nullptr);
    std::getline(f, field, ',');
    r.row = std::stoi(field);
    rows.push_back(r);
  }
  return rows;
}

// Checks a whole --values table against a sweep made here. The design is taken by value because
// Recompute may repair it in place. An ASSERT that fails in here ends this function only, not the
// test that called it.
void ExpectValuesOf(const std::string& csv, Design d, const SimSettings& s) {
  auto results = std::make_unique<SweepResults>();
  ASSERT_TRUE(Recompute(d, s, *results).ok);
  // The order of this list is the order of the blocks in the file, since the loop below walks both
  // together.
  const std::vector<std::pair<std::string, GraphSeries>> graphs = {
      {"response", ResponseSeries(d, s, *results)},
      {"excursion", ExcursionSeries(s, *results)},
      {"impedance", ImpedanceSeries(*results)},
      {"delay", GroupDelaySeries(s, *results)},
      {"cone", ConeSeries(d, s, *results)},
      {"pipe", PipeSeries(d, s, *results)},
      {"throat", ThroatSeries(*results)}};
  std::string header;
  const std::vector<Row> rows = ParseCsv(csv, header);
  EXPECT_EQ(header, "graph,point,hz,value,row");
  // Excursion has 136 points and the other six graphs 135 each: 136 + 6 * 135 = 946 rows.
  ASSERT_EQ(rows.size(), 136u + 6 * 135u);
  std::size_t i = 0;
  // `i` runs on through the whole table while `k` starts again at 1 for each graph, as the point
  // column does.
  for (const auto& [name, series] : graphs) {
    ASSERT_EQ(series.last, name == "excursion" ? 136 : 135);
    for (int k = 1; k <= series.last; ++k, ++i) {
      const Row& r = rows[i];
      ASSERT_EQ(r.graph, name) << i;
      EXPECT_EQ(r.point, k);
      // The sweep works in radians per second, and dividing by two pi gives Hz. The comparison is
      // exact, so the tool has to derive the frequency by the same arithmetic.
      EXPECT_EQ(r.hz, SweepOmega(s.HzStart, k) / 6.283185307179586477) << name << k;
      EXPECT_EQ(r.value, series.value[k]) << name << k;  // 17 digits give the double back
      EXPECT_EQ(r.row, series.row[k]) << name << k;
    }
  }
}

TEST_F(Batch, ValuesOfTheStartupDesign) {
  // "-" as a file name sends the table to standard output, so nothing but the table may be printed
  // there.
  const Outcome o = Run({"--values", "-"});
  ASSERT_EQ(o.code, 0) << o.err;
  SimSettings s;
  ExpectValuesOf(o.out, StartupDesign(), s);
}

TEST_F(Batch, ValuesWithJobAndSettings) {
  Design d = StartupDesign();
  d.PipeData[9] = 2;
  d.PipeData[0] = 3.5;
  d.DriverData[2] = 38;
  const std::string in = WriteJob("in.dcn", d);
  SimSettings s;
  s.HzStart = 100;
  s.MsecScale = 40;
  s.PathDiff = -0.25;
  // The expected values start from the job as read back, not from `d`, because the tool sees only
  // the digits that the file holds.
  Design read;
  JobDescription job;
  ASSERT_EQ(ReadJobText(FileBytes(File("in.dcn")), read, job).error, JobReadError::None);
  // Values after the option or joined to it by '='; the last of a repeated option counts.
  const std::vector<std::vector<std::string>> spellings = {
      {"--job", in, "--hz", "100", "--msec", "40", "--path", "-0.25", "--values", File("v.csv")},
      {"--job=" + in, "--hz=20", "--hz=100", "--msec=40", "--path=-0.25",
       "--values=" + File("v.csv")}};
  for (const auto& args : spellings) {
    // The second spelling writes to the same file, so without this a run that wrote nothing would
    // pass on the table of the first.
    std::remove(File("v.csv").c_str());
    const Outcome o = Run(args);
    ASSERT_EQ(o.code, 0) << o.err;
    ExpectValuesOf(FileBytes(File("v.csv")), read, s);
  }
}

TEST_F(Batch, SavedJobCarriesTheEngineRepairs) {
  Design d = StartupDesign();
  // Two zeros that the engine replaces with small positive values instead of refusing the design,
  // unlike the zero moving mass of UnsolvableDesignExits3.
  d.DriverData[3] = 0;
  d.PipeData[7] = 0;
  // The accented letter checks that text beyond ASCII survives the reading and writing of a job,
  // and the empty third line that it is kept as a line.
  const JobDescription job{{"first", "second \u00E9", ""}};
  const Outcome o = Run({"--job", WriteJob("in.dcn", d, job), "--save-job", File("out.dcn")});
  ASSERT_EQ(o.code, 0) << o.err;
  Design saved;
  JobDescription savedJob;
  ASSERT_EQ(ReadJobText(FileBytes(File("out.dcn")), saved, savedJob).error, JobReadError::None);
  EXPECT_EQ(saved.DriverData[3], 1e-6);
  EXPECT_EQ(saved.PipeData[7], 1e-4);
  EXPECT_EQ(savedJob.lines, job.lines);
  auto results = std::make_unique<SweepResults>();
  // Run for its effect on `d`: the repairs are made in place, so the text written from `d`
  // afterwards should match the saved file byte for byte.
  Recompute(d, SimSettings{}, *results);
  EXPECT_EQ(FileBytes(File("out.dcn")), WriteJobText(d, job));
}

TEST_F(Batch, ExportsAreTheExportFunctionsOwn) {
  Design d = StartupDesign();
  d.PipeData[9] = 2;
  const JobDescription job{{"Exported", "", ""}};
  const Outcome o = Run({"--job", WriteJob("in.dcn", d, job), "--path", "0.3", "--re", "6.4",
                         "--frd", File("r.frd"), "--frd-cone", File("c.frd"), "--frd-pipe",
                         File("p.frd"), "--zma", File("z.zma")});
  ASSERT_EQ(o.code, 0) << o.err;
  SimSettings s;
  // Has to repeat the --path given to the tool, as the 6.4 passed to ExportFileText below repeats
  // --re.
  s.PathDiff = 0.3;
  auto results = std::make_unique<SweepResults>();
  ASSERT_TRUE(Recompute(d, s, *results).ok);
  struct Case {
    std::string file;
    ExportKind kind;
  };
  for (const Case& c : {Case{"r.frd", ExportKind::Response}, Case{"c.frd", ExportKind::Cone},
                        Case{"p.frd", ExportKind::Pipe}, Case{"z.zma", ExportKind::Impedance}}) {
    const ExportText expected = ExportFileText(c.kind, d, s, *results, job, 6.4);
    ASSERT_TRUE(expected.ok) << expected.message;
    EXPECT_EQ(FileBytes(File(c.file)), expected.text) << c.file;
  }
}

// The data lines of an export, without its comments (which name the DC resistance).
std::vector<std::vector<double>> ExportPoints(const std::string& text) {
  std::vector<std::vector<double>> points;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Lines that begin with '*' are comments in these exports.
    if (line.empty() || line[0] == '*') continue;
    std::istringstream fields(line);
    // A field that is missing from the line reads as 0, so a short line shows up as a difference
    // between two exports and not as a random value.
    double hz = 0, magnitude = 0, phase = 0;
    fields >> hz >> magnitude >> phase;
    points.push_back({hz, magnitude, phase});
  }
  return points;
}

// Two woofers in series and in parallel sound the same; their impedance in ohms, from 8 ohms a
// coil without --re, differs by N^2.
TEST_F(Batch, SeriesAndParallelDriversDifferInTheImpedancesOhmsOnly) {
  // The index is the value put in WiringSlot: 0 for parallel, 1 for series.
  std::vector<std::vector<double>> response[2], impedance[2];
  for (int series = 0; series < 2; ++series) {
    Design d = StartupDesign();
    d.DriverData[DriverCountSlot] = 2;
    d.DriverData[WiringSlot] = series;
    const Outcome o =
        Run({"--job", WriteJob("two.dcn", d), "--frd", File("r.frd"), "--zma", File("z.zma")});
    ASSERT_EQ(o.code, 0) << o.err;
    response[series] = ExportPoints(FileBytes(File("r.frd")));
    impedance[series] = ExportPoints(FileBytes(File("z.zma")));
    // Two coils of 8 ohms make 2 * 8 = 16 ohms in series and 8 / 2 = 4 in parallel. The export's
    // comment lines carry this figure, which is why ExportPoints leaves them out.
    EXPECT_NE(FileBytes(File("z.zma")).find(series ? "16 ohms" : "4 ohms"), std::string::npos);
  }
  EXPECT_EQ(response[0], response[1]);
  ASSERT_EQ(impedance[0].size(), impedance[1].size());
  for (std::size_t i = 0; i < impedance[0].size(); ++i) {
    // The factor is 16 / 4 = 4, or N squared for N = 2. The tolerance is a thousandth of the
    // series value, about 0.016 at 16 ohms, while the phase below must agree exactly, since
    // scaling the impedance does not turn it.
    EXPECT_NEAR(impedance[1][i][1], 4.0 * impedance[0][i][1], 1e-3 * impedance[1][i][1]) << i;
    EXPECT_EQ(impedance[1][i][2], impedance[0][i][2]) << i;
  }
}

TEST_F(Batch, AFailedWriteKeepsTheOldFile) {
  SafeSave(File("old.zma"), "old contents");
  Design d = StartupDesign();
  d.DriverData[1] = 0;  // the sweep refuses it, so nothing may be written
  // The run has to end on the failed sweep, before the output file is opened for writing.
  EXPECT_EQ(Run({"--job", WriteJob("zero.dcn", d), "--zma", File("old.zma")}).code, 3);
  EXPECT_EQ(FileBytes(File("old.zma")), "old contents");
}

// A shell's `ulimit -f` leaves SIGXFSZ at its default, which would end the run with the
// temporary file left behind; the tool reports the limit like any failed write instead.
TEST_F(Batch, AFileSizeLimitIsReportedNotFatal) {
  SafeSave(File("old.csv"), "old contents");
  // The limit is a single block, far less than the 946 rows of the values table need, so the write
  // fails part of the way through.
  const Outcome o = Run({"--values", File("old.csv")}, "ulimit -f 1; ");
  EXPECT_EQ(o.code, 5);
  EXPECT_NE(o.err.find(std::strerror(EFBIG)), std::string::npos) << o.err;
  EXPECT_EQ(FileBytes(File("old.csv")), "old contents");
  // Counts the names in the folder that contain old.csv. The file itself makes one, and a
  // temporary named after it would make two.
  EXPECT_EQ(std::system(("test $(ls '" + dir_ + "' | grep -c old.csv) -eq 1").c_str()), 0)
      << "a temporary was left beside the old file";
}

TEST_F(Batch, PicturesAreTheGraphCommandsOwn) {
  // The empty list leaves --draw out, so that the start-up picture alone is compared. The others
  // mix graphs with commands that change the range or the scale between them, so the order of the
  // names matters.
  const std::vector<std::string> lists = {
      "", "response,excursion,bold,msec40,delay,hz10,impedance,conepipe,throat",
      "response,wipe,throat,hz100,hz20,delay,msec10,bold"};
  for (const std::string& list : lists) {
    std::vector<std::string> args = {"--bmp", File("g.bmp"), "--png", File("g.png")};
    if (!list.empty()) args.insert(args.end(), {"--draw", list});
    const Outcome o = Run(args);
    ASSERT_EQ(o.code, 0) << o.err;

    // Built anew for each list, because the hz and msec commands change the settings and the
    // sweep, and the next run of the tool starts from the defaults.
    Design d = StartupDesign();
    SimSettings s;
    auto results = std::make_unique<SweepResults>();
    ASSERT_TRUE(Recompute(d, s, *results).ok);
    GraphCanvas canvas;
    DrawStartupPicture(canvas);
    GraphState graph;
    GraphContext g{d, s, *results, canvas, graph, {}};
    std::istringstream names(list);
    std::string name;
    // Repeats the list on a canvas of our own, one command after the other in the same context. An
    // empty list gives no names, so nothing is drawn after the start-up picture.
    while (std::getline(names, name, ',')) {
      if (name == "response") ShowGraph(g, GraphKind::Response);
      if (name == "excursion") ShowGraph(g, GraphKind::Excursion);
      if (name == "impedance") ShowGraph(g, GraphKind::Impedance);
      if (name == "delay") ShowGraph(g, GraphKind::GroupDelay);
      if (name == "conepipe") ShowGraph(g, GraphKind::ConePipe);
      if (name == "throat") ShowGraph(g, GraphKind::ThroatImpedance);
      if (name == "bold") BoldTrace(g);
      if (name == "wipe") Wipe(g);
      // The number follows the prefix: "hz100" gives 100 from index 2, and "msec40" below gives 40
      // from index 4.
      if (name.rfind("hz", 0) == 0) SetHzRange(g, std::stoi(name.substr(2)));
      if (name.rfind("msec", 0) == 0) SetMsecScale(g, std::stoi(name.substr(4)));
    }
    const std::string bmp = FileBytes(File("g.bmp"));
    // A BMP begins with a 14-byte file header and a 40-byte info header, 54 in all. Checking the
    // size first keeps the reads of bytes below in range.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Offset 28 is the low byte of the bit count. The cast keeps a char that may be signed from
    // turning negative.
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24u) << "bits per pixel";
    ExpectSamePixels(QImage(QString::fromStdString(File("g.bmp")), "BMP"), canvas, "bmp " + list);
    ExpectSamePixels(QImage(QString::fromStdString(File("g.png")), "PNG"), canvas, "png " + list);
  }
}

TEST_F(Batch, RunsWithoutADisplay) {
  // The prefix ends without a semicolon, so env itself starts the tool, with the platform and
  // display variables removed from its environment.
  const Outcome o = Run({"--draw", "response", "--png", File("g.png")},
                        "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(o.code, 0) << o.err;
  // A PNG file starts with a byte that is not text, followed by the letters PNG, so the check
  // begins at index 1.
  EXPECT_EQ(FileBytes(File("g.png")).substr(1, 3), "PNG");
}

// The four files are the library's own for the job, in the folder (made for them), named
// after the job; the report has three pages with the figures and their bands as text.
TEST_F(Batch, BuildSheetWritesTheFourFiles) {
  Design d = StartupDesign();
  d.PipeData[ChamberSlot] = 3.0;
  d.PipeData[StubSlot] = 0.2;
  // Neither level of this path exists yet, so the tool has to make the parent folder as well.
  const std::string folder = File("sheet/inner");
  const Outcome o = Run({"--job", WriteJob("tower.dcn", d), "--build-sheet", folder, "--runs", "3",
                         "--panel", "15", "--width", "200", "--ref-band", "80:250"});
  ASSERT_EQ(o.code, 0) << o.err;
  // These inputs have to match --runs, --panel and --width above; the layout made from them gives
  // the expected cut list and model.
  BuildInputs in;
  in.runs = 3;
  in.panelMm = 15;
  in.widthMm = 200;
  const FoldLayout f = LayOutLine(d, in);
  ASSERT_TRUE(f.ok()) << f.problem;
  EXPECT_EQ(FileBytes(folder + "/tower-cutlist.csv"), CutListCsv(CutList(f), Units{}));
  EXPECT_EQ(FileBytes(folder + "/tower.scad"), ScadModelText(f, "tower"));
  EXPECT_EQ(FileBytes(folder + "/tower.svg").substr(0, 5), "<?xml");
  EXPECT_EQ(FileBytes(folder + "/tower-report.pdf").substr(0, 5), "%PDF-");
  DUCTON_NEED_TOOL("pdftotext");
  DUCTON_NEED_TOOL("pdfinfo");
  const std::string pdf = ShellQuoted(folder + "/tower-report.pdf");
  EXPECT_NE(RunTool("pdfinfo " + pdf).output.find("Pages:           3"), std::string::npos);
  const std::string text = RunTool("pdftotext -layout " + pdf + " -").output;
  auto results = std::make_unique<SweepResults>();
  // The sweep may repair the design, so it works on a copy and `d` stays as the job file has it.
  Design swept = d;
  ASSERT_TRUE(Recompute(swept, SimSettings{}, *results).ok);
  const ReferenceBand band{80, 250};
  const DesignFigures figures = ComputeDesignFigures(swept, SimSettings{}, *results, band);
  // The label and the value are looked for separately, because the layout tool decides how much
  // space stands between them.
  for (const FigureRow& row : FigureRows(figures, swept, Units{}, band)) {
    EXPECT_NE(text.find(row.first), std::string::npos) << row.first;
    EXPECT_NE(text.find(row.second), std::string::npos) << row.second;
  }
  for (const std::string& shown : FigureBands(band))
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  EXPECT_NE(text.find("mean over 80\u2013250 Hz"), std::string::npos);
  for (const char* heading : {"Design report: tower", "Response", "Impedance", "Cut list",
                              "Partition 1", "Outside height"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
}

// The job's port and drivers reach the files; two runs of one job, each with the hashes
// salted its own way, write the same report byte for byte.
TEST_F(Batch, BuildSheetDrawsThePortAndTheDriversTheSameEachTime) {
  // The port of 40 sq cm by 0.1 m holds 40 * 10 = 400 cubic cm of air, which is the "0.40 liters"
  // looked for in the report below. The last two arguments give the "2 drivers, series" of the
  // drawing.
  const Design d = WithDrivers(WithPort(WithTaper(StartupDesign(), Linear, 360), 40, 0.1), 2, true);
  const std::string job = WriteJob("mltl.dcn", d);
  ASSERT_EQ(Run({"--job", job, "--build-sheet", File("a"), "--runs", "2"}).code, 0);
  ASSERT_EQ(Run({"--job", job, "--build-sheet", File("b"), "--runs", "2"}).code, 0);
  for (const char* name : {"/mltl.svg", "/mltl-cutlist.csv", "/mltl.scad", "/mltl-report.pdf"})
    EXPECT_EQ(FileBytes(File("a") + name), FileBytes(File("b") + name)) << name;
  const std::string report = FileBytes(File("a") + "/mltl-report.pdf");
  // A creation date would make two reports of one job differ whenever the clock had moved on
  // between the runs, so the comparison above could pass by luck if one were written.
  EXPECT_EQ(report.find("/CreationDate"), std::string::npos);
  EXPECT_NE(FileBytes(File("a") + "/mltl-cutlist.csv").find("\nPort board,1,82.0,"),
            std::string::npos);
  EXPECT_NE(FileBytes(File("a") + "/mltl.svg").find(">2 drivers, series<"), std::string::npos);
  DUCTON_NEED_TOOL("pdftotext");
  const std::string text =
      RunTool("pdftotext -layout " + ShellQuoted(File("a") + "/mltl-report.pdf") + " -").output;
  for (const char* shown : {"Number of drivers", "Port area - sq cm", "End port's air: 0.40 liters",
                            "Peak port velocity"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

TEST_F(Batch, BuildSheetOptionsAreChecked) {
  // The runs are checked twice: 7 is outside the range that the option takes, while 6 is a valid
  // number that this line cannot be folded into.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--values", File("v.csv"), "--runs", "2"}, "give --build-sheet DIR too"},
      {{"--build-sheet", File("s"), "--runs", "7"}, "must be 1 to 6"},
      {{"--build-sheet", File("s"), "--panel", "0"}, "positive number of millimetres"},
      {{"--build-sheet", File("s"), "--width", "wide"}, "positive number of millimetres"},
      {{"--build-sheet", "-"}, "needs a folder"},
      {{"--build-sheet", File("s"), "--runs", "6"}, "choose fewer runs"},
  };
  for (const auto& [args, message] : cases) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
  }
}

// The four files are saved with the command's other outputs: when one cannot be written, or
// the folder cannot be made, none is replaced.
TEST_F(Batch, BuildSheetIsSavedWithTheOtherOutputs) {
  const std::string values = File("v.csv"), folder = File("sheet");
  SafeSave(values, "old");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // A folder that has the report's name makes the saving of that one file fail, while the others
  // could still be written.
  ASSERT_EQ(mkdir((folder + "/design-report.pdf").c_str(), 0755), 0);  // where the PDF goes
  Outcome o = Run({"--values", values, "--build-sheet", folder});
  EXPECT_EQ(o.code, 5) << o.err;
  EXPECT_NE(o.err.find("cannot write build sheet file '" + folder + "/design-report.pdf'"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(FileBytes(values), "old");
  // Nothing blocks the drawing itself, so its absence shows that the outputs are saved together or
  // not at all.
  EXPECT_FALSE(std::ifstream(folder + "/design.svg").good());
  // The parent named here is the plain file v.csv, so no folder can be made beneath it.
  o = Run({"--values", values, "--build-sheet", values + "/sheet"});
  EXPECT_EQ(o.code, 5) << o.err;
  EXPECT_NE(o.err.find("cannot make the folder '" + values + "/sheet'"), std::string::npos)
      << o.err;
  EXPECT_EQ(FileBytes(values), "old");
}

}  // namespace
}  // namespace ducton

int main(int argc, char** argv) {
  // The pictures and the canvas use Qt in this process, so the application object is made first
  // and has to outlive all the tests. Qt takes its own options out of argv before GoogleTest reads
  // what is left.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

namespace ducton {
namespace {

// Splits a CSV line at its commas, with no handling of quotes. Empty fields count, since an empty
// field is how the tool writes a value that does not exist.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline gives no field after a trailing comma, so "a,b," would yield two fields. The third is
  // added here; without it the checks of 12 and 9 columns would fail whenever the last value is
  // empty.
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// A field holds the double back exactly (17 digits), or is empty for a value that does not exist.
void ExpectField(const std::string& field, double value, const char* name) {
  // NaN is equal to nothing, itself included, so it needs a branch of its own.
  if (std::isnan(value)) {
    EXPECT_EQ(field, "") << name;
  } else {
    EXPECT_EQ(std::strtod(field.c_str(), nullptr), value) << name << " " << field;
  }
}

// The final newline adds no empty line, so a header and one row count as two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(Batch, FiguresAreTheEnginesOwn) {
  struct Case {
    std::vector<std::string> args;
    std::int32_t hz;
    ReferenceBand band;
    Design design = StartupDesign();
  };
  // Built once and used twice in the table below: written to the job file for the tool, and kept
  // as the design computed here.
  Design ported = StartupDesign();  // a mass-loaded line with two woofers in series
  ported.PipeData[PortAreaSlot] = 30;
  ported.PipeData[PortLengthSlot] = 0.15;
  ported.DriverData[DriverCountSlot] = 2;
  ported.DriverData[WiringSlot] = 1;
  // The second band starts where the level is already more than 3 dB down: no F3.
  for (const Case& c :
       {Case{{}, 20, {}}, Case{{"--hz", "10", "--ref-band", "50:200"}, 10, {50, 200}},
        Case{{"--job", WriteJob("ported.dcn", ported)}, 20, {}, ported}}) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--figures", "-"});
    const Outcome o = Run(args);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    Design d = c.design;
    SimSettings s;
    s.HzStart = c.hz;
    auto results = std::make_unique<SweepResults>();
    ASSERT_TRUE(Recompute(d, s, *results).ok);
    const DesignFigures f = ComputeDesignFigures(d, s, *results, c.band);
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "f3_hz,f3_in_range,f6_hz,f10_hz,lref_db,peak_db,dip_db,volume_l,max_spl_min_db,"
              "max_spl_at_f3_db,exit_velocity_max_ms,exit_velocity_max_hz");
    const std::vector<std::string> v = Fields(lines[1]);
    ASSERT_EQ(v.size(), 12u) << lines[1];
    ExpectField(v[0], f.f3.hz, "f3");
    // The flag has a meaning only beside an F3, so it is empty when there is none, and not 0.
    EXPECT_EQ(v[1], std::isnan(f.f3.hz) ? "" : (f.f3.in_range ? "1" : "0"));
    ExpectField(v[2], f.f6.hz, "f6");
    ExpectField(v[3], f.f10.hz, "f10");
    ExpectField(v[4], f.lref_db, "lref");
    ExpectField(v[5], f.peak_db, "peak");
    ExpectField(v[6], f.dip_db, "dip");
    ExpectField(v[7], f.volume_l, "volume");
    ExpectField(v[8], f.max_spl_min_db, "max spl min");
    ExpectField(v[9], f.max_spl_at_f3_db, "max spl at f3");
    ExpectField(v[10], f.exit_velocity_max_ms, "exit velocity");
    ExpectField(v[11], f.exit_velocity_max_hz, "exit velocity hz");
    // Among these cases only the one on the 10 Hz range has no F3, which keeps the empty fields
    // tested too.
    EXPECT_EQ(std::isnan(f.f3.hz), c.hz == 10);  // both paths are covered
  }
}

// A study of the port: each row is the engine's figures of the design with the row's port.
TEST_F(Batch, StudiesVaryTheEndPort) {
  const Outcome o = Run({"--vary", "port_area=20:60:2,port_length=0:0.2:2", "--figures", "-"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("port_area,port_length,f3_hz,", 0), 0u) << lines[0];
  // Two steps give just the two ends of each range, and the variable named last changes fastest,
  // so the rows run 20/0, 20/0.2, 60/0, 60/0.2.
  const double areas[] = {20, 20, 60, 60}, lengths[] = {0, 0.2, 0, 0.2};
  for (int row = 0; row < 4; ++row) {
    Design d = StartupDesign();
    d.PipeData[PortAreaSlot] = areas[row];
    d.PipeData[PortLengthSlot] = lengths[row];
    auto results = std::make_unique<SweepResults>();
    ASSERT_TRUE(Recompute(d, SimSettings{}, *results).ok);
    const DesignFigures f = ComputeDesignFigures(d, SimSettings{}, *results);
    const std::vector<std::string> v = Fields(lines[static_cast<std::size_t>(row) + 1]);
    ExpectField(v[0], areas[row], "port area");
    ExpectField(v[1], lengths[row], "port length");
    ExpectField(v[2], f.f3.hz, "f3");
    // The two varied values stand in front, so a figure's column moves up by two: the exit
    // velocity goes from 10 to 12.
    ExpectField(v[12], f.exit_velocity_max_ms, "port velocity");
  }
}

TEST_F(Batch, LimitsPerPointAndNoMaxSpl) {
  Design d = StartupDesign();
  d.DriverData[7] = 0;  // no max input known
  const Outcome o =
      Run({"--job", WriteJob("in.dcn", d), "--limits", File("l.csv"), "--figures", File("f.csv")});
  ASSERT_EQ(o.code, 0) << o.err;
  // A missing maximum input is only noted: the run still exits with 0, and the figures that do not
  // need it are written.
  EXPECT_EQ(o.err, "ducton-batch: no Max SPL: the driver's max input is not positive\n");
  const std::vector<std::string> figures = Lines(FileBytes(File("f.csv")));
  ASSERT_EQ(figures.size(), 2u);
  const std::vector<std::string> f = Fields(figures[1]);
  ASSERT_EQ(f.size(), 12u);
  // The two Max SPL figures and the two exit velocity figures depend on the driver's input limit,
  // so all four are empty, while F3 does not and is still given.
  for (int i : {8, 9, 10, 11}) EXPECT_EQ(f[i], "") << i;
  EXPECT_NE(f[0], "");

  const std::vector<std::string> lines = Lines(FileBytes(File("l.csv")));
  ASSERT_EQ(lines.size(), 136u);
  EXPECT_EQ(lines[0],
            "point,hz,level_db,excursion_mm,max_spl_db,excursion_limited_db,power_limited_db,"
            "limit,exit_velocity_ms");
  SimSettings s;
  auto results = std::make_unique<SweepResults>();
  ASSERT_TRUE(Recompute(d, s, *results).ok);
  auto limits = std::make_unique<PointLimits>();
  // The limits of each point come back through the last argument; the figures returned are not
  // needed here.
  ComputeDesignFigures(d, s, *results, {}, limits.get());
  for (int k : {1, 60, 135}) {
    const std::vector<std::string> v = Fields(lines[k]);
    ASSERT_EQ(v.size(), 9u) << lines[k];
    EXPECT_EQ(v[0], std::to_string(k));
    ExpectField(v[1], limits->hz[k], "hz");
    ExpectField(v[2], limits->level_db[k], "level");
    ExpectField(v[3], limits->excursion_mm[k], "excursion");
    EXPECT_EQ(v[4], "");  // max SPL
    // The excursion limit does not depend on the maximum input, so it is still known. The overall
    // maximum, the name of the limit and the exit velocity need both limits and stay empty.
    ExpectField(v[5], limits->excursion_limited_db[k], "excursion limited");
    EXPECT_EQ(v[6], "");  // power limited
    EXPECT_EQ(v[7], "");
    EXPECT_EQ(v[8], "");
  }
  // With both limits known every point names the one that limits it.
  const Outcome full = Run({"--limits", "-"});
  ASSERT_EQ(full.code, 0) << full.err;
  const std::vector<std::string> rows = Lines(full.out);
  ASSERT_EQ(rows.size(), 136u);
  // Starts at 1 to pass over the header; the limit's name is in the eighth column, index 7.
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::string limit = Fields(rows[k])[7];
    EXPECT_TRUE(limit == "excursion" || limit == "power") << rows[k];
  }
}

// A vanishing but positive peak excursion takes the Max SPL past what a double holds: no
// figure, an empty field, never "-inf".
TEST_F(Batch, AMaxSplPastADoublesRangeIsAnEmptyField) {
  Design d = StartupDesign();
  d.DriverData[8] = 1e-300;
  const Outcome o =
      Run({"--job", WriteJob("tiny.dcn", d), "--figures", "-", "--limits", File("l.csv")});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<std::string> figures = Lines(o.out);
  ASSERT_EQ(figures.size(), 2u);
  const std::vector<std::string> f = Fields(figures[1]);
  ASSERT_EQ(f.size(), 12u);
  EXPECT_EQ(f[8], "");  // max_spl_min_db
  EXPECT_NE(f[0], "");
  // None of the column names contains "inf", so the whole text can be searched, header included.
  EXPECT_EQ(o.out.find("inf"), std::string::npos) << o.out;
  const std::string limits = FileBytes(File("l.csv"));
  EXPECT_EQ(limits.find("inf"), std::string::npos);
  // The header and all 135 points are still written: a value that cannot be given empties its
  // field and does not drop the row.
  EXPECT_EQ(Lines(limits).size(), 136u);
}

}  // namespace
}  // namespace ducton
