/*
 * Turns the boards of a layout into rows to saw, and the rows into text. CutList measures each
 * board as it lies in its own plane and merges equal neighbours into one counted row. CutRowTexts
 * gives its cells in the order of the headings from CutListColumns, and CutListCsv joins the two,
 * so a column added to one must be added to the other.
 */
#include "workshop/cut_list.h"

#include <cmath>

#include "entry/numbers.h"
#include "workshop/length_text.h"

namespace ducton {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

CutRow RowOf(const Board& b) {
  CutRow r;
  r.name = b.name;
  if (b.role == BoardRole::Side) {
    r.lengthMm = b.dy;
    r.widthMm = b.dx;
    r.thicknessMm = b.dz;
    return r;
  }
  r.widthMm = b.dz;
  // The slope is mm sideways per mm of height (or the reverse for a lying board), so its
  // arctangent is the tilt: 1000 mm high with lean 0.1 gives 5.7 degrees and a length of 1005 mm.
  const double tilt = std::atan(std::fabs(b.Upright() ? b.lean : b.rise));
  r.lengthMm = (b.Upright() ? b.dy : b.dx) / std::cos(tilt);
  r.thicknessMm = b.Upright() ? b.dx : b.dy;
  r.edgeAngleDeg = tilt * kDegreesPerRadian;
  return r;
}

// Exact equality is enough for boards built from the same numbers, such as the two sides. Only
// neighbouring rows are compared, so equal boards must follow each other in the layout.
bool SameCut(const CutRow& a, const CutRow& b) {
  return a.name == b.name && a.lengthMm == b.lengthMm && a.widthMm == b.widthMm &&
         a.thicknessMm == b.thicknessMm && a.edgeAngleDeg == b.edgeAngleDeg;
}

// "Chamber wall, lower" holds a comma and would split into two fields unquoted.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::vector<CutRow> CutList(const FoldLayout& f) {
  std::vector<CutRow> rows;
  for (const Board& b : f.boards) {
    const CutRow row = RowOf(b);
    if (!rows.empty() && SameCut(rows.back(), row)) {
      ++rows.back().count;
    } else {
      rows.push_back(row);
    }
  }
  return rows;
}

std::vector<std::string> CutListColumns(const Units& u) {
  const std::string unit = LengthUnitName(u);
  return {"name",          "count", "length_" + unit, "width_" + unit, "thickness_" + unit,
          "edge_angle_deg"};
}

std::vector<std::string> CutRowTexts(const CutRow& row, const Units& u) {
  return {row.name,
          std::to_string(row.count),
          LengthNumber(row.lengthMm, u),
          LengthNumber(row.widthMm, u),
          LengthNumber(row.thicknessMm, u),
          ShowNumber(row.edgeAngleDeg, 1.0, 1, 1)};
}

std::string CutListCsv(const std::vector<CutRow>& rows, const Units& u) {
  auto line = [](const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : ",") + CsvField(field);
    return text + "\n";
  };
  std::string csv = line(CutListColumns(u));
  for (const CutRow& row : rows) csv += line(CutRowTexts(row, u));
  return csv;
}

}  // namespace ducton
