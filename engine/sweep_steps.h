#pragma once
// The set-up and per-point steps of the sweep, exposed so tests and the benchmark can reach them.

#include <array>

#include "engine/complex.h"
#include "engine/design.h"
#include "engine/sweep.h"

namespace ducton {

// Per-point working values of the network.
struct PointNetwork {
  Complex CoilBranch, DriverBranch, StubImpedance;
  std::array<Complex, kElements + 1> SeriesElement{}, ShuntElement{};  // elements 1..32
};

// Line and element lengths, throat and exit areas.
void ComputeGeometry(const Design& design, PipeModel& model);
// Cone, loads, driver, taper and elements, stub, damping, source: in that order.
void PrepareModel(Design& design, const SimSettings& settings, PipeModel& model);
// Leaves the table alone when PathDiff is 0.
void ComputePathRotation(const SimSettings& settings, SweepResults& results);

void BuildElements(const Design& design, const PipeModel& model, int k, double w,
                   PointNetwork& net);
void SolvePoint(const PipeModel& model, const PointNetwork& net, int k, SweepResults& results);

// The network solved for all points at once, shaped for speed.
void SolveAllPoints(const Design& design, const PipeModel& model, const SimSettings& settings,
                    SweepResults& results);
// The same points one at a time through BuildElements and SolvePoint.
void SolveAllPointsReference(const Design& design, const PipeModel& model,
                             const SimSettings& settings, SweepResults& results);

// Values the network would divide by or take roots or logarithms of.
SweepStatus CheckDesign(const Design& design, const SimSettings& settings);
SweepStatus CheckResults(const SweepResults& results, const SimSettings& settings);
// Every value the graphs plot from the results: finite arrays can still overflow there.
SweepStatus CheckGraphValues(const Design& design, const SimSettings& settings,
                             const SweepResults& results);

// Recompute with the one-point-at-a-time solution: the yardstick for the fast sweep.
SweepStatus RecomputeReference(Design& design, const SimSettings& settings, SweepResults& results);

}  // namespace ducton
