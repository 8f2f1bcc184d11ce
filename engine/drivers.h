#pragma once
// Several identical drivers side by side at the throat, moving together: the model sees them as
// the one equivalent driver.

#include <array>

#include "engine/design.h"

namespace ducton {

constexpr int kMostDrivers = 8;

// DriverData[DriverCountSlot] as a count: the nearest whole number within 1..8, so that 0 (a job
// or database row from before there were several) and the database's blank 0.1 read as one.
int DriverCount(const Design& d);
// DriverData[WiringSlot] nearer 1 than 0; anything else (the blank 0.1 too) is parallel.
bool DriversInSeries(const Design& d);

// Stores a count (limited to 1..8) or a wiring as the slots hold them.
void SetDriverCount(Design& d, int count);
void SetDriversInSeries(Design& d, bool series);

// The DriverData of the one driver that stands for them all: N times the cone area (the
// diameter times sqrt N), the moving mass, V(as), (BL)-squared / R and the max input; the same
// resonance, Q(ms), Q(ts), millihenries / R, min. impedance / R and peak excursion. One driver
// gives its own values back bit for bit.
std::array<double, kSlots> EquivalentDriver(const Design& d);

// The coils' DC resistance together, in ohms, from one coil's: N times it in series, 1 / N in
// parallel.
double CombinedResistance(const Design& d, double oneCoilOhms);

}  // namespace ducton
