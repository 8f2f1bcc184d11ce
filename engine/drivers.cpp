#include "engine/drivers.h"

#include <cmath>

namespace ducton {

int DriverCount(const Design& d) {
  const double v = d.DriverData[DriverCountSlot];
  if (!(v >= 1.5)) return 1;  // NaN too
  if (v >= kMostDrivers - 0.5) return kMostDrivers;
  return static_cast<int>(std::lround(v));
}

bool DriversInSeries(const Design& d) { return d.DriverData[WiringSlot] >= 0.5; }

void SetDriverCount(Design& d, int count) {
  d.DriverData[DriverCountSlot] = count < 1 ? 1 : count > kMostDrivers ? kMostDrivers : count;
}

void SetDriversInSeries(Design& d, bool series) { d.DriverData[WiringSlot] = series ? 1.0 : 0.0; }

// In parallel each coil keeps its BL and the resistance and inductance are 1 / N; in series BL,
// resistance and inductance are N times. Either way (BL)^2 / R is N times and L / R and
// Zmin / R stay: the wiring changes the impedance in ohms only, which the model, working in
// ratios to the coil resistance, never sees.
std::array<double, kSlots> EquivalentDriver(const Design& d) {
  std::array<double, kSlots> one = d.DriverData;
  const int n = DriverCount(d);
  if (n == 1) return one;
  const double count = n;
  one[DiameterSlot] *= std::sqrt(count);
  for (int slot : {MassSlot, BlSquaredSlot, VasSlot, MaxInputSlot}) one[slot] *= count;
  return one;
}

double CombinedResistance(const Design& d, double oneCoilOhms) {
  const double count = DriverCount(d);
  return DriversInSeries(d) ? oneCoilOhms * count : oneCoilOhms / count;
}

}  // namespace ducton
