#pragma once
// The cabinet for OpenSCAD: every board a cube, sheared where it leans, in millimetres with
// x front to back, y across and z up from the outside corner at the front, bottom and left.

#include <string>

#include "workshop/fold_layout.h"

namespace ducton {

std::string ScadModelText(const FoldLayout& f, const std::string& name);
double BoardsVolumeMm3(const FoldLayout& f);

}  // namespace ducton
