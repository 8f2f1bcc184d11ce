// Number showing and reading. Input: decimals, width and unit-factor bytes, eight bytes of a
// double to show, then a text to read.
// ReadNumber: what it takes is finite and what the C library reads from the same whole text;
// a text without a digit before its exponent ("." or "e3") reads as zero.
// ShowNumber: the text fills at least its width, is never padded beyond it, and reads back
// to the value within half a unit of its last decimal.
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "entry/numbers.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;

namespace {

constexpr std::size_t kHeader = 11;
// 1 and the English factors the windows divide by.
constexpr double kFactors[] = {1.0, 0.3048, 2.54, 25.4, 16.0, 6.4516, 28.317};

void CheckRead(const std::string& text) {
  const std::optional<double> v = ReadNumber(text);
  if (!v) return;
  FUZZ_REQUIRE(std::isfinite(*v));
  const std::string mantissa = text.substr(0, text.find_first_of("eE"));
  if (mantissa.find_first_of("0123456789") == std::string::npos) {
    FUZZ_REQUIRE(*v == 0.0);
    return;
  }
  char* end = nullptr;
  const double c = std::strtod(text.c_str(), &end);
  FUZZ_REQUIRE(end == text.c_str() + text.size());
  FUZZ_REQUIRE(std::memcmp(&c, &*v, sizeof c) == 0 || (c == 0.0 && *v == 0.0));
}

void CheckShow(double value, double factor, int decimals, int width) {
  const double shownValue = value / factor;
  if (!std::isfinite(value) || !std::isfinite(shownValue)) return;
  const std::string text = ShowNumber(value, factor, decimals, width);
  FUZZ_REQUIRE(text.size() >= static_cast<std::size_t>(width));
  if (text.size() > static_cast<std::size_t>(width)) FUZZ_REQUIRE(text[0] != ' ');
  const std::optional<double> back = ReadNumber(text);
  FUZZ_REQUIRE(back.has_value());
  const double halfUnit = 0.5 * std::pow(10.0, -decimals);
  FUZZ_REQUIRE(std::abs(*back - shownValue) <=
               halfUnit * (1 + 1e-9) + 1e-15 * std::abs(shownValue));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) {
    CheckRead(ducton::fuzz::Bytes(data, size));
    return 0;
  }
  const int decimals = data[0] % 10;
  const int width = data[1] % 25;
  const double factor = kFactors[data[2] % std::size(kFactors)];
  double value = 0.0;
  std::memcpy(&value, data + 3, sizeof value);
  CheckShow(value, factor, decimals, width);
  CheckRead(ducton::fuzz::Bytes(data + kHeader, size - kHeader));
  return 0;
}
