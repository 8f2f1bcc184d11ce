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
  Complex PortShunt;  // the end port's mass, shunting the exit node; unused without a port
  std::array<Complex, kElements + 1> SeriesElement{}, ShuntElement{};  // elements 1..32
};

// Line and element lengths, throat and exit areas.
void ComputeGeometry(const Design& design, PipeScalars& model);
// Cone, radiation resistances, driver, taper and elements, stub, source: all but the tables.
void PrepareScalars(Design& design, PipeScalars& model);
// The scalars, then the radiation loads and the damping table.
void PrepareModel(Design& design, const SimSettings& settings, PipeModel& model);
struct RadiationMasses {
  double cone = 0, exit = 0;
};
RadiationMasses RadiationMass(const Design& design, const PipeScalars& model);
// The damping table's constants; repairs PipeData[LossesSlot] < 1e-4 in place.
struct LossConstants {
  double lf = 0, wh = 0, sigma = 0, z0 = 0;
};
LossConstants Losses(Design& design, const PipeScalars& model);
// Leaves the table alone when PathDiff is 0. The first always makes the table anew and notes
// the settings it was made for.
void ComputePathRotation(const SimSettings& settings, SweepResults& results);
void ComputePathRotation(const SimSettings& settings, std::array<Complex, kPoints + 1>& rotation);
// The table depends on PathDiff and HzStart alone: results made for the same keep theirs.
bool RotationKept(const SimSettings& settings, const SweepResults& results);
void TakeRotation(const SimSettings& settings, const std::array<Complex, kPoints + 1>& rotation,
                  SweepResults& results);

void BuildElements(const Design& design, const PipeModel& model, int k, double w,
                   PointNetwork& net);
void SolvePoint(const PipeModel& model, const PointNetwork& net, int k, SweepResults& results);

// The points one at a time through BuildElements and SolvePoint.
void SolveAllPointsReference(const Design& design, const PipeModel& model,
                             const SimSettings& settings, SweepResults& results);

// The repairs Recompute makes in the design, then CheckDesign.
SweepStatus RepairAndCheck(Design& design, const SimSettings& settings);
// Values the network would divide by or take roots or logarithms of.
SweepStatus CheckDesign(const Design& design, const SimSettings& settings);
SweepStatus CheckResults(const SweepResults& results, const SimSettings& settings);
// Every value the graphs plot from the results: finite arrays can still overflow there.
SweepStatus CheckGraphValues(const Design& design, const SimSettings& settings,
                             const SweepResults& results);

// Recompute with the one-point-at-a-time solution: the yardstick for the fast sweep.
SweepStatus RecomputeReference(Design& design, const SimSettings& settings, SweepResults& results);

// The fast sweep is built three times: for any x86-64, for AVX2 with FMA and for AVX-512 (F,
// DQ, VL and BW). Recompute takes the best the processor has; tests call each build by name.
// The AVX-512 build gives the AVX2 build's bits, so the choice never shows in an output.
enum class SweepBuild { Best, Plain, Avx2, Avx512 };
bool CpuHasAvx2Fma();
bool CpuHasAvx512();
SweepStatus RecomputeWith(SweepBuild build, Design& design, const SimSettings& settings,
                          SweepResults& results);

}  // namespace ducton
