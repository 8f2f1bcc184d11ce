/*
 * Commits a driver field in two stages: the typed value, and if need be its replacement, is tried
 * on a copy of the design, then the chosen value is stored in the real one and completed. The
 * public functions differ only in how they obtain these two values. A cone area is first turned
 * into a diameter, the slot that is actually stored.
 */
#include "entry/driver_entry.h"

#include <cmath>

#include "entry/commit.h"
#include "entry/completion.h"

namespace ducton {
namespace {

// Stores `value` in `slot` and completes; false when something overflowed on the way.
bool Complete(Design& d, int slot, double value) {
  d.DriverData[static_cast<std::size_t>(slot)] = value;
  // No completion stores the cone area, so its overflow has to be tested here.
  const bool finite =
      std::isfinite(value) && (slot != DiameterSlot || std::isfinite(PistonArea(d)));
  return CompleteEntry(d, slot).finite && finite;
}

std::vector<int> Store(Design& d, int slot, double typed, double replacement) {
  const double value = ValueUnlessOverflow(typed, replacement, [&d, slot](double v) {
    // Each trial starts from a fresh copy, so a refused value leaves no completed slots behind in
    // d.
    Design trial = d;
    return Complete(trial, slot, v);
  });
  d.DriverData[static_cast<std::size_t>(slot)] = value;
  // The entered slot is shown again too, since the stored value may differ from the typed one.
  std::vector<int> shown{slot};
  for (int written : CompleteEntry(d, slot).written) shown.push_back(written);
  return shown;
}

// The diameter a cone-area entry gives; an area beyond a double's range gives none.
double DiameterFor(double squareCm) {
  // SetPistonArea ignores an infinite area, which would leave the new design's initial diameter
  // looking like a valid answer. The infinity makes Complete fail instead.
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

std::vector<int> CommitDriverValue(Design& d, int slot, double value) {
  return Store(d, slot, DriverEntryValue(slot, value, 1.0),
               DriverSlotValue(slot, kUnreadableText, 1.0));
}

std::vector<int> CommitConeAreaValue(Design& d, double squareCm) {
  return Store(d, DiameterSlot, DiameterFor(squareCm),
               DiameterFor(ConeAreaValue(kUnreadableText, 1.0)));
}

}  // namespace ducton
