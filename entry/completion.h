#pragma once
// Driver parameter completion: each writes one DriverData slot from the others.
// A completion that meets a zero divisor (values from files are not floored) keeps the slot;
// so does one whose term or result is not a finite number, and it then returns false: the
// values overflow it.

#include <vector>

#include "engine/design.h"

namespace ducton {

bool VasFromMass(Design& d);         // DriverData[VasSlot] from mass, resonance, diameter
bool MassFromVas(Design& d);         // DriverData[MassSlot] from V(as)
bool QtsFromBl(Design& d);           // DriverData[QtsSlot] from (BL)^2/R, mass, resonance, Q(ms)
bool BlFromQts(Design& d);           // DriverData[BlSquaredSlot] from Q(ts), at least 0.01
double PistonArea(const Design& d);  // sq cm, pi (0.1 D)^2 / 4
// Cone-area entry (sq cm, already converted): <= 0 gives D = 0.001 mm.
void SetPistonArea(Design& d, double squareCm);

// The completions that follow a committed entry of `slot`, in order: the slots they wrote, and
// whether none overflowed. Mass and (BL)-squared / R govern: only a typed V(as) or Q(ts)
// changes them.
struct Completed {
  std::vector<int> written;
  bool finite = true;
};
Completed CompleteEntry(Design& d, int slot);

}  // namespace ducton
