#include "entry/number_text.h"

#include <algorithm>
#include <charconv>

namespace ducton {
namespace {

// Room for the longest fixed form: 309 digits before the point, 17 after, a sign and a point.
constexpr int kMostDecimals = 17;
using Buffer = char[400];

}  // namespace

void AppendSignificant(std::string& out, double v, int digits) {
  Buffer buf;
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  out.append(buf, res.ptr);
}

void AppendShortest(std::string& out, double v) {
  Buffer buf;
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

std::string ShortestText(double v) {
  std::string text;
  AppendShortest(text, v);
  return text;
}

std::string FixedDecimalsText(double v, int decimals) {
  Buffer buf;
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed,
                                 std::clamp(decimals, 0, kMostDecimals));
  return std::string(buf, res.ptr);
}

}  // namespace ducton
