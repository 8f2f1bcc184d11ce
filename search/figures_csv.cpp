/*
 * Writes design figures as CSV fields from a single column table. The header, the filled rows, the
 * empty rows and the buffer size all derive from that table, so a column added there reaches them
 * together. The pointer writers fill a buffer the caller provides; the string versions append the
 * same text.
 */
#include "search/figures_csv.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "entry/number_text.h"

namespace ducton {
namespace {

constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// F3 in range as 1 or 0, and no field when there is no F3.
double F3InRange(const DesignFigures& f) {
  if (!std::isfinite(f.f3.hz)) return kNoFigure;
  return f.f3.in_range ? 1.0 : 0.0;
}

}  // namespace

// The order here is the order of the fields in the file. The table is built on the first call and
// lives until the program ends, so the reference stays valid.
const std::vector<FigureColumn>& FigureColumns() {
  static const std::vector<FigureColumn> columns = {
      {"f3_hz", [](const DesignFigures& f) { return f.f3.hz; }},
      {"f3_in_range", F3InRange},
      {"f6_hz", [](const DesignFigures& f) { return f.f6.hz; }},
      {"f10_hz", [](const DesignFigures& f) { return f.f10.hz; }},
      {"lref_db", [](const DesignFigures& f) { return f.lref_db; }},
      {"peak_db", [](const DesignFigures& f) { return f.peak_db; }},
      {"dip_db", [](const DesignFigures& f) { return f.dip_db; }},
      {"volume_l", [](const DesignFigures& f) { return f.volume_l; }},
      {"max_spl_min_db", [](const DesignFigures& f) { return f.max_spl_min_db; }},
      {"max_spl_at_f3_db", [](const DesignFigures& f) { return f.max_spl_at_f3_db; }},
      {"exit_velocity_max_ms", [](const DesignFigures& f) { return f.exit_velocity_max_ms; }},
      {"exit_velocity_max_hz", [](const DesignFigures& f) { return f.exit_velocity_max_hz; }},
  };
  return columns;
}

const std::string& FiguresCsvHeader() {
  static const std::string header = [] {
    std::string h;
    // The name is made a string first because two character pointers cannot be added.
    for (const FigureColumn& c : FigureColumns()) h += (h.empty() ? "" : ",") + std::string(c.name);
    return h;
  }();
  return header;
}

namespace {

const std::string& EmptyFields() {
  // Twelve columns need eleven commas. The subtraction is unsigned, so the table must not be
  // empty.
  static const std::string none(FigureColumns().size() - 1, ',');
  return none;
}

}  // namespace

// A figure past what a double holds (a level of -inf) is no figure either: an empty field.
void AppendFigure(std::string& out, double v) {
  if (std::isfinite(v)) AppendSignificant(out, v);
}

// The extra character per column is for its comma; the first column has none, which leaves one to
// spare.
int FiguresFieldsRoom() { return static_cast<int>(FigureColumns().size()) * (kNumberTextRoom + 1); }

// The caller must provide FiguresFieldsRoom() characters at p. No terminating zero is added, so
// the returned end is the only mark of the length.
char* WriteFiguresFields(char* p, const DesignFigures& f) {
  bool first = true;
  for (const FigureColumn& c : FigureColumns()) {
    // The comma goes out before the value is tested, so a missing figure keeps its place: 35,
    // none, 28 becomes 35,,28.
    if (!first) *p++ = ',';
    first = false;
    const double v = c.value(f);
    if (std::isfinite(v)) p = WriteSignificant(p, v);
  }
  return p;
}

void AppendFiguresFields(std::string& out, const DesignFigures& f) {
  std::vector<char> fields(static_cast<std::size_t>(FiguresFieldsRoom()));
  // The two pointers are the start and end of the written text, so the unused rest of the buffer
  // is not appended.
  out.append(fields.data(), WriteFiguresFields(fields.data(), f));
}

void AppendEmptyFiguresFields(std::string& out) { out += EmptyFields(); }

char* WriteEmptyFiguresFields(char* p) {
  const std::string& none = EmptyFields();
  return std::copy(none.begin(), none.end(), p);
}

}  // namespace ducton
