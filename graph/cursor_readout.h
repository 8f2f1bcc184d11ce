#pragma once
// What the cursor readout says at a canvas position: the nearest grid point's frequency and,
// for every curve on the canvas in the order drawn, its value there in the unit its scale
// reads ("Response 1", "Response 2", ...), marked when it was drawn from an earlier design;
// each overlay follows the curve it was first drawn under, by its file name.

#include <string>
#include <vector>

#include "graph/app_state.h"

namespace ducton {

// Grid point whose plotted column lies nearest to canvas column x (the lower one on a tie);
// 136 only when the excursion graph, the one that draws it, is on the canvas.
int NearestGridPoint(int x, bool withExcursion);

struct ReadoutItem {
  GraphKind kind;
  std::string label;  // "Response 1", "Cone 2", "Pipe 2", ..., or an overlay's file name
  double value;       // dB, mm, times R(e), ms or relative impedance
  std::string unit;
  int decimals;
  std::string note = {};  // after the unit: an overlay's shift, or its ohms
};

// What a curve on the canvas was drawn from.
struct CurveSource {
  Design design;
  SimSettings settings;
  SweepResults results;
};

// An overlay as it was drawn: its place in the list gives its colour.
struct DrawnOverlay {
  int index;
  Overlay overlay;
  double dcResistance;
};

struct DrawnCurve {
  GraphKind kind;
  int number;  // 1 for the first curve of its kind on the canvas, 2 for the next, ...
  CurveSource source;
  std::vector<DrawnOverlay> overlays = {};  // drawn under it and not before
};

// Every curve on the canvas, kept as drawn: the readout then names only curves the user sees,
// with their values even after the design has changed.
class ShownCurves {
 public:
  // The curve, with the state's overlays of its graph.
  void Drawn(GraphKind kind, const AppState& state);
  void Clear() { curves_.clear(); }
  bool Empty() const { return curves_.empty(); }
  bool Has(GraphKind kind) const;
  const std::vector<DrawnCurve>& Curves() const { return curves_; }

 private:
  bool Shown(const DrawnOverlay& o) const;

  std::vector<DrawnCurve> curves_;
};

// True when the curve was drawn from other design values or settings than the present ones.
bool FromEarlierDesign(const CurveSource& curve, const Design& now, const SimSettings& settings);

// Every kind in the state's GraphSet, as drawn from the present results.
ShownCurves CurvesOfGraphSet(const AppState& state);

// The values at grid point k of every curve shown; labels of curves from an earlier design
// than `now` end in " (earlier design)".
std::vector<ReadoutItem> ReadoutItems(const ShownCurves& curves, const AppState& now, int k);
std::vector<ReadoutItem> ReadoutItems(const AppState& state, int k);

// Lines of the readout, the frequency first; empty outside the plot frame or when no curve
// is shown.
std::vector<std::string> CursorReadout(const ShownCurves& curves, const AppState& now, int x,
                                       int y);
std::vector<std::string> CursorReadout(const AppState& state, int x, int y);

}  // namespace ducton
