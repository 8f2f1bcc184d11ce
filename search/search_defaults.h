#pragma once
// What a search takes when it is told nothing else. The Optimize tab's fields and the batch
// tool's options start from these.

namespace ducton {

// Designs evaluated, at most: sixteen starts of 25 000, about 2 s on one core, under 1 s on four.
constexpr long kDefaultBudget = 400000;
constexpr long kMostDesigns = 1000000000;  // the most a budget may be
constexpr double kDefaultMaxPeakDb = 1.0;  // above Lref
constexpr double kDefaultMaxDipDb = 3.0;   // below Lref
// At the Max SPL drive: 5 % of the speed of sound, where an exit starts to chuff.
constexpr double kDefaultMaxExitVelocity = 17.0;  // m/s

// How far inside its limits the search's answer stays, so that the design still meets them
// once a job file has rounded its values to 9 digits.
constexpr double kVolumeMargin = 1e-7;    // of the volume cap
constexpr double kLevelMarginDb = 1e-6;   // of the peak and dip limits
constexpr double kVelocityMargin = 1e-7;  // of the exit velocity limit

}  // namespace ducton
