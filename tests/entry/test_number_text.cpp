/*
 * Holds the project's own double-to-text writers to two references, std::to_chars and printf.
 * Table supplies about 223,000 doubles, Seventeen runs AppendSignificant on each, and the texts
 * must agree character for character, so one differing last digit is a failure. Further tests pin
 * ties, the choice between fixed and exponent form, other digit counts, and the buffer size that
 * callers of WriteSignificant and WriteShortest must provide.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "entry/number_text.h"

namespace ducton {
namespace {

std::string Seventeen(double v) {
  // AppendSignificant adds to the string it is given, so each call starts from an empty one. The
  // digit count is left at its default, which the comparisons below hold to 17.
  std::string s;
  AppendSignificant(s, v);
  return s;
}

// What the figures were written with before the integer arithmetic: the library's own.
std::string LibraryText(double v, int digits) {
  char buf[400];
  // to_chars writes no terminating null, so the string must be built from the end pointer it
  // returns.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  return std::string(buf, r.ptr);
}

std::string PrintfText(double v) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

double FromBits(std::uint64_t bits) {
  double v = 0;
  // Copying the bytes reinterprets the pattern without breaking the aliasing rules. The result can
  // be a NaN, an infinity or a subnormal as well as an ordinary number.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Every kind of double a figure can be: any bit pattern, levels and frequencies spread over
// decades, short decimals, integers, neighbours of powers of ten and of rounding ties.
std::vector<double> Table() {
  // The fixed seed makes the engine give the same sequence on each run, so a mismatch can be
  // reproduced.
  std::mt19937_64 random(20250101);
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                0.1,
                                1e16,
                                1e17,
                                1e-4,
                                1e-5,
                                9.999999999999999e16,
                                99999999999999999.0,
                                2.5e-5,
                                123.25,
                                1e300,
                                -1e-300,
                                4.9e-324,
                                2.2250738585072014e-308,
                                std::numeric_limits<double>::max()};
  std::uniform_real_distribution<double> decades(-14.0, 20.0), unit(0.0, 1.0);
  for (int i = 0; i < 60000; ++i) values.push_back(FromBits(random()));
  for (int i = 0; i < 60000; ++i) {
    const double v = std::pow(10.0, decades(random));
    values.push_back(unit(random) < 0.5 ? v : -v);
  }
  for (int i = 0; i < 30000; ++i) {
    // At most eight digits over a power of ten up to 1e11 make a short decimal, such as 12345678 /
    // 1e3 = 12345.678. The shift by i % 64 below gives integers from 64 bits wide down to a single
    // bit.
    const double decimal = static_cast<double>(random() % 100000000) / std::pow(10.0, i % 12);
    values.push_back(decimal);
    values.push_back(static_cast<double>(random() >> (i % 64)));
  }
  for (int p = -20; p <= 20; ++p) {
    double v = std::pow(10.0, p);
    // Steps 40 doubles below the power of ten, then collects 80 going up, so the run crosses the
    // point where the decimal exponent changes.
    for (int step = 0; step < 40; ++step) v = std::nextafter(v, 0.0);
    for (int step = 0; step < 80; ++step, v = std::nextafter(v, INFINITY)) values.push_back(v);
  }
  // Exact values whose 18th digit is a 5 and nothing follows: the halfway cases, both ways.
  for (int i = 0; i < 20000; ++i) {
    // With bit 51 set, big lies between 2^49 and 2^50 and has two binary fraction bits, so adding
    // 0.25 is exact. From 1e15 up there are sixteen integer digits, and a fraction of .25 or .75
    // then puts its final 5 in the eighteenth place.
    const double big = std::ldexp(static_cast<double>((random() >> 12) | (1ULL << 51)), -2);
    values.push_back(big + 0.25);
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), -(i % 60)));
  }
  return values;
}

TEST(NumberText, SeventeenDigitsAreTheLibrarysAndPrintfsTextForEveryKindOfDouble) {
  int mismatches = 0;
  for (double v : Table()) {
    const std::string text = Seventeen(v);
    // printf is consulted for finite values only; infinities and NaN are held to the to_chars text
    // alone.
    if (text != LibraryText(v, 17) || (std::isfinite(v) && text != PrintfText(v))) {
      // The first ten mismatches are reported in full and the rest only counted, so a broken
      // writer does not flood the log.
      if (++mismatches <= 10) ADD_FAILURE() << PrintfText(v) << ": " << text;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, TiesRoundToTheEvenDigitAndTheFormFollowsTheExponent) {
  struct Case {
    double value;
    const char* text;
  };
  // Sixteen integer digits leave one decimal: .25 is a tie between .2 and .3 and takes the even 2,
  // and .75 takes the even 8. An exponent of -4 still prints in fixed form, -5 does not, and 2e20
  // has more integer digits than the 17 allowed.
  for (const Case& c :
       {Case{1234567890123456.25, "1234567890123456.2"},
        Case{1234567890123456.75, "1234567890123456.8"},
        Case{-1234567890123456.75, "-1234567890123456.8"},
        Case{0.00012207031250000000, "0.0001220703125"}, Case{2.5e-5, "2.5000000000000001e-05"},
        Case{0.1, "0.10000000000000001"}, Case{2e20, "2e+20"}}) {
    EXPECT_EQ(Seventeen(c.value), c.text);
  }
}

TEST(NumberText, OtherDigitCountsAreTheLibrarys) {
  for (double v : {0.1, 86.735030017655433, -1e-7, 123456789.0}) {
    for (int digits : {1, 6, 9, 16}) {
      std::string s;
      AppendSignificant(s, v, digits);
      EXPECT_EQ(s, LibraryText(v, digits));
    }
  }
}

// The row writers have no bound of their own: the longest texts must fit the room they promise.
TEST(NumberText, TheLongestTextsFitTheWritersRoom) {
  const double lim = std::numeric_limits<double>::max();
  // The longest texts have 24 characters, as in -2.2250738585072014e-308: a sign, 17 digits, a
  // point and five characters of exponent. The longest fixed form here, -0.00012345678901234567,
  // has 23.
  for (double v :
       {-lim, -std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
        -2.2250738585072014e-308, -1.2345678901234567e-100, -0.00012345678901234567,
        -12345678901234567.0, -std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::quiet_NaN()}) {
    // Both buffers have exactly the promised room, and the strings end at the pointer each writer
    // returns.
    char significant[kNumberTextRoom], shortest[kNumberTextRoom];
    const std::string sig(significant, WriteSignificant(significant, v));
    const std::string sho(shortest, WriteShortest(shortest, v));
    EXPECT_EQ(sig, LibraryText(v, 17)) << v;
    char buf[400];
    EXPECT_EQ(sho, std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr)) << v;
    EXPECT_LT(sig.size(), static_cast<std::size_t>(kNumberTextRoom)) << v;
  }
}

}  // namespace
}  // namespace ducton
