#pragma once
// The pipe model set-up and the frequency sweep over the analog network.

#include <array>
#include <string>

#include "engine/complex.h"
#include "engine/design.h"
#include "engine/frequency_grid.h"

namespace ducton {

// Values derived from the design at the start of every sweep (SI / analog units): all but the
// per-point tables.
struct PipeScalars {
  double LineLength = 0, ElementLength = 0, ThroatArea = 0, ExitArea = 0;
  // The area that radiates: the exit's, or with an end port the port's. PortMass is the port's
  // air mass, 0 without one.
  double MouthArea = 0, PortMass = 0;
  double ConeDiameter = 0, ConeArea = 0, AreaRatio = 0, ThroatDiameter = 0;
  double ExitResistance = 0, ConeResistance = 0;  // ExitResistance, ExitLoad: the mouth's
  std::array<double, kElements + 1> ElementCompliance{}, ElementMass{};
  double MassLoading = 0, StubCompliance = 0, StubMass = 0;
  // driver, referred to the throat
  double CoilResistance = 0, ExtraResistance = 0, CoilInductance = 0;
  double DriverMass = 0, DriverCompliance = 0, DriverResistance = 0, SourceVoltage = 0;
};

struct PipeModel : PipeScalars {
  std::array<Complex, kPoints + 1> ExitLoad{}, ConeLoad{};  // indexes 1..136
  std::array<double, kPoints + 1> DampingTable{};           // indexes 1..136
};

// What one sweep leaves for the graphs; kept whole until the next successful sweep.
struct SweepResults {
  PipeModel model;
  std::array<Complex, kPoints + 1> ThroatVoltage{}, SourceCurrent{}, ExitCurrent{},
      ThroatLoadImpedance{}, PathRotation{};  // indexes 1..136, index 0 unused
  // The settings PathRotation was made for (rotationHzStart 0: none yet), so that a sweep with
  // the same ones keeps the table rather than making it again.
  double rotationPathDiff = 0.0;
  std::int32_t rotationHzStart = 0;
  // The values belong to the design of the last Recompute: false before the first and after
  // one that failed, when they are an earlier design's.
  bool solved = false;
};

struct SweepStatus {
  bool ok = true;
  std::string message;  // names the value at fault when !ok
};

// Stuffing preset, taper and total volume: the pipe window calls these directly.
void ApplyStuffingPreset(Design& design, std::int32_t kind);
// ApplyTaper leaves the areas alone for Special, and when exit / throat area is not a positive
// number (the profile would be NaN or zero for good).
void ApplyTaper(Design& design, std::int32_t kind);
// Area relative to the start of a Linear, Conic or Exponential run (any other kind: Linear)
// at fraction t of its length, where the end's area is `ratio` times the start's.
double TaperArea(std::int32_t kind, double ratio, double t);
void ComputeTotalVolume(Design& design);

// Runs the set-up and the sweep. Repairs DriverData[BlSquaredSlot] == 0 and PipeData[LossesSlot] <
// 1e-4 in place and reapplies the taper, even when it then fails. It fails, naming the value at
// fault, on a design value the network cannot use or on a non-finite result; `results` then keeps
// its values exactly as they were, and `solved` says they are not this design's.
SweepStatus Recompute(Design& design, const SimSettings& settings, SweepResults& results);

}  // namespace ducton
