#pragma once
// Committing a pipe window field (and a sections editor cell, StoreCell): an entry that would leave
// a value the pipe window or the sections editor shows (the total volume, the taper's areas, the
// stuffing values, a length in feet, an element's area or distance) without a finite number is
// refused like a text that is not a number.

#include <string>

#include "engine/design.h"
#include "entry/pipe_variables.h"

namespace ducton {

// Whether every value the two windows show of `d`, and derive from it, is a finite number in
// metric and in English units.
bool PipeValuesFinite(Design d);

// The value to store in pipe slot `slot` (0..10) for the field's text.
double PipeEntryValue(const Design& d, int slot, const std::string& text, double factor);

// The explorer's fields keep the same rule, and the path length's and the end port's as the
// main window's field and the port window have it: whether `value` (metric) typed for `v` is
// refused, the value already there staying.
bool VariableEntryRefused(const Design& d, const SimSettings& s, PipeVariable v, double value);

}  // namespace ducton
