/*
 * Turns millimetres and litres into text in the chosen units: the unit's factor and the number of
 * decimals go to ShowNumber, and the unit's name is appended.
 */
#include "workshop/length_text.h"

#include "entry/numbers.h"

namespace ducton {

std::string LengthNumber(double mm, const Units& u) {
  return ShowNumber(mm, u.UnitFactors[SizeUnit], u.MetricUnits ? 1 : 2, 1);
}

std::string LengthText(double mm, const Units& u) {
  return LengthNumber(mm, u) + " " + LengthUnitName(u);
}

const char* LengthUnitName(const Units& u) { return UnitName(u.MetricUnits, SizeUnit); }

std::string VolumeText(double litres, const Units& u) {
  return ShowNumber(litres, u.UnitFactors[VolumeUnit], 2, 1) +
         (u.MetricUnits ? " liters" : " cu ft");
}

std::vector<PortVolume> PortVolumes(const VolumeCheck& v, const Units& u) {
  // Negated so that a NaN volume, like zero or a negative one, gives no lines.
  if (!(v.portL > 0.0)) return {};
  std::vector<PortVolume> lines{{"End port's air", VolumeText(v.portL, u)}};
  if (v.portRoomL > 0.0)
    lines.push_back({"Taken from the line by the port", VolumeText(v.portRoomL, u)});
  return lines;
}

}  // namespace ducton
