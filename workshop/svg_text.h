#pragma once
// A drawing as an SVG 1.1 file, printed at a scale of 1:10.

#include <string>

#include "workshop/drawing.h"

namespace ducton {

constexpr double kSvgScale = 10.0;

std::string SvgText(const Drawing& drawing, const std::string& title);

}  // namespace ducton
