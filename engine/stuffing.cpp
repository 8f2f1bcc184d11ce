/*
 * Fills in the pipe's lowpass, slope, losses and speed from a stuffing kind and its packing
 * density. Each kind has a table row with two loss curves that meet at a threshold density, and a
 * mass term that slows the sound.
 */
#include <cmath>

#include "engine/sweep.h"

namespace ducton {
namespace {

struct StuffingRow {
  double lowpass, slope;
  double threshold;
  double (*lossesBelow)(double d);  // d <= threshold
  double (*lossesAbove)(double d);
  double massTerm;  // F per g/litre
};

double Sq(double v) { return v * v; }

// Indexed directly by kind, so the rows must keep the order of the kind numbers.
const StuffingRow kRows[] = {
    {10, 0.5, 24, [](double d) { return Sq((d + 10) / 8); },
     [](double d) { return (d - 8) * 1.15; }, 0.163},
    {25, 2.5, 18, [](double d) { return Sq(d / 2.38); }, [](double d) { return (d - 9.23) * 6.5; },
     1.6},
    {10, 1.0, 16, [](double d) { return Sq((d + 2) / 2.32); },
     [](double d) { return (d - 8.3) * 7.8; }, 1.0},
    {10, 0.5, 24, [](double d) { return Sq((d + 10) / 7.6); },
     [](double d) { return (d - 7.3) * 1.21; }, 0.163},
    {15, 2.0, 24, [](double d) { return Sq(d / 6); }, [](double d) { return (d - 13.7) * 1.55; },
     0.5},
    {10, 0, 0, [](double) { return 0.1; }, [](double) { return 0.1; }, 0},
};

}  // namespace

void ApplyStuffingPreset(Design& design, std::int32_t kind) {
  if (kind < AcoustaStuf || kind > Empty) return;  // Unlisted values are typed by hand
  const StuffingRow& row = kRows[kind];
  const double d = design.PipeData[DensitySlot];
  const double f = row.massTerm * d;
  design.PipeData[LowpassSlot] = row.lowpass;
  design.PipeData[SlopeSlot] = row.slope;
  // For the row with threshold 24 and mass term 0.5, density 12 takes the lower curve: (12 / 6)^2
  // = 4.
  design.PipeData[LossesSlot] = d <= row.threshold ? row.lossesBelow(d) : row.lossesAbove(d);
  // More mass means a lower relative speed: f = 6 gives 0.898, and f = 0 gives exactly 1.
  design.PipeData[SpeedSlot] = std::sqrt(1.0 / (f / 25.07 + 1.0));
}

}  // namespace ducton
