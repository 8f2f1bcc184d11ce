/*
 * Edits a design in place when a stuffing kind, a taper or a density is chosen, so that the values
 * depending on the choice are settled in the same call.
 */
#include "entry/pipe_choices.h"

#include "engine/sweep.h"

namespace ducton {

void TakeStuffingKind(Design& d, const UnlistedStuffing& unlisted, std::int32_t kind) {
  d.StuffingKind = kind;
  if (kind == Unlisted) {
    for (int i = LowpassSlot; i <= SpeedSlot; ++i) d.PipeData[i] = unlisted.values[i];
  } else {
    ApplyStuffingPreset(d, kind);
  }
}

void KeepJobStuffing(const Design& d, UnlistedStuffing& unlisted) {
  // A listed kind's values are derived ones and must not replace those remembered for Unlisted.
  if (d.StuffingKind != Unlisted) return;
  for (int i = LowpassSlot; i <= SpeedSlot; ++i) unlisted.values[i] = d.PipeData[i];
}

void TakeComputedTaper(Design& d, std::int32_t kind) {
  d.TaperKind = kind;
  MakeDampingUniform(d);
  ApplyTaper(d, kind);
  ComputeTotalVolume(d);
}

void MakeDampingUniform(Design& d) {
  for (int i = 1; i <= kElements; ++i) d.SectionDamping[i] = 1.0;
}

void SettleDensity(Design& d) {
  // The floor comes before the preset: a density of 3 becomes 4 first, so the preset is derived
  // from 4.
  if (d.PipeData[DensitySlot] < kLeastDensity) d.PipeData[DensitySlot] = kLeastDensity;
  if (d.StuffingKind != Unlisted) ApplyStuffingPreset(d, d.StuffingKind);
}

bool DampingVaries(const Design& d) {
  for (int i = 1; i <= kElements; ++i) {
    if (d.SectionDamping[i] != 1.0) return true;
  }
  return false;
}

}  // namespace ducton
