#pragma once
// Committing a driver window field: its value, then the completions that follow it. An entry
// whose value, cone area or completed values would overflow is refused like a text that is not
// a number: the replacement value is stored instead. Where the other values (from a file)
// overflow the completions whatever is typed, the typed value stands.

#include <string>
#include <vector>

#include "engine/design.h"

namespace ducton {

// Driver slot `slot` (0..10) from its field's text; returns the slots to show again.
std::vector<int> CommitDriverEntry(Design& d, int slot, const std::string& text, double factor);
// The cone-area field (S(d)), `factor` that of areas; returns the slots to show again.
std::vector<int> CommitConeAreaEntry(Design& d, const std::string& text, double factor);
// The same for a metric value already read, as if its text had been typed.
std::vector<int> CommitDriverValue(Design& d, int slot, double value);
std::vector<int> CommitConeAreaValue(Design& d, double squareCm);

}  // namespace ducton
