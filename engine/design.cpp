/*
 * Builds the start design from two slot tables and fixed texts, then applies the taper and derives
 * the volume, so both steps must follow the table copies.
 */
#include "engine/design.h"

#include "engine/sweep.h"

namespace ducton {

const std::array<double, kSlots> kDriverDataStart = {133, 16,   45,    8.76, 0.25, 1.1, 3.5, 70,
                                                     4,   0.45, 20.93, 0,    0,    0,   0,   0};

const std::array<double, kSlots> kPipeDataStart = {0,    1.65, 0, 360, 90,    10, 0.5, 6.08,
                                                   0.97, 1,    8, 1,   25.52, 0,  0,   0};

DriverTexts StartDriverTexts() { return {"None", "Default", "10\" woofer"}; }

Design StartupDesign() {
  Design d;
  for (int m = 1; m <= kElements; ++m) d.SectionDamping[m] = 1.0;
  d.DriverData = kDriverDataStart;
  d.texts = StartDriverTexts();
  d.PipeData = kPipeDataStart;
  d.TaperKind = Linear;
  d.StuffingKind = AcoustaStuf;
  ApplyTaper(d, d.TaperKind);
  // Replaces the table's 25.52 in VolumeSlot: 1.65 m times the linear taper's mean area, 225 sq
  // cm, is 37.125 litres.
  ComputeTotalVolume(d);
  return d;
}

}  // namespace ducton
