#pragma once
// The sections editor's arithmetic: which element a table cell stands for, the texts of the
// cells, committing a cell, and bridging a run of elements.

#include <array>
#include <string>

#include "engine/design.h"
#include "entry/grid_cell.h"
#include "entry/units.h"

namespace ducton {

enum SectionKind { AreaKind = 1, DampingKind = 2 };

struct SectionCell {
  int kind = AreaKind;
  int element = 1;
};

// Column 2/3 (left bank) and 6/7 (right bank); any other column stands for element 1's area.
SectionCell CellTarget(GridCell cell);
GridCell ElementCell(int kind, int element);
GridCell NumberCell(int element);    // the element's number
GridCell DistanceCell(int element);  // its distance from the throat
int ElementRow(int element);
bool SelectableCell(GridCell cell);

// Element `element`'s distance from the throat along the line (stub excluded), cm, and its
// area, sq cm: what the editor and the printout's sections table show.
double ElementDistance(const Design& d, int element);
double ElementArea(const Design& d, int element);

std::string ElementNumberText(int element);  // right-aligned in three characters
std::string DistanceText(const Design& d, const Units& u, int element);
std::string ElementText(const Design& d, const Units& u, SectionCell cell);

// Stores a typed cell; the throat's area is never stored, and a result that is not a finite
// number (a throat area of 0 from a file) keeps the element's old value. A value that would
// overflow the total volume is refused like a text that is not a number.
void StoreCell(Design& d, const Units& u, SectionCell cell, const std::string& text);

// Interpolates values[lo+1 .. hi-1] between the two end elements by letter 'L', 'C' or 'X'
// ('L' for anything else). Returns false and changes nothing when the run is empty or the
// end values give no usable ratio (a zero, negative or non-finite one) or a non-finite result.
bool Bridge(std::array<double, kElements + 1>& values, char letter, int a, int b);

}  // namespace ducton
