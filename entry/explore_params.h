#pragma once
// What the explorer's sliders change in the design, and how a slider's position maps to a value.

#include <array>
#include <cstdint>
#include <string>

#include "engine/design.h"
#include "entry/units.h"

namespace ducton {

enum class ExploreParam : int {
  Chamber = 0,  // PipeData[ChamberSlot], litres
  Length,       // PipeData[LengthSlot], m
  Stub,         // PipeData[StubSlot], m
  Throat,       // PipeData[ThroatSlot], cm2
  Exit,         // PipeData[ExitSlot], cm2
  Density,      // PipeData[DensitySlot], g per litre, through the listed stuffing's preset
  Hemispheres,  // PipeData[HemispheresSlot]
  PathDiff,     // settings, m
};
constexpr int kExploreParams = 8;
constexpr int kSliderSteps = 1000;  // a slider's positions are 0..kSliderSteps

struct ParamRange {
  double lo = 0.0, hi = 1.0;  // metric, as the design holds it
  bool logarithmic = false;
};

// A sensible range around the design's value, logarithmic where the quantity spans decades.
ParamRange DefaultRange(ExploreParam p, double value);
// The range widened so that it holds `value` (a typed value beyond the ends).
ParamRange WidenedRange(ParamRange r, double value);
double SliderValue(const ParamRange& r, int position);
int SliderPosition(const ParamRange& r, double value);  // clamped to 0..kSliderSteps

double ParamValue(const Design& d, const SimSettings& s, ExploreParam p);
// Sets the value and what follows from it: the taper, the stuffing preset, the stub within the
// line, the total volume. A Special profile stays relative to the throat: its exit follows.
void SetParam(Design& d, SimSettings& s, ExploreParam p, double value);
// Whether the slider can change the design: the exit of a Special profile follows the throat,
// and an Unlisted stuffing's damping does not follow its density.
bool ParamAvailable(const Design& d, ExploreParam p);
// Chooses the taper: a computed one reshapes the areas with uniform damping; Special keeps the
// areas there are.
void SetTaper(Design& d, std::int32_t kind);

// The display unit's factor (value shown = value / factor), its name, and the label.
double ParamFactor(const Units& u, ExploreParam p);
std::string ParamLabel(const Units& u, ExploreParam p);
// Shown with the decimals the pipe window uses.
std::string ShowParam(const Units& u, ExploreParam p, double value);
// A field's text typed in the units `from`, shown again in the units `to`; text that is not a
// number stays as it is, for the user to mend.
std::string ReshowParam(const Units& from, const Units& to, ExploreParam p,
                        const std::string& text);

}  // namespace ducton
