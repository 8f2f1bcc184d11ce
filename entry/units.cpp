/*
 * Turns the metric flag into six display factors and short unit names, both in UnitIndex order.
 */
#include "entry/units.h"

#include <cmath>

namespace ducton {

void SetUnitFactors(Units& units) {
  if (units.MetricUnits) {
    units.UnitFactors = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  } else {
    // Each factor is metric units per English unit, so stored / factor is shown: 254 mm / 25.4 =
    // 10 in.
    units.UnitFactors = {0.3048, 2.54, 25.4, 16.0, 6.4516, 28.317};
  }
}

const char* UnitName(bool metricUnits, int unit) {
  static const char* const kMetric[] = {"m", "cm", "mm", "g/l", "sq cm", "l"};
  static const char* const kEnglish[] = {"ft", "in", "in", "lb/cu ft", "sq in", "cu ft"};
  if (unit < LengthUnit || unit > VolumeUnit) return "";
  return metricUnits ? kMetric[unit] : kEnglish[unit];
}

bool ShowableInBothUnits(double stored, int unit) {
  Units english;
  english.MetricUnits = false;
  SetUnitFactors(english);
  // A stored length of 1e308 is finite, but divided by 0.3048 it overflows, giving false.
  return std::isfinite(stored) && std::isfinite(stored / english.UnitFactors[unit]);
}

}  // namespace ducton
