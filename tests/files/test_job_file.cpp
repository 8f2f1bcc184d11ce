/*
 * Checks the job file format from both sides: the writer's exact lines, the reader's tolerance and
 * refusals, and that a design survives the trip between them. WriteJobText turns a design and its
 * description into 117 lines, and ReadJobText fills both from such text or leaves them untouched
 * and says why. Many tests compare two designs by writing both and comparing the texts, which
 * covers the stored fields at the file's nine digits. The last test goes through the disk and
 * deals in bytes instead of lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/drivers.h"
#include "engine/end_port.h"
#include "entry/numbers.h"
#include "files/file_read.h"
#include "files/job_file.h"
#include "files/safe_save.h"

namespace ducton {
namespace {

// A design with every field distinct, so a shifted or swapped line shows.
Design SampleDesign() {
  Design d;
  // The steps carry more than nine digits, so rounding shows too: driver slot 1 is 2.123456789123
  // and is written as 2.12345679.
  for (int i = 0; i < kSlots; ++i) {
    d.DriverData[i] = 1.0 + i * 1.123456789123;
    d.PipeData[i] = -0.5 + i * 0.0712345678912;
  }
  // Sections count from 1, and index 0 stays out of the file. The areas fall evenly from 1 at
  // section 1 to 0.25 at section 32, while the damping rises from 0.1 to 3.2.
  for (int i = 1; i <= kElements; ++i) {
    d.SectionAreas[i] = 1.0 - 0.75 * (i - 1) / 31.0;
    d.SectionDamping[i] = 0.1 * i;
  }
  d.StuffingKind = Wool;
  d.TaperKind = Exponential;
  d.texts = {"Caf\u00E9 \u20AC", "10\" woofer \u2013 x", "na\u00EFve"};
  return d;
}

JobDescription SampleJob() { return {{"M\u00FCller's line", "", "third \u00BD"}}; }

// Splits at CR LF only, so a lone CR or LF stays inside its line, where a test can see it. Text
// after the last CR LF is dropped; comparing Join of the result with the input reveals such a
// rest.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
  std::string text;
  for (const std::string& l : lines) text += l + eol;
  return text;
}

TEST(JobNumber, SeventeenCharactersNineDigits) {
  struct Case {
    double v;
    const char* text;
  };
  // The width is fixed: a sign or space, one digit, the point, eight decimals, E, the exponent's
  // sign and four exponent digits make 17. Zero loses its minus sign. In 1234567885 the digit
  // after the ninth is an exact half, so it goes up to 1.23456789, where rounding to even would
  // give 1.23456788.
  const Case cases[] = {
      {25, " 2.50000000E+0001"},
      {0, " 0.00000000E+0000"},
      {-0.0, " 0.00000000E+0000"},
      {-0.5, "-5.00000000E-0001"},
      {2e-12, " 2.00000000E-0012"},
      {37.125, " 3.71250000E+0001"},
      {1234567885, " 1.23456789E+0009"},  // exact half: up, not to even
      {1234567895, " 1.23456790E+0009"},
      {1999999999.5, " 2.00000000E+0009"},  // the carry moves the exponent
      {-9999999995, "-1.00000000E+0010"},
      {0.1, " 1.00000000E-0001"},
      {1.7976931348623157e308, " 1.79769313E+0308"},
      {4.9406564584124654e-324, " 4.94065646E-0324"},
  };
  for (const Case& c : cases) EXPECT_EQ(JobNumber(c.v), c.text) << c.v;
}

TEST(JobWriter, LayoutOf117Lines) {
  const std::string text = WriteJobText(SampleDesign(), SampleJob());
  const std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_EQ(lines.size(), 117u);
  EXPECT_EQ(Join(lines), text);  // nothing but CR LF ends a line
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
  }
  // Line numbers here count from 1, as the reader's messages do. The numbers stand in four blocks:
  // 16 to 31 driver data, 34 to 49 pipe data, 52 to 83 areas and 85 to 116 damping.
  const std::vector<std::pair<int, std::string>> fixed = {
      {1, "DCN"},
      {2, ""},
      {3, "M\xFCller's line"},
      {4, ""},
      {5, "third \xBD"},
      {6, ""},
      {7, "4 : Wool"},
      {8, "2 : exponential"},
      {9, ""},
      {10, "Driver mfr. / model / description -"},
      {11, "Caf\xE9 \x80"},
      {12, "10\" woofer \x96 x"},
      {13, "na\xEFve"},
      {14, ""},
      {15, "Driver data -"},
      {16, " 1.00000000E+0000"},
      {17, " 2.12345679E+0000"},
      {32, ""},
      {33, "Pipe data -"},
      {34, "-5.00000000E-0001"},
      {50, ""},
      {51, "Pipe sections - area and damping"},
      {52, " 1.00000000E+0000"},
      {83, " 2.50000000E-0001"},
      {84, ""},
      {85, " 1.00000000E-0001"},
      {116, " 3.20000000E+0000"},
      {117, "End"}};
  for (const auto& [n, content] : fixed) EXPECT_EQ(lines[n - 1], content) << "line " << n;
  // The first and last line of each block, so a block that is one line too long or too short shows
  // by a heading or blank line in its place.
  for (int n : {16, 31, 34, 49, 52, 83, 85, 116}) EXPECT_EQ(lines[n - 1].size(), 17u) << n;
}

TEST(JobWriter, KindNames) {
  const char* stuffing[] = {"AcoustaStuf", "Fiberglass", "Microfiber", "Polyester",
                            "Wool",        "Empty",      "Unlisted"};
  const char* taper[] = {"linear", "conic", "exponential", "special"};
  Design d = SampleDesign();
  for (int k = 0; k < 7; ++k) {
    d.StuffingKind = k;
    d.TaperKind = k % 4;
    const std::vector<std::string> lines = SplitCrLf(WriteJobText(d, {}));
    EXPECT_EQ(lines[6], std::to_string(k) + " : " + stuffing[k]);
    EXPECT_EQ(lines[7], std::to_string(k % 4) + " : " + taper[k % 4]);
  }
}

TEST(JobWriter, LineBreaksInTextsCannotShiftLines) {
  Design d = SampleDesign();
  // Each break character becomes one space, so CR LF leaves two. The end-of-file mark 0x1A is
  // replaced as well, since the reader would stop there.
  d.texts.model = "two\r\nlines\x1A";
  JobDescription job{{"a\nb", "c\rd", ""}};
  const std::string text = WriteJobText(d, job);
  ASSERT_EQ(SplitCrLf(text).size(), 117u);
  Design back;
  JobDescription backJob;
  ASSERT_EQ(ReadJobText(text, back, backJob).error, JobReadError::None);
  EXPECT_EQ(back.texts.model, "two  lines ");
  EXPECT_EQ(backJob.lines[0], "a b");
  EXPECT_EQ(backJob.lines[1], "c d");
  EXPECT_EQ(JobNumber(back.DriverData[15]), JobNumber(d.DriverData[15]));
}

TEST(JobReader, RoundTripToNineDigits) {
  Design d = SampleDesign();
  d.PipeData[11] = 1;
  d.DriverData[15] = -123.456789e-7;
  const JobDescription job = SampleJob();
  Design back;
  back.SectionAreas[0] = 42;  // index 0 is not part of the file
  JobDescription backJob;
  ASSERT_EQ(ReadJobText(WriteJobText(d, job), back, backJob).error, JobReadError::None);
  EXPECT_EQ(back.texts.manufacturer, d.texts.manufacturer);
  EXPECT_EQ(back.texts.model, d.texts.model);
  EXPECT_EQ(back.texts.description, d.texts.description);
  EXPECT_EQ(backJob.lines, job.lines);
  EXPECT_EQ(back.StuffingKind, Wool);
  EXPECT_EQ(back.TaperKind, Exponential);
  EXPECT_EQ(back.SectionAreas[0], 42);
  // Two demands: the value read is exactly the one its written form stands for, and rounding to
  // nine digits moved it by at most half a unit of the ninth digit, which is 5e-9 of a value whose
  // first digit is 1 and less for others.
  const auto same9 = [](double a, double b) {
    return *ReadNumber(JobNumber(a)) == b && std::fabs(a - b) <= 5e-9 * std::fabs(a);
  };
  for (int i = 0; i < kSlots; ++i) {
    EXPECT_TRUE(same9(d.DriverData[i], back.DriverData[i])) << "driver " << i;
    EXPECT_TRUE(same9(d.PipeData[i], back.PipeData[i])) << "pipe " << i;
  }
  for (int i = 1; i <= kElements; ++i) {
    EXPECT_TRUE(same9(d.SectionAreas[i], back.SectionAreas[i])) << "area " << i;
    EXPECT_TRUE(same9(d.SectionDamping[i], back.SectionDamping[i])) << "damping " << i;
  }
  // A second round trip is exact: what was read is what is written again.
  Design again;
  JobDescription againJob;
  ASSERT_EQ(ReadJobText(WriteJobText(back, backJob), again, againJob).error, JobReadError::None);
  EXPECT_EQ(WriteJobText(again, againJob), WriteJobText(back, backJob));
}

// The port and the drivers live in slots every job file has: an old job reads as no port and one
// driver, a job with them keeps them.
TEST(JobReader, PortAndDriversRoundTripAndOldJobsHaveNone) {
  Design ported = StartupDesign();
  ported.PipeData[PortAreaSlot] = 45.5;
  ported.PipeData[PortLengthSlot] = 0.123;
  ported.DriverData[DriverCountSlot] = 3;
  ported.DriverData[WiringSlot] = 1;
  struct Case {
    const char* name;
    Design design;
    bool port;
    int drivers;
    bool series;
  };
  for (const Case& c : {Case{"old", StartupDesign(), false, 1, false},
                        Case{"ported, three in series", ported, true, 3, true}}) {
    SCOPED_TRACE(c.name);
    Design back;
    JobDescription job;
    ASSERT_EQ(ReadJobText(WriteJobText(c.design, SampleJob()), back, job).error,
              JobReadError::None);
    for (int slot : {PortAreaSlot, PortLengthSlot}) {
      EXPECT_EQ(back.PipeData[slot], c.design.PipeData[slot]);
    }
    for (int slot : {DriverCountSlot, WiringSlot}) {
      EXPECT_EQ(back.DriverData[slot], c.design.DriverData[slot]);
    }
    EXPECT_EQ(HasPort(back), c.port);
    EXPECT_EQ(DriverCount(back), c.drivers);
    EXPECT_EQ(DriversInSeries(back), c.series);
  }
}

// The design a job keeps, without writing and reading the file: the same numbers.
TEST(JobReader, TheKeptDesignIsTheDesignReadBack) {
  Design d = SampleDesign();
  d.DriverData[15] = -123.456789e-7;
  // Each of these stresses the rounding in its own way: more than nine digits, a carry that turns
  // 999.999999951 into 1000, a value near the bottom of the normal doubles, and a negative zero.
  d.PipeData[LengthSlot] = 1.23456789012;
  d.PipeData[ThroatSlot] = 9.99999999951e2;  // rounds up into the next power of ten
  d.PipeData[StubSlot] = 2.3e-307;
  d.PipeData[ExitSlot] = -0.0;
  Design back;
  JobDescription job;
  ASSERT_EQ(ReadJobText(WriteJobText(d, SampleJob()), back, job).error, JobReadError::None);
  const Design kept = JobKeptDesign(d);
  EXPECT_EQ(kept.DriverData, back.DriverData);
  EXPECT_EQ(kept.PipeData, back.PipeData);
  for (int i = 1; i <= kElements; ++i) {
    EXPECT_EQ(kept.SectionAreas[i], back.SectionAreas[i]) << i;
    EXPECT_EQ(kept.SectionDamping[i], back.SectionDamping[i]) << i;
  }
  EXPECT_EQ(WriteJobText(kept, SampleJob()), WriteJobText(d, SampleJob()));
}

// Holds a valid file as separate lines. A test alters some of them, then calls Read, which joins
// them and fills d and job; lines[n - 1] is line n of the file.
class HandMadeFile : public ::testing::Test {
 protected:
  std::vector<std::string> lines = SplitCrLf(WriteJobText(SampleDesign(), SampleJob()));
  Design d;
  JobDescription job;
  JobReadResult Read(const std::string& eol = "\r\n") {
    return ReadJobText(Join(lines, eol), d, job);
  }
};

TEST_F(HandMadeFile, NumberLinesUseTheEntryGrammar) {
  // Leading blanks and a sign are allowed, a trailing blank or a comma is not. What is no number,
  // the empty line included, reads as 2e-12 without an error, while "." and a value too small for
  // a double read as 0.
  const std::vector<std::pair<std::string, double>> cases = {
      {" 2.5", 2.5},  {"2.5E1", 25},  {"2.5e1", 25}, {"+25", 25},    {"25", 25},    {".", 0},
      {"2,5", 2e-12}, {"25 ", 2e-12}, {"", 2e-12},   {"   ", 2e-12}, {"1e-400", 0}, {"x", 2e-12}};
  for (std::size_t i = 0; i < cases.size(); ++i) lines[15 + i] = cases[i].first;
  ASSERT_EQ(Read().error, JobReadError::None);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(d.DriverData[i], cases[i].second) << "'" << cases[i].first << "'";
  }
}

// A file that stops before its last line has lost values: every way of cutting one is refused,
// naming where it ends, and only a file that reaches line 117 is read.
TEST(JobReader, CutFilesAreRefusedNamingTheirLastLine) {
  const std::string whole = WriteJobText(SampleDesign(), SampleJob());
  const std::vector<std::string> lines = SplitCrLf(whole);
  const auto first = [&lines](int n) {
    return Join(std::vector<std::string>(lines.begin(), lines.begin() + n));
  };
  const std::size_t line116 = whole.rfind("\r\nEnd\r\n") - 17;  // number lines are 17 long
  const struct {
    const char* name;
    std::string text;
    const char* message;  // nullptr: read
  } cases[] = {
      {"magic only", "DCN", "the file ends at line 1 of 117"},
      {"after line 8", first(8), "the file ends at line 8 of 117"},
      {"50 of 117 lines", first(50), "the file ends at line 50 of 117"},
      {"within the last number", whole.substr(0, line116 + 7), "the file ends at line 116 of 117"},
      {"after the last number", first(116), "the file ends at line 116 of 117"},
      {"end-of-file mark in line 13", first(12) + "na\x1A" + whole,
       "the file ends at line 13 of 117"},
      {"within the End line", whole.substr(0, whole.size() - 3), nullptr},
      {"End without its line end", whole.substr(0, whole.size() - 2), nullptr},
      {"end-of-file mark after End", whole + "\x1A" + "more\r\n", nullptr},
  };
  for (const auto& c : cases) {
    Design d = StartupDesign();
    JobDescription job;
    const JobReadResult r = ReadJobText(c.text, d, job);
    if (c.message) {
      EXPECT_EQ(r.error, JobReadError::Cut) << c.name;
      EXPECT_EQ(r.message, c.message) << c.name;
      // A refused file must leave the design and the description as they were, although the lines
      // before the cut could be read.
      EXPECT_EQ(WriteJobText(d, job), WriteJobText(StartupDesign(), {})) << c.name;
    } else {
      EXPECT_EQ(r.error, JobReadError::None) << c.name << ": " << r.message;
      EXPECT_EQ(WriteJobText(d, job), whole) << c.name;
    }
  }
}

// Every value a design can hold reaches its file as a line the reader takes back.
TEST(JobReader, TheWritersExtremeValuesReadBack) {
  Design d = SampleDesign();
  // The largest double is written rounded down, as 1.79769313E+0308, so it reads back within
  // range. The smallest positive one is written as a text that still reads as itself.
  d.DriverData[0] = std::numeric_limits<double>::max();
  d.DriverData[1] = -std::numeric_limits<double>::max();
  d.DriverData[2] = std::numeric_limits<double>::denorm_min();
  d.DriverData[3] = std::numeric_limits<double>::infinity();  // written "INF": not a number
  Design back;
  JobDescription job;
  ASSERT_EQ(ReadJobText(WriteJobText(d, SampleJob()), back, job).error, JobReadError::None);
  EXPECT_EQ(back.DriverData[0], 1.79769313e308);
  EXPECT_EQ(back.DriverData[1], -1.79769313e308);
  EXPECT_EQ(back.DriverData[2], 4.94065646e-324);
  EXPECT_EQ(back.DriverData[3], 2e-12);
}

// Such a value would read back as another: every save asks first, and is told the line.
TEST(JobWriter, ANumberThatIsNotFiniteIsNamedByItsLine) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::pair<std::function<void(Design&)>, const char*> cases[] = {
      {[](Design&) {}, ""},
      {[](Design& d) { d.PipeData[VolumeSlot] = inf; },
       "line 46 (Total volume - liters) is INF, which a job file cannot hold"},
      {[](Design& d) { d.DriverData[MassSlot] = std::nan(""); },
       "line 17 (Moving mass - gm) is NAN, which a job file cannot hold"},
      {[](Design& d) { d.DriverData[13] = -inf; },
       "line 29 (spare driver slot 13) is -INF, which a job file cannot hold"},
      {[](Design& d) { d.PipeData[11] = inf; },
       "line 45 (spare pipe slot 11) is INF, which a job file cannot hold"},
      {[](Design& d) { d.PipeData[PortLengthSlot] = inf; },
       "line 48 (Port length - m) is INF, which a job file cannot hold"},
      {[](Design& d) { d.DriverData[DriverCountSlot] = inf; },
       "line 27 (Number of drivers) is INF, which a job file cannot hold"},
      {[](Design& d) { d.SectionAreas[9] = inf; },
       "line 60 (the area of section 9) is INF, which a job file cannot hold"},
      {[](Design& d) { d.SectionDamping[32] = inf; },
       "line 116 (the damping of section 32) is INF, which a job file cannot hold"},
      // the first line at fault is named
      {[](Design& d) { d.SectionAreas[1] = d.DriverData[VasSlot] = inf; },
       "line 26 (V(as) - liters) is INF, which a job file cannot hold"},
  };
  for (const auto& [spoil, fault] : cases) {
    Design d = SampleDesign();
    spoil(d);
    EXPECT_EQ(JobUnwritable(d), fault);
    if (!*fault) continue;
    // The line named is the one the writer would spoil.
    const std::size_t line = std::stoul(std::string(fault).substr(5));
    const std::vector<std::string> lines = SplitCrLf(WriteJobText(d, SampleJob()));
    EXPECT_EQ(ReadNumberText(lines[line - 1]).kind, NumberText::NotANumber) << fault;
  }
  EXPECT_EQ(JobUnwritable(StartupDesign()), "");
}

TEST_F(HandMadeFile, EndOfFileCharacterEndsTheFile) {
  lines[116] += std::string(1, '\x1A') + "ignored\r\nmore";
  ASSERT_EQ(Read().error, JobReadError::None);
  EXPECT_EQ(WriteJobText(d, job), WriteJobText(SampleDesign(), SampleJob()));
}

TEST_F(HandMadeFile, LineEndsOtherThanCrLf) {
  const std::string reference = WriteJobText(SampleDesign(), SampleJob());
  for (const char* eol : {"\n", "\r"}) {
    // Clears the result of the previous round, which would otherwise hide a read that stored
    // nothing.
    d = Design{};
    ASSERT_EQ(Read(eol).error, JobReadError::None) << int(eol[0]);
    EXPECT_EQ(WriteJobText(d, job), reference) << int(eol[0]);
  }
  std::string mixed;  // CR LF, LF and CR alternating
  // The order matters. An empty line after a lone CR gives CR, CR LF here, still two line ends.
  // Were LF next instead of CR LF, it would give CR LF, which counts as one.
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (std::size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + ends[i % 3];
  ASSERT_EQ(ReadJobText(mixed, d, job).error, JobReadError::None);
  EXPECT_EQ(WriteJobText(d, job), reference);
}

TEST_F(HandMadeFile, HeadingsAreNotLookedAtButLinesCount) {
  for (int n : {2, 6, 9, 10, 14, 15, 32, 33, 50, 51, 84}) lines[n - 1] = "anything";
  lines[0] = "DCN and more";
  // Only the first character of a kind line is read, so the name behind it may be anything.
  lines[6] = "4 whatever";
  ASSERT_EQ(Read().error, JobReadError::None);
  EXPECT_EQ(WriteJobText(d, job), WriteJobText(SampleDesign(), SampleJob()));

  lines = SplitCrLf(WriteJobText(SampleDesign(), SampleJob()));
  // The reader goes by line count alone, so nothing tells it of the shift: the file passes, and
  // each driver value lands one slot further on.
  lines.insert(lines.begin() + 14, "extra");  // everything after moves down one line
  ASSERT_EQ(Read().error, JobReadError::None);
  EXPECT_EQ(d.DriverData[0], 2e-12);  // "Driver data -" now sits on a number line
  EXPECT_EQ(d.DriverData[1], SampleDesign().DriverData[0]);
  EXPECT_EQ(JobNumber(d.DriverData[2]), JobNumber(SampleDesign().DriverData[1]));
}

// One line to alter and the refusal it must cause. Only the cases that cannot be opened give a
// reason; for the others the message says it all.
struct RefusedCase {
  const char* name;
  int line;  // 0: replace the whole text
  std::string content;
  JobReadError error;
  std::string message;
  std::string reason;  // for CannotOpen
};

TEST_F(HandMadeFile, RefusedFilesLeaveEverythingUntouched) {
  const std::string cannotOpen = "Error - can not open file";
  const std::string noMagic = "it does not begin with \"DCN\"";
  // The integer errors quote the first character of the kind line, so "-1" gives '-' and an empty
  // line gives ''. A digit past the last kind fails as a file that cannot be opened, with the
  // cause in the reason. A number too large for a double is refused, unlike text that is no
  // number, which passes as 2e-12.
  const std::vector<RefusedCase> cases = {
      {"lower-case magic", 1, "dcn", JobReadError::CannotOpen, cannotOpen, noMagic},
      {"short magic", 1, "DC", JobReadError::CannotOpen, cannotOpen, noMagic},
      {"stuffing letter", 7, "x : Wool", JobReadError::NotANumber,
       "'x' is not a valid integer value", ""},
      {"stuffing sign", 7, "-1 : Wool", JobReadError::NotANumber,
       "'-' is not a valid integer value", ""},
      {"taper empty", 8, "", JobReadError::NotANumber, "'' is not a valid integer value", ""},
      {"taper blank", 8, " 2 : conic", JobReadError::NotANumber, "' ' is not a valid integer value",
       ""},
      {"stuffing 7", 7, "7 : Unlisted", JobReadError::CannotOpen, cannotOpen,
       "line 7: the kind 7 is not one of 0 to 6"},
      {"taper 4", 8, "4 : special", JobReadError::CannotOpen, cannotOpen,
       "line 8: the kind 4 is not one of 0 to 3"},
      {"taper 9", 8, "9", JobReadError::CannotOpen, cannotOpen,
       "line 8: the kind 9 is not one of 0 to 3"},
      {"huge first value", 16, " 1E+0309", JobReadError::OutOfRange,
       "line 16: 1E+0309 is out of range", ""},
      {"huge area", 60, "1e400", JobReadError::OutOfRange, "line 60: 1e400 is out of range", ""},
      {"huge negative damping", 116, "-2.5E+0999", JobReadError::OutOfRange,
       "line 116: -2.5E+0999 is out of range", ""},
  };
  for (const RefusedCase& c : cases) {
    lines = SplitCrLf(WriteJobText(SampleDesign(), SampleJob()));
    lines[c.line - 1] = c.content;
    Design before = SampleDesign();
    before.texts.model = "untouched";
    before.DriverData[3] = 99;
    d = before;
    job = JobDescription{};
    const JobReadResult r = Read();
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_EQ(r.reason, c.reason) << c.name;
    EXPECT_EQ(WriteJobText(d, job), WriteJobText(before, JobDescription{})) << c.name;
  }
}

TEST(JobReader, MagicIsTheFirstThreeCharacters) {
  Design d;
  JobDescription job;
  for (const char* text : {"", "D", "DC", "DC\r\nN", "DC\x1AN", " DCN", "DCn"}) {
    const JobReadResult r = ReadJobText(text, d, job);
    EXPECT_EQ(r.error, JobReadError::CannotOpen) << '"' << text << '"';
    EXPECT_EQ(r.reason, *text ? "it does not begin with \"DCN\"" : "the file is empty");
  }
  EXPECT_EQ(ReadJobText("DCN", d, job).error, JobReadError::Cut);  // passes, then ends
  const std::string rest = "\r\n\r\n\r\n\r\n\r\n\r\n6\r\n3" + std::string(109 * 2, '\n');
  EXPECT_EQ(ReadJobText("DCNxyz" + rest, d, job).error, JobReadError::None);
  EXPECT_EQ(d.StuffingKind, Unlisted);
  EXPECT_EQ(d.TaperKind, Special);
}

}  // namespace
}  // namespace ducton

namespace ducton {
namespace {

TEST(JobFileBytes, WholeFilesOrFailure) {
  const std::string path = ::testing::TempDir() + "/ducton_bytes.dcn";
  // The length of 12 is given because the text contains a zero byte, at which a constructor
  // without it would stop.
  const std::string bytes("DCN\r\n\0\x1A\xFF end", 12);
  ASSERT_TRUE(SafeSave(path, bytes).ok());
  std::string back = "old";
  ASSERT_TRUE(LoadFileBytes(path, kJobFileMaxBytes, back));
  EXPECT_EQ(back, bytes);
  back = "kept";
  EXPECT_FALSE(LoadFileBytes(path + ".missing", kJobFileMaxBytes, back));
  EXPECT_FALSE(LoadFileBytes(::testing::TempDir(), kJobFileMaxBytes, back));  // a folder
  EXPECT_EQ(back, "kept");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace ducton
