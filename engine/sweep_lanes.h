#pragma once
// What the fast sweep computes, point by point in plain arrays (index j is grid point j + 1),
// before it is checked and taken over into SweepResults.

#include "engine/design.h"
#include "engine/frequency_grid.h"
#include "engine/sweep.h"

namespace ducton {

struct SweepLanes {
  alignas(32) double exitIm[kPoints], coneIm[kPoints], damping[kPoints];
  alignas(32) double tvRe[kPoints], tvIm[kPoints];  // throat voltage
  alignas(32) double scRe[kPoints], scIm[kPoints];  // source current
  alignas(32) double ecRe[kPoints], ecIm[kPoints];  // exit current
  alignas(32) double tlRe[kPoints], tlIm[kPoints];  // throat load impedance
  // Every value above lies within the bounds the fast check trusts (see WithinBounds).
  bool bounded = false;
};

// Powers of the grid step, so that the point tables need no chain of multiplications, no
// roots and no divisions: step[n] = kGridStep^n for n = 0..kPoints.
struct GridPowers {
  alignas(32) double step[kPoints + 4], root[kPoints + 4], inverse[kPoints + 4];
};
const GridPowers& GridStepPowers();

// The tables and the network of all points from a model whose scalars are set.
void SolveLanesPlain(Design& design, const PipeModel& model, const SimSettings& settings,
                     SweepLanes& lanes);
void SolveLanesAvx2(Design& design, const PipeModel& model, const SimSettings& settings,
                    SweepLanes& lanes);

}  // namespace ducton
