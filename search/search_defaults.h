#pragma once
// What a search takes when it is told nothing else. The Optimize tab's fields and the batch
// tool's options start from these.

namespace ducton {

constexpr long kDefaultBudget = 50000;     // designs evaluated, at most
constexpr double kDefaultMaxPeakDb = 1.0;  // above Lref
constexpr double kDefaultMaxDipDb = 3.0;   // below Lref

// How far inside its limits the search's answer stays, so that the design still meets them
// once a job file has rounded its values to 9 digits.
constexpr double kVolumeMargin = 1e-7;   // of the volume cap
constexpr double kLevelMarginDb = 1e-6;  // of the peak and dip limits

}  // namespace ducton
