#pragma once
// The arithmetic of committing an entry field: cut, read, replace, floor, convert, limit.

#include <string>

#include "engine/design.h"

namespace ducton {

// Driver slot i (0..10): 31-character cut, failure 0.001, floor 0.001, times factor,
// MinImpedanceSlot at least 1.0. Returns the value to store.
double DriverSlotValue(int slot, const std::string& text, double factor);
// The same for a number already read.
double DriverEntryValue(int slot, double typed, double factor);
// Pipe slot i (0..10): 31-character cut, failure or <= 0 gives 2e-12, times factor.
// The caller applies the stub clamp (ClampStub) and the density floor.
double PipeSlotValue(const std::string& text, double factor);
void ClampStub(Design& d);  // PipeData[StubSlot] at most PipeData[LengthSlot]
// Sections editor cell: whole text, failure 1.0, <= 0 gives 2e-12 (before conversion).
double SectionCellValue(const std::string& text);
// Path-length entry: whole text, failure 0, times factor; a length too large to show in feet
// counts as a failure.
double PathDiffValue(const std::string& text, double factor);
// Cone-area entry (S(d)): whole text, failure 0, times factor; hand the result to SetPistonArea.
double ConeAreaValue(const std::string& text, double factor);
// End port's area or length (`unit` AreaUnit or LengthUnit): 31-character cut; failure, <= 0 or
// a value too large to show in both units gives 0 (no port; a port of no length), else times
// factor.
double PortEntryValue(const std::string& text, double factor, int unit);

// A text that is not a number: the value an entry gives for it is the field's replacement.
inline const std::string kUnreadableText;

// An entry whose derived values would overflow is refused like a text that is not a number:
// `finite(v)` says whether the design with v stored holds only values a window can show. The
// typed value stands where the replacement would overflow as well (the other values, from a
// file, overflow whatever is typed).
template <class Finite>
bool EntryRefused(double typed, double replacement, Finite finite) {
  return !finite(typed) && finite(replacement);
}
template <class Finite>
double ValueUnlessOverflow(double typed, double replacement, Finite finite) {
  return EntryRefused(typed, replacement, finite) ? replacement : typed;
}

}  // namespace ducton
