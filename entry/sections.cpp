#include "entry/sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "entry/commit.h"
#include "entry/numbers.h"

namespace ducton {

SectionCell CellTarget(int column, int row) {
  switch (column) {
    case 2:
      return {AreaKind, row};
    case 3:
      return {DampingKind, row};
    case 6:
      return {AreaKind, row + 16};
    case 7:
      return {DampingKind, row + 16};
    default:
      return {AreaKind, 1};
  }
}

int ElementColumn(int kind, int element) {
  const int column = kind == AreaKind ? 2 : 3;
  return element <= 16 ? column : column + 4;
}

int ElementRow(int element) { return element <= 16 ? element : element - 16; }

bool SelectableCell(int column, int row) {
  return row >= 1 && row <= 16 && (column == 2 || column == 3 || column == 6 || column == 7);
}

std::string ElementNumberText(int element) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", element);
  return text;
}

std::string DistanceText(const Design& d, const Units& u, int element) {
  const double cm = (element - 1) * (d.PipeData[1] - d.PipeData[2]) * 100.0 / 31.0;
  return ShowNumber(cm, u.UnitFactors[DistanceUnit], 1, 10);
}

std::string ElementText(const Design& d, const Units& u, SectionCell cell) {
  if (cell.kind == AreaKind) {
    return ShowNumber(d.SectionAreas[cell.element] * d.PipeData[3], u.UnitFactors[AreaUnit], 2, 10);
  }
  return ShowNumber(d.SectionDamping[cell.element], 1.0, 2, 10);
}

void StoreCell(Design& d, const Units& u, SectionCell cell, const std::string& text) {
  const double value = SectionCellValue(text);
  if (cell.kind == DampingKind) {
    d.SectionDamping[cell.element] = value;
    return;
  }
  if (cell.element < 2) return;  // the throat is fixed
  const double ratio = value * u.UnitFactors[AreaUnit] / d.PipeData[3];
  if (std::isfinite(ratio)) d.SectionAreas[cell.element] = ratio;
}

namespace {

double Shape(char letter, double first, double ratio, double t) {
  switch (letter) {
    case 'C': {
      const double root = 1.0 + t * (std::sqrt(ratio) - 1.0);
      return first * (root * root);
    }
    case 'X':
      return first * std::exp(t * std::log(ratio));
    default:
      return first * (1.0 + t * (ratio - 1.0));
  }
}

}  // namespace

bool Bridge(std::array<double, kElements + 1>& values, char letter, int a, int b) {
  const int lo = std::clamp(std::min(a, b), 1, kElements);
  const int hi = std::clamp(std::max(a, b), 1, kElements);
  const int span = hi - lo;
  if (span == 0) return false;
  std::array<double, kElements + 1> w = values;
  const double ratio = w[hi] / w[lo];
  if (!std::isfinite(ratio) || ratio <= 0.0) return false;
  for (int j = 0; j < span; ++j) {
    const double t = static_cast<double>(j) / span;
    w[lo + j] = Shape(letter, values[lo], ratio, t);
    if (!std::isfinite(w[lo + j])) return false;
  }
  values = w;
  return true;
}

}  // namespace ducton
