#pragma once
// Lengths as the build sheet writes them: millimetres with one decimal, or inches with two,
// by the Units choice.

#include <string>

#include "entry/units.h"

namespace ducton {

std::string LengthNumber(double mm, const Units& u);    // "1234.5" or "48.60"
std::string LengthText(double mm, const Units& u);      // "1234.5 mm" or "48.60 in"
const char* LengthUnitName(const Units& u);             // "mm" or "in"
std::string VolumeText(double litres, const Units& u);  // "37.13 liters" or "1.31 cu ft"

}  // namespace ducton
