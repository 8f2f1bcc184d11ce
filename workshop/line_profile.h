#pragma once
// The pipe as one path from its closed end: the stub at the throat's area, then the 32
// elements from the driver to the exit, the area straight between neighbouring elements.

#include <array>
#include <vector>

#include "engine/design.h"

namespace ducton {

struct LineProfile {
  double widthMm = 0.0;
  double stubMm = 0.0;  // closed end to the driver
  double lineMm = 0.0;  // driver to the exit, as the model takes it
  double throatMm2 = 0.0;
  std::array<double, kElements + 1> areaMm2{};  // elements 1..32

  double LengthMm() const { return stubMm + lineMm; }
  double ExitMm2() const { return areaMm2[kElements]; }
  // Positions are from the closed end; outside the path, the nearer end's area.
  double AreaAt(double pathMm) const;
  double DepthAt(double pathMm) const { return AreaAt(pathMm) / widthMm; }
  double ElementPosition(int element) const;
  // Where the area's slope may change: the driver and every element, in order.
  std::vector<double> Breaks() const;
};

// The areas as the next sweep takes them (the taper applied unless it is Special).
LineProfile MakeLineProfile(const Design& d, double widthMm);

// The model's total volume, litres: the pipe window's.
double ModelVolumeL(const Design& d);

}  // namespace ducton
