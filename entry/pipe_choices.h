#pragma once
// What the pipe window's two lists and its density field do to the design.

#include <array>
#include <cstdint>

#include "engine/design.h"

namespace ducton {

// PipeData[LowpassSlot..SpeedSlot] last used with the Unlisted stuffing, indexed by slot
// (slots below LowpassSlot unused).
struct UnlistedStuffing {
  std::array<double, SpeedSlot + 1> values{0, 0, 0, 0, 0, 1.0, 1.0, 1.0, 1.0};
};

// Sets StuffingKind; Unlisted brings back its own four values, a listed kind derives them
// from the density.
void TakeStuffingKind(Design& d, const UnlistedStuffing& unlisted, std::int32_t kind);
// A job opened with Unlisted stuffing: keep its four values as the Unlisted ones.
void KeepJobStuffing(const Design& d, UnlistedStuffing& unlisted);
// Linear, Conic or Exponential: damping back to uniform, areas reshaped, volume derived.
void TakeComputedTaper(Design& d, std::int32_t kind);
void MakeDampingUniform(Design& d);
constexpr double kLeastDensity = 4.0;  // g per litre
// Density at least kLeastDensity; a listed stuffing follows it.
void SettleDensity(Design& d);
bool DampingVaries(const Design& d);

}  // namespace ducton
