/*
 * Judges an entry before it is stored by making the change on a copy of the design and testing
 * what follows from it. PipeEntryValue and VariableEntryRefused each build such a trial and hand
 * it to PipeValuesFinite, so the caller's design is not touched.
 */
#include "entry/pipe_entry.h"

#include <cmath>

#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/pipe_choices.h"
#include "entry/sections.h"
#include "entry/units.h"

namespace ducton {
namespace {

bool ComputedTaper(std::int32_t kind) {
  return kind == Linear || kind == Conic || kind == Exponential;
}

}  // namespace

// The design is taken by value because the taper and the volume are worked out again in it.
bool PipeValuesFinite(Design d) {
  // A ratio beyond a double's range keeps the old areas, which no longer fit the entries.
  const double ratio = d.PipeData[ExitSlot] / d.PipeData[ThroatSlot];
  // For example, an exit of 1e300 over a throat of 1e-10 overflows to infinity.
  if (ComputedTaper(d.TaperKind) && std::isinf(ratio)) return false;
  ApplyTaper(d, d.TaperKind);
  ComputeTotalVolume(d);
  for (int slot = ChamberSlot; slot <= VolumeSlot; ++slot) {
    if (!std::isfinite(d.PipeData[static_cast<std::size_t>(slot)])) return false;
  }
  for (int slot : {LengthSlot, StubSlot}) {
    if (!ShowableInBothUnits(d.PipeData[static_cast<std::size_t>(slot)], LengthUnit)) return false;
  }
  for (int e = 1; e <= kElements; ++e) {
    if (!std::isfinite(ElementArea(d, e)) || !std::isfinite(ElementDistance(d, e))) return false;
  }
  return true;
}

double PipeEntryValue(const Design& d, int slot, const std::string& text, double factor) {
  // The second argument is what an unreadable text would give, the fallback when the trial fails.
  return ValueUnlessOverflow(PipeSlotValue(text, factor), PipeSlotValue(kUnreadableText, factor),
                             [&d, slot](double v) {
                               Design trial = d;
                               trial.PipeData[static_cast<std::size_t>(slot)] = v;
                               ClampStub(trial);
                               if (slot == DensitySlot) SettleDensity(trial);
                               return PipeValuesFinite(trial);
                             });
}

bool VariableEntryRefused(const Design& d, const SimSettings& s, PipeVariable v, double value) {
  return EntryRefused(value, VariableValue(d, s, v), [&d, &s, v](double x) {
    Design trial = d;
    SimSettings settings = s;
    SetVariable(trial, settings, v, x);
    // SetVariable skips a value that is not finite, so without this test the unchanged trial could
    // pass.
    return std::isfinite(x) && PipeValuesFinite(trial) &&
           ShowableInBothUnits(settings.PathDiff, LengthUnit) &&
           ShowableInBothUnits(trial.PipeData[PortAreaSlot], AreaUnit) &&
           ShowableInBothUnits(trial.PipeData[PortLengthSlot], LengthUnit);
  });
}

}  // namespace ducton
