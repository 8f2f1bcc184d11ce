/*
 * Pins how numbers are shown in entry fields and read back from them. ShowNumber divides a value
 * by its unit factor, rounds it to fixed decimals and right-aligns it in a width. ReadNumberText
 * goes the other way and sorts a text into a number, a number out of range or no number;
 * ReadNumber gives the same answer as an optional, empty for both failures. The last tests hold
 * both directions to a decimal point under another locale and check that SetUnitFactors follows
 * the mode.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "entry/numbers.h"
#include "entry/units.h"

namespace ducton {
namespace {

TEST(ShowNumber, FixedTwoDecimalsInTen) {
  struct Case {
    double value, factor;
    int decimals, width;
    const char* text;
  };
  // Rounding looks at the exact binary value: 0.125 is a true half and becomes 0.13, while 2.675
  // is stored just under its half and becomes 2.67. The factor divides first, so 20.93 / 28.317 =
  // 0.739 prints as 0.74.
  const Case cases[] = {
      {133, 1, 2, 10, "    133.00"},
      {0.45, 1, 2, 10, "      0.45"},
      {2e-12, 1, 2, 10, "      0.00"},
      {0.125, 1, 2, 10, "      0.13"},  // an exact half goes away from zero
      {37.125, 1, 2, 10, "     37.13"},
      {-0.125, 1, 2, 10, "     -0.13"},
      {2.675, 1, 2, 10, "      2.67"},  // binary 2.67499999...: below the half
      {0.995, 1, 2, 10, "      0.99"},  // 0.99499999...
      {9.995, 1, 2, 10, "      9.99"},
      {99.995, 1, 2, 10, "    100.00"},  // 99.9950000000000045...: the carry runs through
      {0.005, 1, 2, 10, "      0.01"},   // 0.005000000000000000104
      {0.004, 1, 2, 10, "      0.00"},
      {20.93, 28.317, 2, 10, "      0.74"},
      {1.65, 0.3048, 2, 10, "      5.41"},
      {12.5, 1, 1, 10, "      12.5"},
      {0.25, 1, 1, 10, "       0.3"},
      {0, 1, 2, 5, " 0.00"},
      {-0.25, 1, 2, 5, "-0.25"},
      {123456.789, 1, 2, 5, "123456.79"},  // wider than the field: whole, not cut
      {-1234.5, 1, 2, 5, "-1234.50"},
      {1e20, 1, 2, 10, "100000000000000000000.00"},
      {123456789012345678901.0, 1, 0, 1, "123456789012345684000"},  // 18 digits, then zeros
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowNumber(c.value, c.factor, c.decimals, c.width), c.text)
        << c.value << " / " << c.factor;
  }
}

TEST(ShowNumber, TinyNegativeKeepsItsMinus) {
  // A negative value is shown with its sign even where its digits round to zero.
  EXPECT_EQ(ShowNumber(-0.001, 1, 2, 10), "     -0.00");
  // The minus depends on the value being below zero, not on the sign bit: -0.004999 prints as
  // -0.00, but -0.0 prints as 0.00.
  EXPECT_EQ(ShowNumber(-0.004999, 1, 2, 5), "-0.00");
  EXPECT_EQ(ShowNumber(-0.0, 1, 2, 5), " 0.00");
  EXPECT_EQ(ShowNumber(-0.005, 1, 2, 5), "-0.01");
}

TEST(ShowNumber, NonFiniteIsNamedNotGarbled) {
  const double inf = std::numeric_limits<double>::infinity();
  // The names are padded to the field's width as digits are, so columns stay aligned.
  EXPECT_EQ(ShowNumber(inf, 1, 2, 10), "       INF");
  EXPECT_EQ(ShowNumber(-inf, 1, 2, 10), "      -INF");
  EXPECT_EQ(ShowNumber(std::nan(""), 1, 2, 10), "       NAN");
}

TEST(ReadNumber, AcceptedForms) {
  struct Case {
    const char* text;
    double value;
  };
  // The digits may be absent when a point or a complete exponent is there, so "." and "e3" read as
  // 0. Leading spaces are skipped, and a value too small for a double, such as 1e-400, is 0 and
  // not a failure.
  const Case cases[] = {
      {"1e3", 1000},
      {"  -2.5E-1", -0.25},
      {".", 0},
      {"e3", 0},
      {"5.", 5},
      {".5", 0.5},
      {"+25", 25},
      {" 2.5", 2.5},
      {"2.5e1", 25},
      {"2.5E+1", 25},
      {"-.", 0},
      {"0.1", 0.1},
      {"1e-400", 0},
      {"00012", 12},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"4.9e-324", 4.9e-324},
      {"0.1000000000000000055511151231257827", 0.1},
  };
  for (const Case& c : cases) {
    const std::optional<double> v = ReadNumber(c.text);
    ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
  }
}

TEST(ReadNumber, CorrectlyRounded) {
  // Halfway between two doubles, decided by a digit far down the text.
  EXPECT_EQ(*ReadNumber("9007199254740993"), 9007199254740992.0);
  // 9007199254740993 is 2^53 + 1, midway between two doubles, and the tie goes to the even one
  // ending in 992. The far-off 1 tips it to 994, so a reader that drops late digits would fail
  // here.
  EXPECT_EQ(*ReadNumber("9007199254740993.0000000001"), 9007199254740994.0);
}

// Beyond the range of a double, a tiny value reads as zero and a huge one fails, however the
// text puts its power of ten.
TEST(ReadNumber, OutOfRangeTinyIsZeroHugeFails) {
  const std::string zeros(400, '0');
  // 100000e-330 and 0.0001e-321 are both 1e-325, so the written exponent cannot decide alone; it
  // must be combined with the place of the digits. The last text lies just below half the smallest
  // subnormal and gives 0; ending in 8 instead, as below, it lies just above and rounds up.
  for (const std::string& tiny :
       {"0." + zeros + "1", std::string("100000e-330"), std::string("0.0001e-321"),
        std::string("1e-99999999999"), std::string("2.4703282292062327e-324")}) {
    const std::optional<double> v = ReadNumber(tiny);
    ASSERT_TRUE(v.has_value()) << tiny;
    EXPECT_EQ(*v, 0.0) << tiny;
  }
  // -0.0 compares equal to 0.0, so only signbit can show that the sign was kept.
  EXPECT_TRUE(std::signbit(*ReadNumber("-1e-400")));
  EXPECT_EQ(*ReadNumber("2.4703282292062328e-324"), 4.9406564584124654e-324);
  // 0.001e312 is 1e309, above the largest double of about 1.8e308. The exponent 99999999999 does
  // not fit in 32 bits and must not wrap into a small one.
  for (const std::string& huge :
       {"1" + zeros, std::string("0.001e312"), std::string("1e99999999999"), "-1" + zeros + ".5"}) {
    EXPECT_FALSE(ReadNumber(huge).has_value()) << huge;
    EXPECT_EQ(ReadNumberText(huge).kind, NumberText::OutOfRange) << huge;
  }
}

// Only a text of the number form can be out of range; every other failure is not a number.
TEST(ReadNumber, TellsOutOfRangeFromNotANumber) {
  const struct {
    const char* text;
    NumberText kind;
    double value;
  } cases[] = {
      {" -2.5e1", NumberText::Number, -25},   {"1e-400", NumberText::Number, 0},
      {"1E+0309", NumberText::OutOfRange, 0}, {"  -1e400", NumberText::OutOfRange, 0},
      {"1e400 ", NumberText::NotANumber, 0},  {"1e400x", NumberText::NotANumber, 0},
      {"inf", NumberText::NotANumber, 0},     {"", NumberText::NotANumber, 0},
  };
  // The form outranks the range: "1e400" is out of range, but a trailing space or x makes the same
  // digits not a number.
  for (const auto& c : cases) {
    const NumberReading r = ReadNumberText(c.text);
    EXPECT_EQ(r.kind, c.kind) << '"' << c.text << '"';
    if (c.kind == NumberText::Number) {
      EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(ReadNumber, RejectedForms) {
  // A lone sign, or an e without digits after it, fails, unlike "-." and "e3" above. A leading tab
  // fails although leading spaces pass, and trailing spaces fail too.
  const char* cases[] = {"",    "   ",   "+",     "-",      " -",    "1e", "1e+", "1,5",
                         "25 ", "1 000", "\t5",   "5\t",    "1.2.3", "e",  "E",   "0x10",
                         "inf", "nan",   "1e400", "-1e400", "++1",   "1-", "1d3", "1.5f"};
  for (const char* text : cases) {
    EXPECT_FALSE(ReadNumber(text).has_value()) << '"' << text << '"';
  }
  // The explicit length keeps the null character in the string; without it the text would end
  // after the 5 and read as a number.
  EXPECT_FALSE(ReadNumber(std::string("5\0", 2)).has_value());
}

TEST(ReadNumber, IgnoresTheProcessLocale) {
  // A null argument only asks for the current locale. The name is copied at once, because a later
  // setlocale call may overwrite its storage.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  // Skipping needs no restore, as a setlocale call that fails leaves the locale as it was.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  EXPECT_EQ(*ReadNumber("2.5"), 2.5);
  EXPECT_FALSE(ReadNumber("2,5").has_value());
  EXPECT_EQ(ShowNumber(2.5, 1, 2, 5), " 2.50");
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Units, FactorsFollowTheMode) {
  Units u;
  u.MetricUnits = false;
  SetUnitFactors(u);
  EXPECT_EQ(u.UnitFactors, (std::array<double, 6>{0.3048, 2.54, 25.4, 16.0, 6.4516, 28.317}));
  u.MetricUnits = true;
  // The second call must overwrite the English factors with ones; a function that only filled in
  // the English set would fail here.
  SetUnitFactors(u);
  EXPECT_EQ(u.UnitFactors, (std::array<double, 6>{1, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace ducton
