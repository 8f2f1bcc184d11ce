#include "entry/driver_entry.h"

#include <cmath>

#include "entry/commit.h"
#include "entry/completion.h"

namespace ducton {
namespace {

struct FollowUp {
  bool (*complete)(Design&);
  int slot;  // the slot it writes
};

// Mass and (BL)-squared / R govern: only a typed V(as) or Q(ts) changes them.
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
      return {{MassFromVas, MassSlot}, {QtsFromBl, QtsSlot}};
    default:
      return {};
  }
}

// Stores `value` in `slot` and completes; false when something overflowed on the way.
bool Complete(Design& d, int slot, double value) {
  d.DriverData[static_cast<std::size_t>(slot)] = value;
  bool finite = std::isfinite(value);
  if (slot == DiameterSlot) finite = std::isfinite(PistonArea(d)) && finite;
  for (const FollowUp& f : FollowUps(slot)) finite = f.complete(d) && finite;
  return finite;
}

std::vector<int> Store(Design& d, int slot, double typed, double replacement) {
  const double value = ValueUnlessOverflow(typed, replacement, [&d, slot](double v) {
    Design trial = d;
    return Complete(trial, slot, v);
  });
  Complete(d, slot, value);
  std::vector<int> shown{slot};
  for (const FollowUp& f : FollowUps(slot)) shown.push_back(f.slot);
  return shown;
}

// The diameter a cone-area entry gives; an area beyond a double's range gives none.
double DiameterFor(double squareCm) {
  if (!std::isfinite(squareCm)) return HUGE_VAL;
  Design d;
  SetPistonArea(d, squareCm);
  return d.DriverData[DiameterSlot];
}

}  // namespace

std::vector<int> CommitDriverEntry(Design& d, int slot, const std::string& text, double factor) {
  return Store(d, slot, DriverSlotValue(slot, text, factor),
               DriverSlotValue(slot, kUnreadableText, factor));
}

std::vector<int> CommitConeAreaEntry(Design& d, const std::string& text, double factor) {
  return Store(d, DiameterSlot, DiameterFor(ConeAreaValue(text, factor)),
               DiameterFor(ConeAreaValue(kUnreadableText, factor)));
}

}  // namespace ducton
