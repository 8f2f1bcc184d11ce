#pragma once
// Display units: the design holds metric values; only display and entry convert.

#include <array>

namespace ducton {

enum UnitIndex {
  LengthUnit = 0,
  DistanceUnit = 1,
  SizeUnit = 2,
  DensityUnit = 3,
  AreaUnit = 4,
  VolumeUnit = 5
};

struct Units {
  bool MetricUnits = true;
  std::array<double, 6> UnitFactors{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
};

// Sets the six factors from MetricUnits (English: 0.3048, 2.54, 25.4, 16.0, 6.4516, 28.317).
void SetUnitFactors(Units& units);

// A stored value a window can show in metric and in English units: a finite number either way
// (only the foot makes a shown value larger than the stored one).
bool ShowableInBothUnits(double stored, int unit);

}  // namespace ducton
