/*
 * Holds the labels and units of the driver and pipe slots as two constant tables, indexed directly
 * by slot number. Each row gives the window's wording and the printout's, which differ in places,
 * both in metric and in English. A caller fetches a row, picks a text with In, and passes the row
 * to SlotFactor for the number that converts the slot's value.
 */
#include "entry/slot_table.h"

namespace ducton {
namespace {

// For a label that reads the same in both unit systems.
constexpr UnitTexts Same(const char* text) { return {text, text}; }

// The row order is the slot numbering, so a row moved here would put its label and unit on another
// value. The array bound rejects an extra row, but a missing one compiles and leaves null texts
// and unit 0, which is LengthUnit.
const SlotEntry kDriverSlots[VasSlot + 1] = {
    {{"Piston diameter - mm", "Piston diameter - in"},
     {"Piston diameter - mm", "Piston diameter - in"},
     SizeUnit},
    {Same("Moving mass - gm"), Same("Moving mass - gm"), kNoUnit},
    {Same("Free air resonance - Hz"), Same("Free-air resonance - Hz"), kNoUnit},
    {Same("(BL)-squared / R"), Same("(Bl)-squared / R"), kNoUnit},
    {Same("Millihenries / R"), Same("Millihenries / R"), kNoUnit},
    {Same("Min. impedance / R"), Same("Min. impedance / R"), kNoUnit},
    {Same("Q(ms)"), Same("Q of mechanical system"), kNoUnit},
    {Same("Max. input - watts"), Same("Max. input - watts"), kNoUnit},
    {{"Peak excursion - mm", "Peak excursion - in"},
     {"Peak excursion - mm", "Peak excursion - in"},
     SizeUnit},
    {Same("Q (ts)"), Same("Q(ts)"), kNoUnit},
    {{"V(as) - liters", "V(as) - cu ft"}, {"V(as) - liters", "V(as) - cu ft"}, VolumeUnit},
};

// The spare row must stay: it holds index 11, so that the total volume keeps index 12 and the port
// rows 13 and 14.
const SlotEntry kPipeSlots[PortLengthSlot + 1] = {
    {{"Coupling chamber - liters", "Coupling chamber - cu ft"},
     {"Coupler volume - liters", "Coupler volume - cu ft"},
     VolumeUnit},
    {{"Total pipe length - m", "Total pipe length - ft"},
     {"Total pipe length - m", "Total pipe length - ft"},
     LengthUnit},
    {{"Stub length - m", "Stub length - ft"}, {"Stub length - m", "Stub length - ft"}, LengthUnit},
    {{"Throat area - sq cm", "Throat area - sq in"},
     {"Throat area - sq cm", "Throat area - sq in"},
     AreaUnit},
    {{"Exit area - sq cm", "Exit area - sq in"},
     {"Exit area - sq cm", "Exit area - sq in"},
     AreaUnit},
    {Same("Damping lopass - Hz"), Same("Damping lowpass - Hz"), kNoUnit},
    {Same("Slope - dBi / octave / m"), Same("Slope - dBi / octave / m"), kNoUnit},
    {Same("Losses - dBi / m"), Same("Losses - dBi / m"), kNoUnit},
    {Same("Speed coefficient"), Same("Velocity coefficient"), kNoUnit},
    {Same("Radiation - hemispheres"), Same("Radiation - hemispheres"), kNoUnit},
    {{"Grams / liter", "Pounds / cu ft"}, {"Grams per liter", "Pounds per cu ft"}, DensityUnit},
    {Same(""), Same(""), kNoUnit},  // spare
    {{"Total volume - liters", "Total volume - cu ft"},
     {"Total volume - liters", "Total volume - cu ft"},
     VolumeUnit},
    {{"Port area - sq cm", "Port area - sq in"},
     {"Port area - sq cm", "Port area - sq in"},
     AreaUnit},
    {{"Port length - m", "Port length - ft"}, {"Port length - m", "Port length - ft"}, LengthUnit},
};

}  // namespace

// The cone area has no slot and so no row with a unit; the windows that show it take the AreaUnit
// factor themselves.
const UnitTexts kConeAreaLabel = {"S(d) - sq cm", "S(d) - sq in"};
const UnitTexts kPipeConeAreaLabel = {"Cone area - sq cm", "Cone area - sq in"};

// The slot is an unchecked array index.
const SlotEntry& DriverSlotEntry(int slot) { return kDriverSlots[slot]; }
const SlotEntry& PipeSlotEntry(int slot) { return kPipeSlots[slot]; }

// kNoUnit must be caught first, since -1 as an index would lie far outside the six factors. In
// English units V(as) gets 28.317, while Q(ms) gets 1.0 in either system.
double SlotFactor(const SlotEntry& entry, const Units& u) {
  return entry.unit == kNoUnit ? 1.0 : u.UnitFactors[static_cast<std::size_t>(entry.unit)];
}

}  // namespace ducton
