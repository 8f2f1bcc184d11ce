#include "entry/units.h"

namespace ducton {

void SetUnitFactors(Units& units) {
  if (units.MetricUnits) {
    units.UnitFactors = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  } else {
    units.UnitFactors = {0.3048, 2.54, 25.4, 16.0, 6.4516, 28.317};
  }
}

const char* MetricUnitName(int unit) {
  static const char* const kNames[] = {"m", "cm", "mm", "g/l", "sq cm", "l"};
  return unit >= LengthUnit && unit <= VolumeUnit ? kNames[unit] : "";
}

}  // namespace ducton
