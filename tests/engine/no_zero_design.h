#pragma once
// The start-up design holds 0 in its chamber, stub, path difference and port (and one driver),
// and 0 reads the same in any unit and in any slot: tests of units and slots take this design
// instead. No slot is 0, and each unit quantity is a different number, so a value shown, read
// or stored with another quantity's factor or in another slot shows.

#include "engine/design.h"
#include "engine/sweep.h"

namespace ducton::testing {

inline Design NoZeroSlotDesign() {
  Design d = StartupDesign();
  d.PipeData[ChamberSlot] = 5.0;
  d.PipeData[LengthSlot] = 2.0;
  d.PipeData[StubSlot] = 0.5;
  d.PipeData[ThroatSlot] = 300.0;
  d.PipeData[ExitSlot] = 150.0;
  d.PipeData[LowpassSlot] = 20.0;
  d.PipeData[SlopeSlot] = 0.7;
  d.PipeData[LossesSlot] = 4.5;
  d.PipeData[SpeedSlot] = 0.9;
  d.PipeData[HemispheresSlot] = 2.0;
  d.PipeData[DensitySlot] = 12.0;
  d.PipeData[PortAreaSlot] = 40.0;
  d.PipeData[PortLengthSlot] = 0.12;
  d.DriverData[DriverCountSlot] = 2.0;
  d.DriverData[WiringSlot] = 1.0;  // in series
  ApplyTaper(d, d.TaperKind);
  ComputeTotalVolume(d);  // 53.75 litres
  return d;
}

}  // namespace ducton::testing
