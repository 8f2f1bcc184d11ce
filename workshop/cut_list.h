#pragma once
// The boards to cut: one row per board (the two sides as one row of two), its length along
// the grain, its width across the cabinet, its thickness, and the edge angle of a leaning
// board: its tilt from square, which is the bevel its ends are cut to.

#include <string>
#include <vector>

#include "entry/units.h"
#include "workshop/fold_layout.h"

namespace ducton {

struct CutRow {
  std::string name;
  int count = 1;
  double lengthMm = 0, widthMm = 0, thicknessMm = 0, edgeAngleDeg = 0;
};

std::vector<CutRow> CutList(const FoldLayout& f);

// "name,count,length_mm,width_mm,thickness_mm,edge_angle_deg" (or _in) and a line per row.
std::string CutListCsv(const std::vector<CutRow>& rows, const Units& u);
std::vector<std::string> CutListColumns(const Units& u);
std::vector<std::string> CutRowTexts(const CutRow& row, const Units& u);

}  // namespace ducton
