#pragma once
// What the fast sweep computes, point by point in plain arrays (index j is grid point j + 1),
// before it is checked and taken over into SweepResults.

#include "engine/design.h"
#include "engine/frequency_grid.h"
#include "engine/sweep.h"

namespace ducton {

struct SweepLanes {
  alignas(64) double exitIm[kPoints], coneIm[kPoints], damping[kPoints];
  alignas(64) double tvRe[kPoints], tvIm[kPoints];  // throat voltage
  alignas(64) double scRe[kPoints], scIm[kPoints];  // source current
  alignas(64) double ecRe[kPoints], ecIm[kPoints];  // exit current
  alignas(64) double tlRe[kPoints], tlIm[kPoints];  // throat load impedance
  // Every value above lies within the bounds the fast check trusts (see WithinBounds).
  bool bounded = false;
};

// Powers of the grid step, so that the point tables need no chain of multiplications, no
// roots and no divisions: step[n] = kGridStep^n for n = 0..kPoints.
struct GridPowers {
  alignas(64) double step[kPoints + 8], root[kPoints + 8], inverse[kPoints + 8];
};
const GridPowers& GridStepPowers();

// One build of the fast sweep. Solve: the tables and the network of all points, from a model
// whose scalars are set. Take: the lanes and the scalars written into the results, once.
struct SweepKernel {
  void (*solve)(Design&, const PipeScalars&, const SimSettings&, SweepLanes&);
  void (*take)(const SweepLanes&, const PipeScalars&, SweepResults&);
};
const SweepKernel& PlainKernel();
const SweepKernel& Avx2Kernel();
const SweepKernel& Avx512Kernel();

}  // namespace ducton
