/*
 * Checks the text that ExportFileText makes for a response, cone, pipe or impedance curve. The
 * fixture sweeps the startup design, and most tests then ask for the text, read it back with the
 * strict Parse and compare its numbers with those worked out from the same sweep results. A test
 * that changes the design or the settings sweeps again before it exports, while one that plants a
 * value in the results must not, as a sweep would overwrite it. Points count from 1 in the sweep
 * and from 0 in the parsed list.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <vector>

#include "engine/graph_values.h"
#include "files/response_export.h"

namespace ducton {
namespace {

// A line with the wrong number of tabs is left out of points, but one whose number does not read
// whole is still added. A right count of points therefore proves little unless badLine is checked
// too.
struct Parsed {
  std::vector<std::string> comments;
  std::vector<ExportPoint> points;
  bool commentAfterData = false;
  bool badLine = false;
};

// An empty line between others has no tabs and so counts as bad. The newline that ends the text
// starts no further line, because pos then equals the size and the loop stops.
Parsed Parse(const std::string& text) {
  Parsed p;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    // Without a closing newline end is npos, and substr cuts the huge length down to what is left
    // of the text.
    const std::string line = text.substr(pos, end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line[0] == '*') {
      p.commentAfterData |= !p.points.empty();
      p.comments.push_back(line);
      continue;
    }
    // With no tab at all t1 + 1 wraps to 0 and the second search merely scans the line again; the
    // test on t1 below rejects it.
    const std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos ||
        line.find('\t', t2 + 1) != std::string::npos) {
      p.badLine = true;
      continue;
    }
    ExportPoint e;
    char* stop = nullptr;
    // Each field must read whole, so a ',' decimal separator shows as a bad line.
    e.hz = std::strtod(line.c_str(), &stop);
    p.badLine |= stop != line.c_str() + t1;
    e.magnitude = std::strtod(line.c_str() + t1 + 1, &stop);
    p.badLine |= stop != line.c_str() + t2;
    e.phaseDegrees = std::strtod(line.c_str() + t2 + 1, &stop);
    // An empty last field leaves stop at its own start, where the terminator already stands, so
    // the first test alone would accept it.
    p.badLine |= *stop != '\0' || stop == line.c_str() + t2 + 1;
    p.points.push_back(e);
  }
  return p;
}

// A comma-decimal global locale: any stream-based formatting would show it.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class ResponseExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty third line is deliberate: it must still come out as a "* Job: " line of its own.
    job.lines = {"Test pipe", "second line", ""};
    Sweep();
  }
  void Sweep() { ASSERT_TRUE(Recompute(design, settings, results).ok); }
  ExportText Text(ExportKind kind, double re = 8.0) {
    return ExportFileText(kind, design, settings, results, job, re);
  }
  Design design = StartupDesign();
  SimSettings settings;
  SweepResults results;
  JobDescription job;
};

// The loops over every kind go through this list, so a new kind is covered by them only once it is
// added here.
const ExportKind kKinds[] = {ExportKind::Response, ExportKind::Cone, ExportKind::Pipe,
                             ExportKind::Impedance};

TEST_F(ResponseExport, FilesHoldCommentsThenAscendingTabSeparatedPointsWhateverTheLocale) {
  // A locale built from a facet has no name, so making it global leaves the C locale alone. New
  // streams write ',' while strtod in Parse goes on reading '.'.
  const std::locale old =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  for (ExportKind kind : kKinds) {
    const ExportText out = Text(kind);
    ASSERT_TRUE(out.ok) << out.message;
    const Parsed p = Parse(out.text);
    EXPECT_FALSE(p.badLine);
    EXPECT_FALSE(p.commentAfterData);
    ASSERT_EQ(p.points.size(), 135u);
    // Comment lines start with '*', so "\n20." can only match the first data line. The raw
    // characters are compared because a parsed number would not show that the last zero of the
    // four decimals was written.
    EXPECT_EQ(out.text.substr(out.text.find("\n20.") + 1, 7), "20.5860");
    EXPECT_NEAR(p.points.back().hz, 986.73, 0.005);
    for (std::size_t i = 1; i < p.points.size(); ++i) EXPECT_LT(p.points[i - 1].hz, p.points[i].hz);
    for (const ExportPoint& e : p.points) {  // wrapped, never unwrapped
      EXPECT_GT(e.phaseDegrees, -180.0);
      EXPECT_LE(e.phaseDegrees, 180.0);
    }
    EXPECT_EQ(p.comments.at(0), "* Ducton");
    EXPECT_NE(out.text.find("* Job: Test pipe\n* Job: second line\n* Job: \n"), std::string::npos);
    EXPECT_NE(out.text.find("Range: 20.59 - 986.73 Hz, 135 points, path difference: 0 m"),
              std::string::npos);
  }
  std::locale::global(old);
}

TEST_F(ResponseExport, LevelsAreWhatTheDbScaleReadsAtTheDrawnRows) {
  design.PipeData[9] = 2.0;  // RefDb 98.9917, so the reference level matters
  Sweep();
  struct Case {
    ExportKind kind;
    GraphSeries series;
  } cases[] = {{ExportKind::Response, ResponseSeries(design, settings, results)},
               {ExportKind::Cone, ConeSeries(design, settings, results)},
               {ExportKind::Pipe, PipeSeries(design, settings, results)}};
  for (const Case& c : cases) {
    const Parsed p = Parse(Text(c.kind).text);
    ASSERT_EQ(p.points.size(), 135u);
    for (int k = 1; k <= 135; ++k) {
      const double db = p.points[k - 1].magnitude;
      // 4.34 * ln(0.5) is -3.0083, which takes 102 down to the 98.9917 above; a series value of 1
      // thus reads 108.9917 dB. The tolerance leaves room for the 0.00005 that rounding to four
      // decimals can cost.
      EXPECT_NEAR(db, 4.34 * std::log(0.5) + 102.0 + 10.0 + 10.0 * std::log10(c.series.value[k]),
                  6e-5)
          << k;
      // Row 12 stands for TopDb + 10 and each dB below it is 5.6 rows further down, so a level 10
      // dB lower reads at row 68 and row 348 lies 60 dB down.
      const double readRow = 12.0 + (settings.TopDb + 10.0 - db) * 5.6;
      // The end rows are skipped: a level off the scale is held there, so its row no longer tells
      // the level.
      if (c.series.row[k] > 12 && c.series.row[k] < 348) {
        EXPECT_NEAR(readRow, c.series.row[k], 1.01) << k;
      }
    }
  }
}

TEST_F(ResponseExport, AVanishedOutputReadsAtTheGraphsFloorLevel) {
  results.ThroatVoltage[5] = Complex{0.0, 0.0};  // the cone is still at point 5
  const Parsed p = Parse(Text(ExportKind::Cone).text);
  ASSERT_EQ(p.points.size(), 135u);
  // A zero output has no logarithm, so 2e-8 stands in for it: 112 - 76.99 gives about 35.01 dB.
  EXPECT_NEAR(p.points[4].magnitude, 102.0 + 10.0 + 10.0 * std::log10(2e-8), 6e-5);
  EXPECT_EQ(ConeSeries(design, settings, results).row[5], 348);
}

TEST_F(ResponseExport, PhasesFollowTheOutputsAndThePathDifferenceRotatesOnlyThePipe) {
  const Parsed response0 = Parse(Text(ExportKind::Response).text);
  const Parsed cone0 = Parse(Text(ExportKind::Cone).text);
  const Parsed pipe0 = Parse(Text(ExportKind::Pipe).text);
  for (int k : {1, 40, 135}) {
    const Complex c = ConeOutput(results, k);
    EXPECT_NEAR(cone0.points[k - 1].phaseDegrees, std::atan2(c.im, c.re) * 180 / kPi, 6e-5);
    const Complex pv = PipeOutput(results, settings, k);
    EXPECT_NEAR(pipe0.points[k - 1].phaseDegrees, std::atan2(pv.im, pv.re) * 180 / kPi, 6e-5);
  }
  settings.PathDiff = 0.5;
  Sweep();
  const Parsed response = Parse(Text(ExportKind::Response).text);
  const Parsed cone = Parse(Text(ExportKind::Cone).text);
  const Parsed pipe = Parse(Text(ExportKind::Pipe).text);
  bool responseMoved = false;
  for (int k = 1; k <= 135; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // Exact equality is meant here: the path difference must not touch the cone, so even the
    // rounded digits agree.
    EXPECT_EQ(cone.points[i].phaseDegrees, cone0.points[i].phaseDegrees);
    EXPECT_EQ(pipe.points[i].magnitude, pipe0.points[i].magnitude);
    // The extra path in metres over 340 m/s is a delay, and delay times omega is the angle lost.
    // With omega 6200 that is about -522 degrees, more than a full turn.
    const double theta = -0.5 * TableOmega(settings.HzStart, k) / 340.0 * 180.0 / kPi;
    // Both phases are wrapped, so their difference can be whole turns away from theta; remainder
    // removes those turns. Two rounded phases can be off by 0.0001 together, which the 2e-4
    // covers.
    const double shift =
        std::remainder(pipe.points[i].phaseDegrees - pipe0.points[i].phaseDegrees - theta, 360.0);
    EXPECT_NEAR(shift, 0.0, 2e-4) << k;
    // Rotating the pipe against the cone changes their sum, so the response level has to move at
    // one point at least.
    responseMoved |= std::fabs(response.points[i].magnitude - response0.points[i].magnitude) > 0.1;
  }
  EXPECT_TRUE(responseMoved);
}

TEST_F(ResponseExport, ImpedanceIsInOhmsOfTheGivenDcResistance) {
  const GraphSeries z = ImpedanceSeries(results);
  for (double re : {8.0, 6.0, 3.2}) {
    const ExportText out = Text(ExportKind::Impedance, re);
    ASSERT_TRUE(out.ok);
    const Parsed p = Parse(out.text);
    ASSERT_EQ(p.points.size(), 135u);
    for (int k = 1; k <= 135; ++k) {
      // The series holds the squared ratio to the DC resistance, hence the root: a value of 4 with
      // 6 ohms is 12 ohms.
      EXPECT_NEAR(p.points[k - 1].magnitude, re * std::sqrt(z.value[k]), 6e-5) << k;
      const Complex i = results.SourceCurrent[k];
      // V / I: minus the current's phase.
      EXPECT_NEAR(
          std::remainder(p.points[k - 1].phaseDegrees + std::atan2(i.im, i.re) * 180 / kPi, 360.0),
          0.0, 6e-5)
          << k;
    }
    EXPECT_GT(p.points.back().phaseDegrees, 0.0);  // the coil inductance dominates at the top
    for (const ExportPoint& e : p.points) EXPECT_GT(e.magnitude, re);  // passive: never below Re
  }
  EXPECT_NE(
      Text(ExportKind::Impedance, 6.0).text.find("* DC resistance: 6 ohms\n* Hz\tohms\tdegrees\n"),
      std::string::npos);
  for (ExportKind kind : {ExportKind::Response, ExportKind::Cone, ExportKind::Pipe}) {
    EXPECT_NE(Text(kind, 6.0).text.find(
                  "* DC resistance: 6 ohms (used by the impedance only)\n* Hz\tdB\tdegrees\n"),
              std::string::npos);
    // The text is cut at the first line that starts with 2, the first data line, because the
    // comments above it differ in the resistance they state.
    EXPECT_EQ(Text(kind, 6.0).text.substr(Text(kind, 6.0).text.find("\n2")),
              Text(kind, 8.0).text.substr(Text(kind, 8.0).text.find("\n2")));  // same data
  }
}

TEST_F(ResponseExport, APhaseJustAboveMinus180IsWrittenAs180) {
  // The current's phase is 1e-7 radians, or 0.0000057 degrees, short of 180. Its negative would
  // round to -180.0000, which lies outside the range that excludes -180, so 180 is written
  // instead.
  results.SourceCurrent[1] = Complex{-0.1, 1e-8};  // impedance phase -179.99999 degrees
  const Parsed p = Parse(Text(ExportKind::Impedance).text);
  ASSERT_EQ(p.points.size(), 135u);
  EXPECT_EQ(p.points[0].phaseDegrees, 180.0);
}

TEST_F(ResponseExport, SettingsAndJobLinesNeverBreakTheCommentBlock) {
  settings.HzStart = 10;
  settings.PathDiff = -0.25;
  // The carriage return and the newline each turn into a space, hence the two spaces expected
  // below. A newline let through would leave "lines" as a data line without tabs.
  job.lines[1] = "two\r\nlines";
  Sweep();
  const ExportText out = Text(ExportKind::Pipe);
  const Parsed p = Parse(out.text);
  EXPECT_FALSE(p.badLine);
  EXPECT_EQ(p.points.size(), 135u);
  EXPECT_NE(out.text.find("* Job: two  lines\n"), std::string::npos);
  // The range is the one the points span.
  EXPECT_NE(out.text.find("* Range: 10.29 - 493.36 Hz, 135 points, path difference: -0.25 m\n"),
            std::string::npos)
      << out.text.substr(0, 300);
  EXPECT_NEAR(p.points.front().hz, 10.293, 1e-4);
  EXPECT_NEAR(p.points.back().hz, 493.36, 5e-3);
}

TEST_F(ResponseExport, LevelsNameTheDriveDistanceAndSpace) {
  struct Case {
    double hemispheres;
    const char* line;
  };
  // Only 1 and 2 have a name for their space; another value is written as a number of hemispheres.
  for (const Case& c : {Case{1.0, "* Level: dB SPL at 1 W, 1 m, half space\n"},
                        Case{2.0, "* Level: dB SPL at 1 W, 1 m, full space\n"},
                        Case{1.5, "* Level: dB SPL at 1 W, 1 m, 1.5 hemispheres\n"}}) {
    design.PipeData[9] = c.hemispheres;
    Sweep();
    for (ExportKind kind : {ExportKind::Response, ExportKind::Cone, ExportKind::Pipe}) {
      EXPECT_NE(Text(kind).text.find(c.line), std::string::npos) << c.line;
    }
    EXPECT_EQ(Text(ExportKind::Impedance).text.find("* Level:"), std::string::npos);
  }
}

TEST_F(ResponseExport, RefusesCurvesWithoutValidNumbers) {
  SweepResults none;  // every quantity zero
  // Marked as solved, so the refusal has to come from the zero values and not from a missing
  // sweep.
  none.solved = true;
  for (ExportKind kind : kKinds) {
    const ExportText out = ExportFileText(kind, design, settings, none, job, 8.0);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.text.empty());
    EXPECT_NE(out.message.find("nothing exported"), std::string::npos);
  }
  // A resistance that is not positive and finite spoils only the impedance, as the levels do not
  // depend on it.
  for (double re : {0.0, -8.0, double(NAN), double(INFINITY)}) {
    EXPECT_FALSE(Text(ExportKind::Impedance, re).ok) << re;
    EXPECT_TRUE(Text(ExportKind::Cone, re).ok) << re;
  }
}

// After a failed sweep the results are an earlier design's, not this one's.
TEST_F(ResponseExport, RefusesADesignWithoutResults) {
  // SetUp has already filled the results for the startup design, so there are plausible numbers to
  // export if the failed sweep went unnoticed.
  design.DriverData[1] = 0.0;
  ASSERT_FALSE(Recompute(design, settings, results).ok);
  for (ExportKind kind : kKinds) {
    const ExportText out = Text(kind);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message,
              "This design has no results: its frequency sweep failed; nothing exported");
  }
}

TEST(ExportNumber, FixedDecimalsWithoutNegativeZero) {
  const struct {
    double v;
    int decimals;
    // -0.00001 rounds to zero and must lose its sign, and 1e6 must show neither an exponent nor
    // grouping.
    const char* text;
  } cases[] = {{20.586, 4, "20.5860"}, {-123.456789, 4, "-123.4568"}, {-0.00001, 4, "0.0000"},
               {-0.0, 2, "0.00"},      {1e6, 1, "1000000.0"},         {0.00005, 4, "0.0001"}};
  for (const auto& c : cases) EXPECT_EQ(ExportNumber(c.v, c.decimals), c.text) << c.v;
}

}  // namespace
}  // namespace ducton
