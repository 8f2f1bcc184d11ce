#include "tools/batch_figures.h"

#include <charconv>
#include <cmath>

#include "entry/numbers.h"

namespace ducton {
namespace {

// Locale-independent; NaN, the mark of a value that does not exist, is an empty field.
std::string Number(double v) {
  if (std::isnan(v)) return {};
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  return std::string(buf, res.ptr);
}

std::string InRange(const CornerFrequency& c) {
  if (std::isnan(c.hz)) return {};
  return c.in_range ? "1" : "0";
}

}  // namespace

void WriteFiguresCsv(std::ostream& out, const DesignFigures& f) {
  out << "f3_hz,f3_in_range,f6_hz,f10_hz,lref_db,peak_db,dip_db,volume_l,max_spl_min_db,"
         "max_spl_at_f3_db,exit_velocity_max_ms,exit_velocity_max_hz\n";
  out << Number(f.f3.hz) << ',' << InRange(f.f3) << ',' << Number(f.f6.hz) << ','
      << Number(f.f10.hz) << ',' << Number(f.lref_db) << ',' << Number(f.peak_db) << ','
      << Number(f.dip_db) << ',' << Number(f.volume_l) << ',' << Number(f.max_spl_min_db) << ','
      << Number(f.max_spl_at_f3_db) << ',' << Number(f.exit_velocity_max_ms) << ','
      << Number(f.exit_velocity_max_hz) << '\n';
}

void WriteLimitsCsv(std::ostream& out, const PointLimits& l) {
  out << "point,hz,level_db,excursion_mm,max_spl_db,excursion_limited_db,power_limited_db,limit,"
         "exit_velocity_ms\n";
  for (int k = 1; k <= kFigurePoints; ++k) {
    out << k << ',' << Number(l.hz[k]) << ',' << Number(l.level_db[k]) << ','
        << Number(l.excursion_mm[k]) << ',' << Number(l.max_spl_db[k]) << ','
        << Number(l.excursion_limited_db[k]) << ',' << Number(l.power_limited_db[k]) << ','
        << SplLimitName(l.limit[k]) << ',' << Number(l.exit_velocity_ms[k]) << '\n';
  }
}

std::optional<ReferenceBand> ParseReferenceBand(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::optional<double> lo = ReadNumber(text.substr(0, colon));
  const std::optional<double> hi = ReadNumber(text.substr(colon + 1));
  if (!lo || !hi || !(*lo > 0.0) || !(*hi > *lo) || !std::isfinite(*hi)) return std::nullopt;
  return ReferenceBand{*lo, *hi};
}

}  // namespace ducton
