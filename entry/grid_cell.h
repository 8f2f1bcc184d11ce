#pragma once
// A cell of a window's table, column first as the grids of the classic windows name them:
// column from the left, row from the top (row 0 is the heading row).

namespace ducton {

struct GridCell {
  int column = 0;
  int row = 0;
};

inline bool operator==(GridCell a, GridCell b) { return a.column == b.column && a.row == b.row; }

}  // namespace ducton
