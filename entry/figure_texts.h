#pragma once
// The design figures as the explorer's panel shows them: a name and a text per row.

#include <string>
#include <utility>
#include <vector>

#include "engine/design_figures.h"
#include "entry/units.h"

namespace ducton {

using FigureRow = std::pair<std::string, std::string>;

// F3, F6, F10, Lref, Peak, Dip, volume (in the display unit), lowest Max SPL in the band,
// Max SPL at F3, peak exit velocity (the end port's air with a port); a value that does not exist
// reads "none", and a design without Max SPL says why. Peak and Dip name the band they are judged
// over.
std::vector<FigureRow> FigureRows(const DesignFigures& f, const Design& d, const Units& u,
                                  const ReferenceBand& band = {});
constexpr std::size_t kExitVelocityRow = 9;

// The fastest exit is over the limit (m/s; 0: none), shown red.
bool ExitVelocityOver(const DesignFigures& f, double limitMs);

// Beside each of FigureRows' rows, over what the figure is taken ("mean over 100-300 Hz").
std::vector<std::string> FigureBands(const ReferenceBand& band);

}  // namespace ducton
