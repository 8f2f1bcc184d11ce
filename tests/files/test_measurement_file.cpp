/*
 * These tests pin down how measurement text becomes a list of frequency points. Most hand strings
 * straight to ReadMeasurementText and compare either the points or the exact error message, while
 * one goes through a real file. The others cover picking the kind from a file name and looking up
 * a magnitude between points. No state is shared between tests, and the input tables carry a label
 * or the text itself into each failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "files/measurement_file.h"

namespace ducton {
namespace {

// One spelling of the common data. The phase flag says whether the text has a third column, which
// decides the expected hasPhase and phase values.
struct Shape {
  const char* what;
  std::string text;
  bool phase;
};

// The same three points, 20 Hz 85.5 dB -10.25 degrees, 40 Hz 90 dB 5.5 and 80.5 Hz 88.25 dB
// -170, as different programs and locales write them.
std::vector<Shape> Shapes() {
  // The comma changes its role between entries: in "20,85.5,-10.25" it separates values, in
  // "20;85,5;-10,25" it is the decimal mark. Both must give 85.5 and -10.25.
  return {
      {"tabs, '*' header",
       "* Measurement\n* Freq\tdB\tdeg\n20\t85.5\t-10.25\n40\t90\t5.5\n"
       "80.5\t88.25\t-170\n",
       true},
      {"CRLF, ';' and '#' comments, column titles",
       "; exported\r\n# by hand\r\nFreq(Hz) SPL(dB) Phase(deg)\r\n20 85.5 -10.25\r\n"
       "40 90 5.5\r\n80.5 88.25 -170\r\n",
       true},
      {"quoted header, commas",
       "\"Frequency\",\"dB\",\"Phase\"\n20,85.5,-10.25\n40,90,5.5\n"
       "80.5,88.25,-170\n",
       true},
      {"comma and blank", "20, 85.5, -10.25\n40, 90, 5.5\n80.5, 88.25, -170\n", true},
      {"semicolons, decimal comma", "Hz;dB;deg\n20;85,5;-10,25\n40;90;5,5\n80,5;88,25;-170\n",
       true},
      {"blanks, decimal comma", "20  85,5  -10,25\n40 90 5,5\n80,5   88,25 -170\n", true},
      {"BOM, trailing blanks and blank lines",
       "\xEF\xBB\xBF* x\n  20\t85.5\t-10.25  \n\n"
       "40 90 5.5\t\n80.5 88.25 -170\n\n\n   \n",
       true},
      {"signs and exponents, no final line end",
       "+2e1 8.55e1 -1.025e1\n4.0E1 +90 +5.5\n"
       "80.5 88.25 -1.7e2",
       true},
      {"a comment between data lines", "20 85.5 -10.25\n* gap\n40 90 5.5\n80.5 88.25 -170\n", true},
      {"no phase", "* two columns\n20 85.5\n40 90\n80.5 88.25\n", false},
  };
}

TEST(MeasurementFile, ReadsTheShapesMeasurementProgramsWrite) {
  for (const Shape& s : Shapes()) {
    const MeasurementRead r = ReadMeasurementText(s.text, MeasurementKind::Response);
    ASSERT_TRUE(r.ok) << s.what << ": " << r.message;
    const Measurement& m = r.measurement;
    EXPECT_EQ(m.hasPhase, s.phase) << s.what;
    // The count is asserted, not just expected, because the loop below indexes three points.
    ASSERT_EQ(m.points.size(), 3u) << s.what;
    // Each of these values has an exact binary form, so the reader must hit them without any
    // tolerance, even from spellings such as 8.55e1.
    const double hz[3] = {20, 40, 80.5}, db[3] = {85.5, 90, 88.25}, deg[3] = {-10.25, 5.5, -170};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m.points[i].hz, hz[i]) << s.what;
      EXPECT_EQ(m.points[i].magnitude, db[i]) << s.what;
      // Without a phase column the phase must read as 0, not be left unset.
      EXPECT_EQ(m.points[i].phaseDegrees, s.phase ? deg[i] : 0.0) << s.what;
    }
  }
}

TEST(MeasurementFile, RefusesABadFileNamingTheLineAndLoadsNothing) {
  struct Bad {
    std::string text;
    MeasurementKind kind;
    const char* message;
  };
  const auto R = MeasurementKind::Response, Z = MeasurementKind::Impedance;
  const std::string head = "* header\n* Hz dB deg\n20 85 0\n";  // data from line 3 on
  for (const Bad& b : std::vector<Bad>{
           {head + "40 abc 0\n", R, "line 4: 'abc' is not a number"},
           {head + "40 85 0x10\n", R, "line 4: '0x10' is not a number"},
           {head + "40 nan 0\n", R, "line 4: 'nan' is not a number"},
           {head + "40 85 inf\n", R, "line 4: 'inf' is not a number"},
           {head + "40 1e999 0\n", R, "line 4: '1e999' is not a number"},
           {head + "40 +-3 0\n", R, "line 4: '+-3' is not a number"},
           {head + "4O 85 0\n", R, "line 4: '4O' is not a number"},
           {head + "40 1,000.5 0\n", R, "line 4: '1,000.5' is not a number"},
           {head + "40 85 0\n40 86 0\n", R, "frequencies must rise: line 5"},
           {head + "30 85 0\n25 86 0\n", R, "frequencies must rise: line 5"},
           {head + "40 85\n", R, "line 4: 2 values where line 3 has 3 values"},
           {"20 85\n40 85 0\n", R, "line 2: 3 values where line 1 has 2 values"},
           {head + "40 85 0 7\n", R,
            "line 4: 4 values; a line holds the frequency, the magnitude and perhaps the phase"},
           {head + "40\n", R,
            "line 4: 1 value; a line holds the frequency, the magnitude and perhaps the phase"},
           {"-20 85 0\n", R, "line 1: the frequency must be above 0 Hz"},
           {"0 85 0\n", R, "line 1: the frequency must be above 0 Hz"},
           {"20 0 0\n", Z, "line 1: the impedance must be above 0 ohms"},
           {"20 -6.2 0\n", Z, "line 1: the impedance must be above 0 ohms"},
           {"", R, "no data lines"},
           {"* only\n; comments\n\nHz dB\n", R, "no data lines"},
       }) {
    const MeasurementRead r = ReadMeasurementText(b.text, b.kind);
    EXPECT_FALSE(r.ok) << b.text;
    EXPECT_EQ(r.message, b.message) << b.text;
    EXPECT_TRUE(r.measurement.points.empty()) << b.text;
  }
  // A level in dB may be 0 or below; an impedance may not.
  EXPECT_TRUE(ReadMeasurementText("20 -3 0\n", MeasurementKind::Response).ok);
}

// The ending is matched without regard to case and needs its dot, so a bare "frd" has no kind.
// Only the last ending counts, as "a.frd.bak" shows.
TEST(MeasurementFile, TheKindComesFromTheNamesEnding) {
  EXPECT_EQ(MeasurementKindOf("/m/woofer.frd"), MeasurementKind::Response);
  EXPECT_EQ(MeasurementKindOf("W.FRD"), MeasurementKind::Response);
  EXPECT_EQ(MeasurementKindOf("imp.Zma"), MeasurementKind::Impedance);
  for (const char* other : {"woofer.txt", "frd", "zma", "a.frd.bak", ""})
    EXPECT_FALSE(MeasurementKindOf(other)) << other;
}

TEST(MeasurementFile, MagnitudeIsInterpolatedInLnFInsideTheRangeOnly) {
  Measurement m;
  // 20 Hz lies halfway between 10 and 40 on a log scale, ln 2 / ln 4 = 0.5, so the result is 2 +
  // 0.5 * 4 = 4. Interpolating in plain frequency would give about 3.33. The square root below is
  // the same midpoint between 40 and 100.
  m.points = {{10.0, 2.0, 0}, {40.0, 6.0, 0}, {100.0, 1.0, 0}};
  struct Case {
    double hz;
    std::optional<double> magnitude;
  };
  for (const Case& c :
       {Case{10.0, 2.0}, Case{20.0, 4.0}, Case{40.0, 6.0}, Case{100.0, 1.0},
        Case{std::sqrt(40.0 * 100.0), 3.5}, Case{9.99, std::nullopt}, Case{100.1, std::nullopt},
        Case{0.0, std::nullopt}, Case{-5.0, std::nullopt}}) {
    const std::optional<double> v = MagnitudeAt(m, c.hz);
    // Asserting that both sides agree on having a value makes it valid to dereference both below.
    ASSERT_EQ(v.has_value(), c.magnitude.has_value()) << c.hz;
    if (v) {
      EXPECT_NEAR(*v, *c.magnitude, 1e-12) << c.hz;
    }
  }
  // A file's rounded first frequency still covers the grid point it stands for.
  EXPECT_EQ(MagnitudeAt(m, 9.99995), 2.0);
  // Here the overshoot is 5 parts in a million and the end value is returned unchanged. The table
  // above refuses 100.1, which is 1 part in a thousand out, so the tolerance must stay between the
  // two.
  EXPECT_EQ(MagnitudeAt(m, 100.0005), 1.0);
  EXPECT_FALSE(MagnitudeAt(Measurement{}, 20.0));
}

TEST(MeasurementFile, AFileIsReadWithinItsBoundAndAMissingOneSaysWhy) {
  const std::string path = ::testing::TempDir() + "/ducton_measured.zma";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("* imp\n10 6.1 1\n20 30 80\n", f);
  std::fclose(f);
  const MeasurementRead r = ReadMeasurementFile(path, MeasurementKind::Impedance);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.measurement.kind, MeasurementKind::Impedance);
  EXPECT_EQ(r.measurement.points.size(), 2u);
  // Removing the file also sets up the next case, which reads the same path and expects it to be
  // missing.
  std::remove(path.c_str());

  const MeasurementRead missing = ReadMeasurementFile(path, MeasurementKind::Impedance);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, "cannot read the file: No such file or directory");
  // This device never reports an end of file, so only the size bound lets the read return. Like
  // the error wording above, it ties the test to a Unix-like system.
  const MeasurementRead endless = ReadMeasurementFile("/dev/zero", MeasurementKind::Response);
  EXPECT_EQ(endless.message, "cannot read the file: file too large");
}

}  // namespace
}  // namespace ducton
