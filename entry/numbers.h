#pragma once
// How every number is shown and read.

#include <optional>
#include <string>

namespace ducton {

// value / factor in fixed notation with `decimals` digits, right-aligned in `width`
// (never cut); halves round away from zero on the decimal digits.
std::string ShowNumber(double value, double factor, int decimals, int width);

// Blanks (code 32 only), optional sign, digits, optional "." and digits, optional exponent;
// nothing after. Fails (nullopt) on anything else, on an empty text and on a lone sign.
// A value beyond the range of a double also fails.
std::optional<double> ReadNumber(const std::string& text);

// ReadNumber, telling the two failures apart: a text of the accepted form whose value lies
// beyond the range of a double is out of range; anything else is not a number.
enum class NumberText { Number, NotANumber, OutOfRange };
struct NumberReading {
  NumberText kind = NumberText::NotANumber;
  double value = 0.0;  // when kind is Number
};
NumberReading ReadNumberText(const std::string& text);
// Why a text ReadNumber refuses is no number, the text quoted: "'abc' is not a number",
// "'1e309' is past what a number holds".
std::string NoNumberReason(const std::string& text);

// |v| (finite, not zero) taken to 18 significant digits, then rounded half up to `count`
// digits (1..18). `exponent` receives the power of ten of the first digit.
std::string RoundedSignificantDigits(double v, int count, int& exponent);

}  // namespace ducton
