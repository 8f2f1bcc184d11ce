#include "measure/fitted_driver.h"

#include <cmath>

#include "entry/completion.h"
#include "entry/driver_entry.h"
#include "entry/numbers.h"

namespace ducton {
namespace {

bool Positive(double v) { return v > 0.0 && std::isfinite(v); }

// The driver window's own completions on the values given, so that V(as) and the mass agree
// with what the window makes of them.
Design Scratch(double coneAreaCm2, double fs) {
  Design d;
  SetPistonArea(d, coneAreaCm2);
  d.DriverData[ResonanceSlot] = fs;
  return d;
}

double VasOfMass(double coneAreaCm2, double fs, double grams) {
  Design d = Scratch(coneAreaCm2, fs);
  d.DriverData[MassSlot] = grams;
  VasFromMass(d);
  return d.DriverData[VasSlot];
}

double MassOfVas(double coneAreaCm2, double fs, double litres) {
  Design d = Scratch(coneAreaCm2, fs);
  d.DriverData[VasSlot] = litres;
  MassFromVas(d);
  return d.DriverData[MassSlot];
}

std::string Two(double v) { return ShowNumber(v, 1.0, 2, 0); }

// What the method needs beyond the free-air fit; empty when it is all there.
std::string Missing(const VasFact& f) {
  const bool mass = f.method == VasMethod::MovingMass || f.method == VasMethod::AddedMass;
  const bool second = f.method == VasMethod::AddedMass || f.method == VasMethod::ClosedBox;
  if (!Positive(f.coneAreaCm2)) return "the cone area S(d) must be above 0";
  if (mass && !Positive(f.grams)) {
    return f.method == VasMethod::MovingMass ? "the moving mass must be above 0 g"
                                             : "the added mass must be above 0 g";
  }
  if (f.method == VasMethod::ClosedBox && !Positive(f.litres))
    return "the box volume must be above 0 litres";
  if (f.method == VasMethod::KnownVas && !Positive(f.litres)) return "V(as) must be above 0 litres";
  if (second && !f.second.ok) return "second impedance: " + f.second.message;
  return {};
}

// A second measurement's resonance moves by a measurable, plausible factor: less than 5 % is
// within what the fits' errors make of it, more than 4 times (a mass 15 times the cone's, a
// box of a fifteenth of V(as)) is another driver or the wrong file.
constexpr double kLeastShift = 1.05, kMostShift = 4.0;

// Why a resonance that moved by `factor` (above 1 the way `rightWay` says) tells nothing;
// empty when it does.
std::string Unmoved(double factor, const std::string& rightWay, const std::string& measured) {
  if (!(factor > 1.0)) return rightWay + ": " + measured;
  if (factor >= kLeastShift && factor <= kMostShift) return {};
  return rightWay + " by " + ShowNumber(100.0 * (kLeastShift - 1.0), 1.0, 0, 0) +
         " % to a factor of " + ShowNumber(kMostShift, 1.0, 0, 0) + ": " + measured;
}

// The moving mass from the resonance's fall with a known mass added.
std::string ByAddedMass(FittedDriver& out, const VasFact& f) {
  const double fs = out.fit.fs, loaded = f.second.fs;
  const std::string fault = Unmoved(fs / loaded, "the added mass must lower f(s)",
                                    Two(loaded) + " Hz with it, " + Two(fs) + " Hz without");
  if (!fault.empty()) return fault;
  out.massGrams = f.grams / ((fs / loaded) * (fs / loaded) - 1.0);
  out.vasLitres = VasOfMass(f.coneAreaCm2, fs, *out.massGrams);
  return {};
}

// V(as) from the box's stiffness: fc Qec / (fs Qes) = 1 + V(as) / V(box), which holds whatever
// air the box adds to the moving mass.
std::string ByClosedBox(FittedDriver& out, const VasFact& f) {
  const std::string fault =
      Unmoved(f.second.fs / out.fit.fs, "the box must raise f(s)",
              Two(f.second.fs) + " Hz in the box, " + Two(out.fit.fs) + " Hz in free air");
  if (!fault.empty()) return fault;
  const double free = out.fit.fs * out.fit.qes, boxed = f.second.fs * f.second.qes;
  const double ratio = boxed / free - 1.0;
  if (!(ratio > 0.0)) {
    return "the box must raise f(s) x Q(es): " + Two(boxed) + " in the box, " + Two(free) +
           " in free air";
  }
  out.vasLitres = f.litres * ratio;
  out.massGrams = MassOfVas(f.coneAreaCm2, out.fit.fs, *out.vasLitres);
  return {};
}

}  // namespace

FittedDriver DriverFromFit(const ImpedanceFit& fit, const VasFact& fact) {
  FittedDriver out;
  out.fit = fit;
  if (!fit.ok) {
    out.message = fit.message;
    return out;
  }
  if (fact.method == VasMethod::None) {
    out.ok = true;
    return out;
  }
  out.message = Missing(fact);
  if (!out.message.empty()) return out;
  out.coneAreaCm2 = fact.coneAreaCm2;
  switch (fact.method) {
    case VasMethod::MovingMass:
      out.massGrams = fact.grams;
      out.vasLitres = VasOfMass(fact.coneAreaCm2, fit.fs, fact.grams);
      break;
    case VasMethod::AddedMass:
      out.message = ByAddedMass(out, fact);
      break;
    case VasMethod::ClosedBox:
      out.message = ByClosedBox(out, fact);
      break;
    case VasMethod::KnownVas:
      out.vasLitres = fact.litres;
      out.massGrams = MassOfVas(fact.coneAreaCm2, fit.fs, fact.litres);
      break;
    case VasMethod::None:
      break;
  }
  out.ok = out.message.empty();
  if (!out.ok) {
    out.coneAreaCm2.reset();
    out.vasLitres.reset();
    out.massGrams.reset();
  }
  return out;
}

void PutFittedDriver(Design& d, const FittedDriver& driver) {
  const ImpedanceFit& f = driver.fit;
  if (driver.coneAreaCm2) CommitConeAreaValue(d, *driver.coneAreaCm2);
  if (driver.massGrams) CommitDriverValue(d, MassSlot, *driver.massGrams);
  CommitDriverValue(d, ResonanceSlot, f.fs);
  if (driver.vasLitres) CommitDriverValue(d, VasSlot, *driver.vasLitres);
  CommitDriverValue(d, InductanceSlot, f.le * 1000.0 / f.re);
  CommitDriverValue(d, MinImpedanceSlot, 1.0);
  CommitDriverValue(d, QmsSlot, f.qms);
  CommitDriverValue(d, QtsSlot, f.qts);
}

}  // namespace ducton
