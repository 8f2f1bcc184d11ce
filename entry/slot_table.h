#pragma once
// What the windows and the printout call each driver and pipe slot, and the unit factor the
// shown value takes. The names a fault message gives a slot belong to the model's check
// (engine/design_check.cpp), which sits below this library.

#include "engine/design.h"
#include "entry/units.h"

namespace ducton {

constexpr int kNoUnit = -1;  // shown as held, factor 1

struct UnitTexts {
  const char* metric;
  const char* english;
  const char* In(const Units& u) const { return u.MetricUnits ? metric : english; }
  const char* In(bool metricUnits) const { return metricUnits ? metric : english; }
};

struct SlotEntry {
  UnitTexts window;  // the entry window's label
  UnitTexts print;   // the printout's data table
  int unit;          // UnitIndex, or kNoUnit
};

// Slots 0..VasSlot; 0..PortLengthSlot (the end port's beyond the pipe window's). A spare slot
// has empty texts.
const SlotEntry& DriverSlotEntry(int slot);
const SlotEntry& PipeSlotEntry(int slot);

double SlotFactor(const SlotEntry& entry, const Units& u);

// The cone area (derived from DiameterSlot): the driver window and the printout, the pipe
// window.
extern const UnitTexts kConeAreaLabel;
extern const UnitTexts kPipeConeAreaLabel;

}  // namespace ducton
