#include "search/figures_csv.h"

#include <charconv>
#include <cmath>

namespace ducton {

const char kFiguresCsvHeader[] =
    "f3_hz,f3_in_range,f6_hz,f10_hz,lref_db,peak_db,dip_db,volume_l,max_spl_min_db,"
    "max_spl_at_f3_db,exit_velocity_max_ms,exit_velocity_max_hz";

// A figure past what a double holds (a level of -inf) is no figure either: an empty field.
void AppendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) return;
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  out.append(buf, res.ptr);
}

void AppendShortestNumber(std::string& out, double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void AppendFiguresFields(std::string& out, const DesignFigures& f) {
  AppendNumber(out, f.f3.hz);
  out += ',';
  if (std::isfinite(f.f3.hz)) out += f.f3.in_range ? '1' : '0';
  for (double v : {f.f6.hz, f.f10.hz, f.lref_db, f.peak_db, f.dip_db, f.volume_l, f.max_spl_min_db,
                   f.max_spl_at_f3_db, f.exit_velocity_max_ms, f.exit_velocity_max_hz}) {
    out += ',';
    AppendNumber(out, v);
  }
}

void AppendEmptyFiguresFields(std::string& out) { out.append(11, ','); }

}  // namespace ducton
