#include "entry/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ducton {
namespace {

// Room for the longest fixed form: 309 digits before the point, 17 after, a sign and a point.
constexpr int kMostDecimals = 17;
using Buffer = char[400];

constexpr int kDigits = 17;
constexpr std::uint64_t kLowest17 = 10000000000000000ULL;  // 10^16
constexpr std::uint64_t kPast17 = 100000000000000000ULL;   // 10^17
// 5^27 is the largest power of five that times a 53-bit mantissa stays within 128 bits.
constexpr int kMostScale = 27;

__extension__ typedef unsigned __int128 Wide;  // GCC and clang have it on x86-64

constexpr std::uint64_t FivePower(int n) { return n == 0 ? 1 : 5 * FivePower(n - 1); }

// |v| * 10^scale, with v = mantissa * 2^exponent: its integer part and how the rest compares
// with one half (-1, 0, 1). False when it does not fit the 128-bit arithmetic.
struct Scaled {
  std::uint64_t whole = 0;
  int restAgainstHalf = -1;
};
bool ScaleExactly(std::uint64_t mantissa, int exponent, int scale, Scaled& out) {
  if (scale < 0 || scale > kMostScale) return false;
  static constexpr auto kFives = [] {
    std::array<std::uint64_t, kMostScale + 1> f{};
    for (int i = 0; i <= kMostScale; ++i) f[static_cast<std::size_t>(i)] = FivePower(i);
    return f;
  }();
  const Wide product = static_cast<Wide>(mantissa) * kFives[static_cast<std::size_t>(scale)];
  const int shift = exponent + scale;
  if (shift >= 0) {
    if (shift > 10) return false;  // past 2^63: more than 17 digits before the point anyway
    const Wide value = product << shift;
    if (value >= static_cast<Wide>(kPast17) * 10) return false;
    out = {static_cast<std::uint64_t>(value), -1};
    return true;
  }
  const int right = -shift;
  if (right >= 127) return false;
  const Wide whole = product >> right;
  if (whole >= static_cast<Wide>(kPast17) * 10) return false;
  const Wide rest = product - (whole << right), half = static_cast<Wide>(1) << (right - 1);
  out = {static_cast<std::uint64_t>(whole), rest < half ? -1 : (rest == half ? 0 : 1)};
  return true;
}

// The 17 significant digits of |v|, rounded half to even as printf rounds the exact value,
// and the power of ten of the first; false where the fast arithmetic does not reach.
bool SeventeenDigits(double v, std::uint64_t& digits, int& power) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return false;  // zero, subnormal, not finite
  const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int exponent = biased - 1075;
  // 2^(biased - 1023) <= |v|: the first digit's power is this or one more.
  power = static_cast<int>((static_cast<long long>(biased - 1023) * 78913) >> 18);
  Scaled s;
  if (!ScaleExactly(mantissa, exponent, kDigits - 1 - power, s)) return false;
  if (s.whole >= kPast17) {
    ++power;
    if (!ScaleExactly(mantissa, exponent, kDigits - 1 - power, s)) return false;
  }
  if (s.whole < kLowest17 || s.whole >= kPast17) return false;
  digits = s.whole;
  if (s.restAgainstHalf > 0 || (s.restAgainstHalf == 0 && (digits & 1) != 0)) ++digits;
  if (digits == kPast17) {
    digits = kLowest17;
    ++power;
  }
  return true;
}

// printf's %.17g of the digits: fixed from 10^-4 up to 10^16, otherwise with an exponent;
// trailing zeros and a bare point left out.
char* WriteSeventeen(char* p, bool negative, std::uint64_t digits, int power) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // Two independent halves of 9 and 8 digits, so that their divisions overlap.
  std::uint32_t high = static_cast<std::uint32_t>(digits / 100000000);
  std::uint32_t low = static_cast<std::uint32_t>(digits % 100000000);
  char text[kDigits];
  for (int i = kDigits - 2; i > 8; i -= 2) {
    std::memcpy(text + i, kPairs + 2 * (low % 100), 2);
    low /= 100;
    std::memcpy(text + i - 8, kPairs + 2 * (high % 100), 2);
    high /= 100;
  }
  text[0] = static_cast<char>('0' + high);
  int used = kDigits;
  while (used > 1 && text[used - 1] == '0') --used;
  if (negative) *p++ = '-';
  if (power >= -4 && power < kDigits) {
    if (power < 0) {
      *p++ = '0';
      *p++ = '.';
      for (int i = 0; i < -power - 1; ++i) *p++ = '0';
      return std::copy(text, text + used, p);
    }
    p = std::copy(text, text + std::min(used, power + 1), p);
    for (int i = used; i < power + 1; ++i) *p++ = '0';
    if (used > power + 1) {
      *p++ = '.';
      p = std::copy(text + power + 1, text + used, p);
    }
    return p;
  }
  *p++ = text[0];
  if (used > 1) {
    *p++ = '.';
    p = std::copy(text + 1, text + used, p);
  }
  *p++ = 'e';
  *p++ = power < 0 ? '-' : '+';
  const int e = power < 0 ? -power : power;
  if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
  *p++ = static_cast<char>('0' + e / 10 % 10);
  *p++ = static_cast<char>('0' + e % 10);
  return p;
}

}  // namespace

char* WriteSignificant(char* p, double v) {
  std::uint64_t first17 = 0;
  int power = 0;
  // The studies write millions of 17-digit figures: integer arithmetic does the common ones.
  if (SeventeenDigits(v, first17, power)) return WriteSeventeen(p, std::signbit(v), first17, power);
  return std::to_chars(p, p + kNumberTextRoom, v, std::chars_format::general, kDigits).ptr;
}

char* WriteShortest(char* p, double v) { return std::to_chars(p, p + kNumberTextRoom, v).ptr; }

void AppendSignificant(std::string& out, double v, int digits) {
  Buffer buf;
  if (digits == kDigits) {
    out.append(buf, WriteSignificant(buf, v));
    return;
  }
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  out.append(buf, res.ptr);
}

void AppendShortest(std::string& out, double v) {
  Buffer buf;
  out.append(buf, WriteShortest(buf, v));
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
