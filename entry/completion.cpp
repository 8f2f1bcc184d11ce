/*
 * Recomputes the driver parameters that depend on the one just entered. Each formula reads some
 * slots of DriverData and writes a single other one, and a table keyed by the entered slot says
 * which formulas run. They work on the same design in sequence, so a later formula sees what an
 * earlier one stored. Divisors are tested before use and results before storing, so a failed
 * formula leaves its slot as it was.
 */
#include "entry/completion.h"

#include <cmath>

#include "engine/frequency_grid.h"
#include "entry/commit.h"

namespace ducton {
namespace {

constexpr double kQuarterPi = 0.7854;  // the completions' own rounded pi/4
constexpr double kRhoC2 = 1.3872e8;
constexpr double kInversePi = 1.0 / kPi;

double Omega(const Design& d) { return 2.0 * kPi * d.DriverData[ResonanceSlot]; }

double ConeAreaSquareMetres(const Design& d) {
  const double m = 0.001 * d.DriverData[DiameterSlot];
  return m * m * kQuarterPi;
}

bool Usable(double divisor) { return divisor != 0.0 && std::isfinite(divisor); }

// Values from files are not floored: a zero or overflowing term must not reach the design.
bool StoreIfFinite(double& slot, double v) {
  if (!std::isfinite(v)) return false;
  slot = v;
  return true;
}

}  // namespace

// Each keeps its slot at a divisor that is not usable: a zero one is no overflow.
bool VasFromMass(Design& d) {
  const double w = Omega(d);
  const double sd = ConeAreaSquareMetres(d);
  // The 0.001 here and the 1000.0 in MassFromVas are the same mass conversion in opposite
  // directions; change both or neither.
  const double massTerm = w * w * 0.001 * d.DriverData[MassSlot];
  if (!Usable(massTerm)) return massTerm == 0.0;
  const double cms = 1.0 / massTerm;
  return StoreIfFinite(d.DriverData[VasSlot], sd * sd * (cms * kRhoC2));
}

bool MassFromVas(Design& d) {
  const double w = Omega(d);
  const double sd = ConeAreaSquareMetres(d);
  const double areaTerm = sd * sd * kRhoC2;
  if (!Usable(areaTerm)) return areaTerm == 0.0;
  const double cms = d.DriverData[VasSlot] / areaTerm;
  // This solves VasFromMass for the mass: the same area term, with compliance taken from V(as)
  // instead of from mass and resonance.
  const double stiffness = w * w * cms;
  if (!Usable(stiffness)) return stiffness == 0.0;
  return StoreIfFinite(d.DriverData[MassSlot], 1000.0 / stiffness);
}

bool QtsFromBl(Design& d) {
  const double w = Omega(d);
  const double blTerm = d.DriverData[BlSquaredSlot] * 1000.0;
  if (!Usable(blTerm)) return blTerm == 0.0;
  const double qes = (w * d.DriverData[MassSlot]) / blTerm;
  const double qms = d.DriverData[QmsSlot];
  const double sum = qes + qms;
  if (!Usable(sum)) return sum == 0.0;
  // The two Q values combine like parallel resistances: 0.4 and 4 give 1.6 / 4.4, about 0.36.
  return StoreIfFinite(d.DriverData[QtsSlot], qes * qms / sum);
}

bool BlFromQts(Design& d) {
  const double w = Omega(d);
  const double massTerm = w * d.DriverData[MassSlot];
  if (!Usable(massTerm)) return massTerm == 0.0;
  const double x = 1000.0 / massTerm;
  const double qtsTerm = d.DriverData[QtsSlot] * x;
  const double qmsTerm = d.DriverData[QmsSlot] * x;
  // Reached when either term is zero or not finite. If both are finite, one of them is zero, which
  // counts as no overflow.
  if (!Usable(qtsTerm) || !Usable(qmsTerm)) return std::isfinite(qtsTerm) && std::isfinite(qmsTerm);
  double b = 1.0 / qtsTerm - 1.0 / qmsTerm;
  if (!std::isfinite(b)) return false;
  // The difference is zero or negative once Q(ts) reaches Q(ms). With x = 1, Q(ts) 0.5 and Q(ms) 2
  // give 1.5, while 2 and 2 give 0 and are raised to 0.01. At this floor QtsFromBl no longer
  // returns the typed Q(ts).
  if (b < 0.01) b = 0.01;
  d.DriverData[BlSquaredSlot] = b;
  return true;
}

double PistonArea(const Design& d) {
  const double r = 0.1 * d.DriverData[DiameterSlot];
  return kPi * (r * r) * 0.25;
}

void SetPistonArea(Design& d, double squareCm) {
  if (squareCm <= 0.0) {
    d.DriverData[DiameterSlot] = 0.001;
    return;
  }
  // Inverse of PistonArea, with 20 for twice the radius and ten millimetres per centimetre: 100 sq
  // cm gives about 112.8 mm. An area that is not finite leaves the diameter alone, and the caller
  // is not told.
  StoreIfFinite(d.DriverData[DiameterSlot], 20.0 * std::sqrt(squareCm * kInversePi));
}

namespace {

struct FollowUp {
  bool (*complete)(Design&);
  int slot;  // the slot it writes
};

std::vector<FollowUp> FollowUps(int slot) {
  switch (slot) {
    case DiameterSlot:
      return {{VasFromMass, VasSlot}};
    case MassSlot:
    case ResonanceSlot:
      return {{VasFromMass, VasSlot}, {QtsFromBl, QtsSlot}};
    case BlSquaredSlot:
    case QmsSlot:
      return {{QtsFromBl, QtsSlot}};
    case QtsSlot:
      return {{BlFromQts, BlSquaredSlot}};
    case VasSlot:
      // The mass must come first, because QtsFromBl reads the mass slot.
      return {{MassFromVas, MassSlot}, {QtsFromBl, QtsSlot}};
    default:
      return {};
  }
}

}  // namespace

Completed CompleteEntry(Design& d, int slot) {
  Completed done;
  for (const FollowUp& f : FollowUps(slot)) {
    // The call stands left of && so that an earlier overflow does not skip a later completion.
    done.finite = f.complete(d) && done.finite;
    // The slot is listed even when its completion kept the old value.
    done.written.push_back(f.slot);
  }
  return done;
}

}  // namespace ducton
