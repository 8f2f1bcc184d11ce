#include "entry/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ducton {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The 18 significant digits of |v| (v finite, not zero) and the power of ten of the first.
void SignificantDigits(double v, std::string& digits, int& exponent) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));  // d.ddddddddddddddddde±x
  digits.assign(1, buf[0]);
  digits.append(buf + 2, 17);
  exponent = std::atoi(buf + 20);
}

// Adds one unit in the last digit; true when the carry ran out of digits ("99" -> "00").
bool IncrementDigits(std::string& n) {
  int i = static_cast<int>(n.size()) - 1;
  while (i >= 0 && n[i] == '9') n[i--] = '0';
  if (i < 0) return true;
  ++n[i];
  return false;
}

// |v| scaled by 10^decimals and rounded, half away from zero on the 18-digit decimal form.
std::string ScaledDigits(double v, int decimals) {
  if (v == 0.0) return "0";
  std::string d;
  int e = 0;
  SignificantDigits(v, d, e);
  const int keep = e + decimals + 1;
  if (keep < 0) return "0";
  if (keep >= static_cast<int>(d.size())) return d + std::string(keep - d.size(), '0');
  std::string n = d.substr(0, keep);
  if (d[keep] >= '5' && IncrementDigits(n)) n.insert(n.begin(), '1');
  const auto first = n.find_first_not_of('0');
  return first == std::string::npos ? "0" : n.substr(first);
}

std::string FixedText(double v, int decimals) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  std::string n = ScaledDigits(v, decimals);
  // Every negative value keeps its sign, even one that rounds to zero; negative zero is zero.
  const bool negative = v < 0;
  if (static_cast<int>(n.size()) < decimals + 1) n.insert(0, decimals + 1 - n.size(), '0');
  if (decimals > 0) n.insert(n.size() - decimals, 1, '.');
  return negative ? "-" + n : n;
}

// Checks the accepted form; says whether any mantissa digit is present.
bool MatchesNumberForm(const std::string& t, std::size_t pos, bool& hasDigits) {
  hasDigits = false;
  while (pos < t.size() && IsDigit(t[pos])) ++pos, hasDigits = true;
  if (pos < t.size() && t[pos] == '.') {
    ++pos;
    while (pos < t.size() && IsDigit(t[pos])) ++pos, hasDigits = true;
  }
  if (pos < t.size() && (t[pos] == 'E' || t[pos] == 'e')) {
    ++pos;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) ++pos;
    if (pos >= t.size() || !IsDigit(t[pos])) return false;
    while (pos < t.size() && IsDigit(t[pos])) ++pos;
  }
  return pos == t.size();
}

// The power of ten of the first non-zero digit of a number of the accepted form, far enough
// for telling a tiny value from a huge one (the exponent is saturated).
long LeadingPowerOfTen(const std::string& t, std::size_t pos) {
  const std::size_t end = std::min(t.find_first_of("eE", pos), t.size());
  const std::size_t point = std::min(t.find('.', pos), end);
  const std::size_t first = t.find_first_of("123456789", pos);
  if (first >= end) return 0;  // zero
  long power =
      first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  long exponent = 0;
  std::size_t i = end + 1;
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  for (; i < t.size(); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 100000L);
  return power + (negative ? -exponent : exponent);
}

// std::from_chars reads as strtod does in the C locale, correctly rounded and whatever the
// process locale (Qt sets it from the system). Out of range it leaves the value alone, where
// strtod gives zero for a tiny value: that is kept, and a huge value is out of range.
NumberReading ReadMagnitude(const std::string& t, std::size_t pos) {
  double v = 0.0;
  const auto read = std::from_chars(t.data() + pos, t.data() + t.size(), v);
  if (read.ec == std::errc::result_out_of_range) {
    if (LeadingPowerOfTen(t, pos) < 0) return {NumberText::Number, 0.0};
    return {NumberText::OutOfRange, 0.0};
  }
  if (read.ec != std::errc() || read.ptr != t.data() + t.size()) return {};
  return {NumberText::Number, v};
}

}  // namespace

std::string RoundedSignificantDigits(double v, int count, int& exponent) {
  std::string d;
  SignificantDigits(v, d, exponent);
  if (count >= static_cast<int>(d.size())) return d + std::string(count - d.size(), '0');
  std::string n = d.substr(0, count);
  if (d[count] >= '5' && IncrementDigits(n)) {
    n.insert(n.begin(), '1');
    n.pop_back();
    ++exponent;
  }
  return n;
}

std::string ShowNumber(double value, double factor, int decimals, int width) {
  std::string text = FixedText(value / factor, decimals);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

NumberReading ReadNumberText(const std::string& text) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string::npos) return {};
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') {
    negative = text[pos] == '-';
    ++pos;
    if (pos == text.size()) return {};
  }
  bool hasDigits = false;
  if (!MatchesNumberForm(text, pos, hasDigits)) return {};
  // "." and "e3" read as zero
  NumberReading r = hasDigits ? ReadMagnitude(text, pos) : NumberReading{NumberText::Number, 0.0};
  if (negative) r.value = -r.value;
  return r;
}

std::string NoNumberReason(const std::string& text) {
  const bool tooLarge = ReadNumberText(text).kind == NumberText::OutOfRange;
  return "'" + text + "' " + (tooLarge ? "is past what a number holds" : "is not a number");
}

std::optional<double> ReadNumber(const std::string& text) {
  const NumberReading r = ReadNumberText(text);
  if (r.kind != NumberText::Number) return std::nullopt;
  return r.value;
}

}  // namespace ducton
