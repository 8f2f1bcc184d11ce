#pragma once
// What the builder chooses beside the design: the line's inside width, the panels' thickness
// and the number of vertical runs the line is folded into.

#include "engine/design.h"

namespace ducton {

constexpr int kMaxRuns = 6;
constexpr double kDefaultPanelMm = 18.0;

struct BuildInputs {
  double widthMm = 0.0;  // inside width of the cabinet and the line; 0: a square throat
  double panelMm = kDefaultPanelMm;
  int runs = 0;  // 1..kMaxRuns; 0: the count whose cabinet is nearest 2.5 times as high as deep
};

// The side of a square of the throat's area.
double SquareThroatWidthMm(const Design& d);
double WidthMm(const BuildInputs& in, const Design& d);

}  // namespace ducton
