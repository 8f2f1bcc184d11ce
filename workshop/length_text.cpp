#include "workshop/length_text.h"

#include "entry/numbers.h"

namespace ducton {

std::string LengthNumber(double mm, const Units& u) {
  return ShowNumber(mm, u.UnitFactors[SizeUnit], u.MetricUnits ? 1 : 2, 1);
}

std::string LengthText(double mm, const Units& u) {
  return LengthNumber(mm, u) + " " + LengthUnitName(u);
}

const char* LengthUnitName(const Units& u) { return u.MetricUnits ? "mm" : "in"; }

std::string VolumeText(double litres, const Units& u) {
  return ShowNumber(litres, u.UnitFactors[VolumeUnit], 2, 1) +
         (u.MetricUnits ? " liters" : " cu ft");
}

}  // namespace ducton
