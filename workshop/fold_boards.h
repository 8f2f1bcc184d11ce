#pragma once
// The boards of a solved layout: partitions and liner cut to the faces the path asks for, the
// exit duct, the chamber's boards, the end port's board and the six outer panels.

#include "workshop/fold_layout.h"
#include "workshop/fold_path.h"

namespace ducton {

void AddBoards(FoldLayout& f, const FoldPath& path);

}  // namespace ducton
