#pragma once
// From a fitted impedance to the driver's values. The free-air impedance gives R(e), f(s),
// Q(ms), Q(es) and L(e); V(as) and the moving mass need the cone area and one more fact: the
// moving mass itself, a second impedance with a known mass added to the cone, a second one in
// a closed box of known volume, or V(as) itself.

#include <optional>
#include <string>

#include "engine/design.h"
#include "measure/impedance_fit.h"

namespace ducton {

enum class VasMethod { None, MovingMass, AddedMass, ClosedBox, KnownVas };

struct VasFact {
  VasMethod method = VasMethod::None;
  double coneAreaCm2 = 0;    // S(d); every method but None needs it
  double grams = 0;          // the moving mass, or the added mass
  double litres = 0;         // the box volume, or V(as)
  ImpedanceFit second = {};  // fitted with the mass added, or in the box
};

struct FittedDriver {
  bool ok = false;
  std::string message;  // why the fact gives no V(as)
  ImpedanceFit fit;
  std::optional<double> coneAreaCm2, vasLitres, massGrams;
};

FittedDriver DriverFromFit(const ImpedanceFit& fit, const VasFact& fact);

// Puts the driver into the design as typed entries would put it, so that the completions
// keep it consistent: the cone area and mass (when known), f(s), V(as) (when known), L(e) per
// ohm, Q(ms), then Q(ts), which gives (BL)-squared / R from the mass. Without V(as) the mass
// stays and V(as) follows from it. The minimum impedance becomes R(e) itself (1.0): the fitted
// R(e) is all the resistance in series with the coil.
void PutFittedDriver(Design& d, const FittedDriver& driver);

}  // namespace ducton
