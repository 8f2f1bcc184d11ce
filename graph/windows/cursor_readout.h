#pragma once
// What the cursor readout says at a canvas position: the nearest grid point's frequency and,
// for each graph kind on the canvas, its value there in the unit its scale reads.

#include <string>
#include <vector>

#include "graph/windows/app_state.h"

namespace ducton {

// Grid point whose plotted column lies nearest to canvas column x (the lower one on a tie);
// 136 only when the excursion graph, the one that draws it, is on the canvas.
int NearestGridPoint(int x, bool withExcursion);

struct ReadoutItem {
  GraphKind kind;
  std::string label;  // "Response", "Cone", "Pipe", ...
  double value;       // dB, mm, times R(e), ms or relative impedance
  std::string unit;
  int decimals;
};

// The values at grid point k of every graph kind on the canvas, from the last sweep.
std::vector<ReadoutItem> ReadoutItems(const AppState& state, int k);

// Lines of the readout, the frequency first; empty outside the plot frame or when no graph
// kind is on the canvas.
std::vector<std::string> CursorReadout(const AppState& state, int x, int y);

}  // namespace ducton
