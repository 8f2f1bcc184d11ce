#pragma once
// The design figures and the per-point driver limits as CSV, and the reference band's option.

#include <optional>
#include <ostream>
#include <string>

#include "engine/design_figures.h"

namespace ducton {

// Header line, then one row: numbers with 17 significant digits, an empty field for a value that
// does not exist.
void WriteFiguresCsv(std::ostream& out, const DesignFigures& f);
// Header line, then one row per grid point 1..135.
void WriteLimitsCsv(std::ostream& out, const PointLimits& limits);

// "LO:HI" in Hz, 0 < LO < HI.
std::optional<ReferenceBand> ParseReferenceBand(const std::string& text);

}  // namespace ducton
