#pragma once
// The values of a design that the explorer slides and the search varies: one row each, with
// where the value lives, how it is shown and the least a range of it may start at. Every
// change goes through one setter, which carries the consequences the pipe window gives it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/design.h"
#include "entry/slot_table.h"
#include "entry/units.h"

namespace ducton {

// In table order: the explorer's sliders are the first kExploreParams, the taper and the wiring
// the last.
enum class PipeVariable : int {
  Chamber,
  Length,
  Stub,
  Throat,
  Exit,
  Density,
  Hemispheres,
  PathDiff,
  PortArea,
  PortLength,
  DriverCount,
  Taper,
  Wiring,
};
constexpr int kPipeVariables = 13;
// How many slide in the explorer (the first ones), and how many have a range of their own in
// the Optimize tab (the taper has a check box).
constexpr int kSliderVariables = 11;
constexpr int kRangeVariables = 8;

// Where a value is stored, and what storing it sets off beyond the pipe's own consequences.
enum class VariableStore {
  Slot,         // PipeData[slot]
  Density,      // PipeData[DensitySlot], at least the listed stuffing's least density, its preset
  Taper,        // TaperKind (rounded); a change to a computed taper makes the damping uniform
  PathDiff,     // the settings' path-length difference
  DriverCount,  // DriverData[DriverCountSlot], a whole number of drivers
  Wiring,       // DriverData[WiringSlot]: 1 in series, 0 in parallel
};

struct ValueRange {
  double lo = 0.0, hi = 1.0;  // metric, as the design holds it
  bool logarithmic = false;
  bool noneAtStart = false;  // a slider's first position is 0, none, below the log scale
};

struct VariableRow {
  PipeVariable variable;
  const char* name;  // the batch tool's name and the study's column
  VariableStore store;
  std::optional<PipeSlot> slot;  // the pipe slot, whose label and unit the value takes
  const SlotEntry* ownEntry;     // label and unit of a value that is no slot, else nullptr
  int decimals;                  // as the explorer and the Optimize tab show it
  double least;                  // the bounds rule: the least value kept, and a range's least
  double most;                   // and the most
  bool searchable;               // a search or a study may vary it
  bool slides;                   // the explorer has a slider for it
  bool tickedAtFirst;            // the Optimize tab varies it unless told otherwise
  ValueRange explore;            // the explorer slider's range around a usual design
};

const VariableRow& RowOf(PipeVariable v);
// In table order: the explorer's sliders, and the Optimize tab's ranges (searchable but the
// taper).
const std::vector<PipeVariable>& SliderVariables();
const std::vector<PipeVariable>& RangeVariables();
std::optional<PipeVariable> VariableNamed(const std::string& name);
// What a search or a study may vary, by the batch tool's names with their metric units, the
// taper by its kinds' numbers: "chamber (l), ..., density (g/l, listed stuffing), taper (0-2)".
std::string VariedNamesText();

struct VariableSetting {
  PipeVariable variable;
  double value;
};

// Stores each value (not finite, or a pipe value the design keeps fixed: ignored; below the
// least: the least; a taper kind outside Linear..Special: ignored), then what follows from
// them all: the stub within the line, the exit of a Special profile after its throat, the
// computed taper's areas and the total volume.
void SetVariables(Design& d, SimSettings& s, const VariableSetting* values, std::size_t count);
void SetVariable(Design& d, SimSettings& s, PipeVariable v, double value);
double VariableValue(const Design& d, const SimSettings& s, PipeVariable v);

// Why the value cannot change in this design (the exit of a Special profile follows its
// throat; an Unlisted stuffing's damping does not follow its density; the taper does not
// vary away from a Special profile), or nullptr when it can.
const char* FixedBecause(const Design& d, PipeVariable v);
bool VariableAvailable(const Design& d, PipeVariable v);

// The display unit's factor (value shown = value / factor), the label, and the value shown
// with the row's decimals.
const SlotEntry& VariableEntry(PipeVariable v);
double VariableFactor(const Units& u, PipeVariable v);
std::string VariableLabel(const Units& u, PipeVariable v);
std::string ShowVariable(const Units& u, PipeVariable v, double value);
// A field's text typed in the units `from`, shown again in the units `to`; text that is not a
// number stays as it is, for the user to mend.
std::string ReshowVariable(const Units& from, const Units& to, PipeVariable v,
                           const std::string& text);
// Shown with its unit ("3.500 m"; in metric units as the batch tool writes them), as a message
// gives it: a value too wide to read in fixed form in the exponent form ("1e+150 sq cm").
std::string ShowWithUnit(const Units& u, PipeVariable v, double value);
// The value as shown in metric units, read back: what a design on the display's steps holds.
double ShownValue(PipeVariable v, double value);
double DisplayStep(PipeVariable v);  // metric

}  // namespace ducton
