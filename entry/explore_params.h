#pragma once
// How an explorer slider's position maps to the value of its pipe variable.

#include "entry/pipe_variables.h"

namespace ducton {

// The explorer's sliders are the first kExploreParams pipe variables (SliderVariables()).
using ExploreParam = PipeVariable;
constexpr int kExploreParams = kSliderVariables;
constexpr int kSliderSteps = 1000;  // a slider's positions are 0..kSliderSteps

using ParamRange = ValueRange;

// The variable's usual range, widened to hold the design's value.
ParamRange DefaultRange(ExploreParam p, double value);
// The range widened so that it holds `value` (a typed value beyond the ends).
ParamRange WidenedRange(ParamRange r, double value);
// With noneAtStart, position 0 is 0 and the log scale begins at position 1.
double SliderValue(const ParamRange& r, int position);
int SliderPosition(const ParamRange& r, double value);  // clamped to 0..kSliderSteps

}  // namespace ducton
