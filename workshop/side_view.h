#pragma once
// The side view of the folded line: panels, partitions and the other boards, the dead spaces,
// the centre line with its length marks, the driver, the exit and the outer dimensions.

#include <string>

#include "entry/units.h"
#include "workshop/drawing.h"
#include "workshop/fold_layout.h"

namespace ducton {

// A step of the length marks and how many steps between two numbered marks.
struct MarkSpacing {
  double stepMm;
  int numberedEvery;
};
MarkSpacing LengthMarkSpacing(const Units& u);  // 100 mm, every 5th; 6 in, every 2nd

Drawing SideView(const FoldLayout& f, const Units& u);

}  // namespace ducton
