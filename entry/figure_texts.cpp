/*
 * Formats the computed design figures as rows of name and text, and gives a matching list of what
 * each figure is taken over. FigureRows and FigureBands return their entries in the same order, so
 * entry i of one belongs to entry i of the other. kExitVelocityRow and the Max SPL replacement
 * also count on that order, so a row added or moved must be changed in all of these places.
 */
#include "entry/figure_texts.h"

#include <cmath>
#include <cstdio>

#include "engine/end_port.h"
#include "entry/numbers.h"

namespace ducton {
namespace {

constexpr double kSpeedOfSound = 343.0;

// Not finite (a Max SPL of -inf from a vanishing excursion) is no figure either.
std::string Format(const char* pattern, double v) {
  if (!std::isfinite(v)) return "none";
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, v);
  return buf;
}

std::string Corner(const CornerFrequency& c) {
  if (!std::isfinite(c.hz)) return "none";
  // Out of range, the frequency is only an upper bound, hence "below".
  return c.in_range ? Format("%.1f Hz", c.hz) : Format("below %.1f Hz", c.hz);
}

std::string Velocity(const DesignFigures& f) {
  if (!std::isfinite(f.exit_velocity_max_ms)) return "none";
  char buf[96];
  // A velocity of 17.15 m/s reads as 5.0% of c, from 100 * 17.15 / 343.
  std::snprintf(buf, sizeof buf, "%.2f m/s at %.0f Hz (%.1f%% of c)", f.exit_velocity_max_ms,
                f.exit_velocity_max_hz, 100.0 * f.exit_velocity_max_ms / kSpeedOfSound);
  return buf;
}

std::string Hz(double v) {
  char buf[32];
  // %g drops trailing zeros, so 300.0 reads "300" and 62.5 stays "62.5".
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// "100–300 Hz"
std::string BandText(const ReferenceBand& band) {
  return Hz(band.lo) + "\u2013" + Hz(band.hi) + " Hz";
}

}  // namespace

// Peak's and Dip's rows name their bands already.
std::vector<std::string> FigureBands(const ReferenceBand& band) {
  const std::string lref = "below Lref";
  const std::string upToTop = "up to " + Hz(band.hi) + " Hz";
  return {lref + " (-3 dB)",
          lref + " (-6 dB)",
          lref + " (-10 dB)",
          "mean over " + BandText(band),
          "above Lref",
          lref,
          "the pipe window's total volume",
          "from F3 " + upToTop,
          "at F3",
          "at Max SPL, " + upToTop};
}

std::vector<FigureRow> FigureRows(const DesignFigures& f, const Design& d, const Units& u,
                                  const ReferenceBand& band) {
  // The volume as the pipe window shows it.
  const std::string volume = !std::isfinite(f.volume_l)
                                 ? "none"
                                 : ShowNumber(f.volume_l, u.UnitFactors[VolumeUnit], 2, 1) +
                                       (u.MetricUnits ? " liters" : " cu ft");
  // Peak's heading ends at PeakTop(band) and Dip's at the band's own top, so the two may name
  // different upper limits.
  std::vector<FigureRow> rows = {
      {"F3", Corner(f.f3)},
      {"F6", Corner(f.f6)},
      {"F10", Corner(f.f10)},
      {"Lref", Format("%.1f dB", f.lref_db)},
      {"Peak, F3\u2013" + Hz(PeakTop(band)) + " Hz", Format("%+.1f dB", f.peak_db)},
      {"Dip, " + BandText(band), Format("%.1f dB", f.dip_db)},
      {"Volume", volume},
      {"Max SPL, lowest in band", Format("%.1f dB", f.max_spl_min_db)},
      {"Max SPL at F3", Format("%.1f dB", f.max_spl_at_f3_db)},
      {HasPort(d) ? "Peak port velocity" : "Peak exit velocity", Velocity(f)},
  };
  if (!f.has_max_spl) {
    const std::string why = std::string("no Max SPL: ") + NoMaxSplReason(d);
    // Rows 7 to 9 all rest on Max SPL, the exit velocity included. Only their texts are replaced;
    // the names stay, so the row count and positions hold.
    for (std::size_t i = 7; i < rows.size(); ++i) rows[i].second = why;
  }
  return rows;
}

bool ExitVelocityOver(const DesignFigures& f, double limitMs) {
  // A velocity equal to the limit is not over it, and one that is not a number compares false, so
  // it is not marked either.
  return limitMs > 0.0 && f.has_max_spl && f.exit_velocity_max_ms > limitMs;
}

}  // namespace ducton
