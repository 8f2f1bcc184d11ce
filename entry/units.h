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

// The unit shown, short: metric "m", "cm", "mm", "g/l", "sq cm", "l" (as the batch tool writes
// them), English "ft", "in", "in", "lb/cu ft", "sq in", "cu ft"; "" for kNoUnit (-1).
const char* UnitName(bool metricUnits, int unit);
inline const char* MetricUnitName(int unit) { return UnitName(true, unit); }

// Sets the six factors from MetricUnits (English: 0.3048, 2.54, 25.4, 16.0, 6.4516, 28.317).
void SetUnitFactors(Units& units);

// A stored value a window can show in metric and in English units: a finite number either way
// (only the foot makes a shown value larger than the stored one).
bool ShowableInBothUnits(double stored, int unit);

}  // namespace ducton
