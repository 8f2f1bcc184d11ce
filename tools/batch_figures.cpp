/*
 * Prints the design figures and the per-point driver limits as CSV on a stream, and parses a LO:HI
 * pair of frequencies.
 */
#include "tools/batch_figures.h"

#include <cmath>

#include "entry/numbers.h"
#include "search/figures_csv.h"

namespace ducton {
namespace {

// As a figure: a value that does not exist, or is past what a double holds, is an empty field.
std::string Number(double v) {
  std::string text;
  AppendFigure(text, v);
  return text;
}

}  // namespace

void WriteFiguresCsv(std::ostream& out, const DesignFigures& f) {
  std::string row = FiguresCsvHeader() + '\n';
  AppendFiguresFields(row, f);
  out << row << '\n';
}

void WriteLimitsCsv(std::ostream& out, const PointLimits& l) {
  out << "point,hz,level_db,excursion_mm,max_spl_db,excursion_limited_db,power_limited_db,limit,"
         "exit_velocity_ms\n";
  // The arrays are read from index 1 up to and including kFigurePoints, so element 0 is not
  // printed. The order of the fields must stay that of the header above.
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
  // The comparisons are negated so that a NaN is refused too. 100:300 passes; 300:100, 100:100 and
  // 0:300 do not.
  if (!lo || !hi || !(*lo > 0.0) || !(*hi > *lo) || !std::isfinite(*hi)) return std::nullopt;
  return ReferenceBand{*lo, *hi};
}

}  // namespace ducton
