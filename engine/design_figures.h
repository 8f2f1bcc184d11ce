#pragma once
// What one sweep says about a design as a whole: how deep it goes, how flat it is, and how loud
// the driver's own limits let it play. Everything here reads the response level as the dB scale
// shows it: the level at 1 m for a drive of 1 W (one hemisphere is half space).

#include <array>
#include <cstdint>

#include "engine/design.h"
#include "engine/frequency_grid.h"
#include "engine/sweep.h"

namespace ducton {

constexpr int kFigurePoints = 135;  // the response's points

constexpr double kDefaultPeakTop = 500.0;  // Hz

// Lref and Dip are taken over lo..hi; Peak from F3 up to the peak's top, since a peak parked
// just past the band is heard as much as one inside it.
struct ReferenceBand {
  double lo = 100.0;  // Hz
  double hi = 300.0;
  double peak_top = 0.0;  // Hz; 0: the higher of kDefaultPeakTop and hi
};

// The peak's top in Hz: never below hi.
double PeakTop(const ReferenceBand& band);

// A value that does not exist is NaN throughout.
struct CornerFrequency {
  double hz;      // NaN: no corner (the level at the band's first point is already down)
  bool in_range;  // found between two points; false with hz == f(1): below the range
};

enum class SplLimit : std::int8_t { None = 0, Excursion = 1, Power = 2 };

struct DesignFigures {
  CornerFrequency f3, f6, f10;
  double lref_db;         // mean level over the band
  double peak_db;         // highest level above Lref from F3 to the peak's top
  double dip_db;          // deepest level below Lref within the band
  double volume_l;        // PipeData[VolumeSlot]
  double max_spl_min_db;  // lowest Max SPL from F3 to the band's top, F3's own value included
  double max_spl_at_f3_db;
  double exit_velocity_max_ms;  // at the Max SPL drive, up to the band's top; the port's with one
  double exit_velocity_max_hz;
  bool has_max_spl;  // false when the driver's peak excursion or max input is not positive
};

// Per grid point 1..135 (index 0 unused).
struct PointLimits {
  std::array<double, kFigurePoints + 1> hz, level_db, excursion_mm, max_spl_db,
      excursion_limited_db, power_limited_db, exit_velocity_ms;
  std::array<SplLimit, kFigurePoints + 1> limit;
};

// Reads the sweep results of `design` under `settings`. With `limits`, fills it too. Allocates
// nothing; the grid's frequencies are computed once per Hz range.
DesignFigures ComputeDesignFigures(const Design& design, const SimSettings& settings,
                                   const SweepResults& results, ReferenceBand band = {},
                                   PointLimits* limits = nullptr);

// The parts, for the tests and the batch tool's rows.
// L(k) = RefDb + 10 + 4.343 ln v(k), v the response graph's value.
double ResponseLevelDb(const Design& design, const SimSettings& settings,
                       const SweepResults& results, int k);
// Peak cone excursion at 1 W in mm, at the point's own sweep frequency.
double ExcursionAt1W(const SimSettings& settings, const SweepResults& results, int k);
// Peak particle velocity in the pipe exit (in the end port, with one) at 1 W, m/s.
double ExitVelocityAt1W(const SweepResults& results, int k);

const char* SplLimitName(SplLimit limit);  // "excursion", "power" or ""
// Why the design has no Max SPL ("the driver's max input is not positive"), or "" when it has.
const char* NoMaxSplReason(const Design& d);

}  // namespace ducton
