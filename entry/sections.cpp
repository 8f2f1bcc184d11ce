/*
 * Maps the sections grid to the design's elements, shows their areas, dampings and distances, and
 * takes edits back. The grid has two banks of 16 rows, so a cell is first turned into a kind and
 * an element, and the text and store functions work on that pair. Areas are held as ratios to the
 * throat and multiplied by it for display. StoreCell and Bridge try a change on a copy first.
 */
#include "entry/sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/numbers.h"
#include "entry/pipe_entry.h"

namespace ducton {

SectionCell CellTarget(GridCell cell) {
  switch (cell.column) {
    case 2:
      return {AreaKind, cell.row};
    case 3:
      return {DampingKind, cell.row};
    case 6:
      return {AreaKind, cell.row + 16};
    case 7:
      return {DampingKind, cell.row + 16};
    default:
      // Other columns fall back to the area of element 1, which StoreCellValue refuses to change.
      return {AreaKind, 1};
  }
}

namespace {

// Elements 1..16 stand in columns 0..3, 17..32 in columns 4..7.
GridCell BankCell(int columnInBank, int element) {
  // Element 17 thus stands in row 1, four columns to the right of element 1.
  return {element <= 16 ? columnInBank : columnInBank + 4, ElementRow(element)};
}

}  // namespace

GridCell ElementCell(int kind, int element) { return BankCell(kind == AreaKind ? 2 : 3, element); }

GridCell NumberCell(int element) { return BankCell(0, element); }

GridCell DistanceCell(int element) { return BankCell(1, element); }

int ElementRow(int element) { return element <= 16 ? element : element - 16; }

bool SelectableCell(GridCell cell) {
  const int c = cell.column;
  return cell.row >= 1 && cell.row <= 16 && (c == 2 || c == 3 || c == 6 || c == 7);
}

std::string ElementNumberText(int element) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", element);
  return text;
}

double ElementDistance(const Design& d, int element) {
  // There are 31 steps between 32 elements: with a length of 3.1 and no stub, element 2 lies at 10
  // and element 32 at 310.
  return (element - 1) * (d.PipeData[LengthSlot] - d.PipeData[StubSlot]) * 100.0 / 31.0;
}

double ElementArea(const Design& d, int element) {
  return d.SectionAreas[element] * d.PipeData[ThroatSlot];
}

std::string DistanceText(const Design& d, const Units& u, int element) {
  return ShowNumber(ElementDistance(d, element), u.UnitFactors[DistanceUnit], 1, 10);
}

std::string ElementText(const Design& d, const Units& u, SectionCell cell) {
  if (cell.kind == AreaKind) {
    return ShowNumber(ElementArea(d, cell.element), u.UnitFactors[AreaUnit], 2, 10);
  }
  return ShowNumber(d.SectionDamping[cell.element], 1.0, 2, 10);
}

namespace {

void StoreCellValue(Design& d, const Units& u, SectionCell cell, double value) {
  if (cell.kind == DampingKind) {
    d.SectionDamping[cell.element] = value;
    return;
  }
  if (cell.element < 2) return;  // the throat is fixed
  // A typed area of 50 with a factor of 1 and a throat of 200 is stored as 0.25.
  const double ratio = value * u.UnitFactors[AreaUnit] / d.PipeData[ThroatSlot];
  // A ratio that is not finite, as from a throat of 0, leaves the old area.
  if (std::isfinite(ratio)) d.SectionAreas[cell.element] = ratio;
}

}  // namespace

void StoreCell(Design& d, const Units& u, SectionCell cell, const std::string& text) {
  const double value =
      ValueUnlessOverflow(SectionCellValue(text), SectionCellValue(kUnreadableText), [&](double v) {
        Design trial = d;
        StoreCellValue(trial, u, cell, v);
        return PipeValuesFinite(trial);
      });
  StoreCellValue(d, u, cell, value);
}

namespace {

std::int32_t BridgeTaper(char letter) {
  if (letter == 'C') return Conic;
  if (letter == 'X') return Exponential;
  return Linear;
}

}  // namespace

bool Bridge(std::array<double, kElements + 1>& values, char letter, int a, int b) {
  // The ends may come in either order and outside the table: 40 and 5 give 5 to 32.
  const int lo = std::clamp(std::min(a, b), 1, kElements);
  const int hi = std::clamp(std::max(a, b), 1, kElements);
  const int span = hi - lo;
  if (span == 0) return false;
  // Filled apart, so that a failure halfway leaves the caller's values as they were.
  std::array<double, kElements + 1> w = values;
  const double ratio = w[hi] / w[lo];
  if (!std::isfinite(ratio) || ratio <= 0.0) return false;
  // Stops short of the upper end, which keeps its exact value; from 1 to 5, t runs 0, 0.25, 0.5,
  // 0.75.
  for (int j = 0; j < span; ++j) {
    const double t = static_cast<double>(j) / span;
    w[lo + j] = values[lo] * TaperArea(BridgeTaper(letter), ratio, t);
    if (!std::isfinite(w[lo + j])) return false;
  }
  values = w;
  return true;
}

}  // namespace ducton
