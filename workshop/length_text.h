#pragma once
// Lengths and volumes as the build sheet writes them: millimetres with one decimal, or inches
// with two, by the Units choice.

#include <string>
#include <vector>

#include "entry/units.h"
#include "workshop/layout_checks.h"

namespace ducton {

std::string LengthNumber(double mm, const Units& u);    // "1234.5" or "48.60"
std::string LengthText(double mm, const Units& u);      // "1234.5 mm" or "48.60 in"
const char* LengthUnitName(const Units& u);             // "mm" or "in"
std::string VolumeText(double litres, const Units& u);  // "37.13 liters" or "1.31 cu ft"

// An end port's air, and what it takes of the line's room; none without a port.
struct PortVolume {
  std::string label;  // "End port's air", "Taken from the line by the port"
  std::string volume;
};
std::vector<PortVolume> PortVolumes(const VolumeCheck& v, const Units& u);

}  // namespace ducton
