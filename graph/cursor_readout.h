#pragma once
// What the cursor readout says at a canvas position: the nearest grid point's frequency and,
// for each graph kind on the canvas, its value there in the unit its scale reads.

#include <map>
#include <string>
#include <vector>

#include "graph/app_state.h"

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

// What a curve on the canvas was drawn from.
struct CurveSource {
  Design design;
  SimSettings settings;
  SweepResults results;
};

// The latest curve of each graph kind still on the canvas, kept as drawn: the readout then
// names only curves the user sees, with their values even after the design has changed.
class ShownCurves {
 public:
  void Drawn(GraphKind kind, const AppState& state);
  void Clear() { sources_.clear(); }
  bool Empty() const { return sources_.empty(); }
  bool Has(GraphKind kind) const { return sources_.count(kind) != 0; }
  const CurveSource& Source(GraphKind kind) const { return sources_.at(kind); }

 private:
  std::map<GraphKind, CurveSource> sources_;
};

// Every kind in the state's GraphSet, as drawn from the present results.
ShownCurves CurvesOfGraphSet(const AppState& state);

// The values at grid point k of every curve shown.
std::vector<ReadoutItem> ReadoutItems(const ShownCurves& curves, int k);
std::vector<ReadoutItem> ReadoutItems(const AppState& state, int k);

// Lines of the readout, the frequency first; empty outside the plot frame or when no curve
// is shown.
std::vector<std::string> CursorReadout(const ShownCurves& curves, std::int32_t hzStart, int x,
                                       int y);
std::vector<std::string> CursorReadout(const AppState& state, int x, int y);

}  // namespace ducton
