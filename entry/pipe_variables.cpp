/*
 * Reads, changes and shows the design's variables from one table, so the functions look up bounds,
 * decimals, labels and storage in a row instead of knowing each variable. A change goes through
 * SetVariables: Store puts each value in its place under the row's rules, then the stub, the exit
 * or the taper's areas, and the volume are settled once for the whole set. Values stay metric in
 * the design; the text functions apply the display factor on the way out and back in.
 */
#include "entry/pipe_variables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/drivers.h"
#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/numbers.h"
#include "entry/pipe_choices.h"

namespace ducton {
namespace {

// Stands for no bound: as the most in rows without an upper limit, and negated as the least of the
// path difference, which may be negative.
constexpr double kNone = std::numeric_limits<double>::infinity();
// A message shows a value wider than this in the exponent form ("1e+150 sq cm").
constexpr std::size_t kReadableWidth = 16;

// The path-length difference is no slot: a length, labelled as in the explorer.
const SlotEntry kPathEntry = {
    {"Path length difference - m", "Path length difference - ft"}, {"", ""}, LengthUnit};
const SlotEntry kTaperEntry = {{"Taper", "Taper"}, {"Taper", "Taper"}, kNoUnit};
const SlotEntry kDriversEntry = {{"Number of drivers", "Number of drivers"},
                                 {"Number of drivers", "Number of drivers"},
                                 kNoUnit};
const SlotEntry kWiringEntry = {{"Wiring", "Wiring"}, {"Wiring", "Wiring"}, kNoUnit};

using V = PipeVariable;
constexpr VariableStore kSlot = VariableStore::Slot, kDensity = VariableStore::Density;

enum Use : unsigned { kVaries = 1, kSlides = 2, kTicked = 4 };  // searchable, slides, ticked

VariableRow Row(V v, const char* name, VariableStore store, std::optional<PipeSlot> slot,
                const SlotEntry* ownEntry, int decimals, double least, double most, unsigned uses,
                ValueRange explore) {
  return {v,
          name,
          store,
          slot,
          ownEntry,
          decimals,
          least,
          most,
          (uses & kVaries) != 0,
          (uses & kSlides) != 0,
          (uses & kTicked) != 0,
          explore};
}

// The least values keep every value the model divides by positive and on the display's
// steps. Areas and the chamber span decades; lengths, density, hemispheres and the path do not.
// A port area of 0 is no port; its length counts only with one.
const VariableRow kRows[kPipeVariables] = {
    Row(V::Chamber, "chamber", kSlot, ChamberSlot, nullptr, 2, 0.0, kNone, kVaries | kSlides,
        {0.0, 50.0, false}),
    Row(V::Length, "length", kSlot, LengthSlot, nullptr, 3, 0.01, kNone,
        kVaries | kSlides | kTicked, {0.3, 5.0, false}),
    Row(V::Stub, "stub", kSlot, StubSlot, nullptr, 3, 0.0, kNone, kVaries | kSlides,
        {0.0, 2.0, false}),
    Row(V::Throat, "throat", kSlot, ThroatSlot, nullptr, 1, 0.1, kNone, kVaries | kSlides | kTicked,
        {20.0, 2000.0, true}),
    Row(V::Exit, "exit", kSlot, ExitSlot, nullptr, 1, 0.1, kNone, kVaries | kSlides | kTicked,
        {10.0, 2000.0, true}),
    Row(V::Density, "density", kDensity, DensitySlot, nullptr, 2, kLeastDensity, kNone,
        kVaries | kSlides | kTicked, {4.0, 40.0, false}),
    Row(V::Hemispheres, "hemispheres", kSlot, HemispheresSlot, nullptr, 2, 0.01, kNone, kSlides,
        {1.0, 4.0, false}),
    Row(V::PathDiff, "path", VariableStore::PathDiff, std::nullopt, &kPathEntry, 2, -kNone, kNone,
        kSlides, {-1.0, 1.0, false}),
    Row(V::PortArea, "port_area", kSlot, PortAreaSlot, nullptr, 1, 0.0, kNone, kVaries | kSlides,
        {2.0, 500.0, true, true}),
    Row(V::PortLength, "port_length", kSlot, PortLengthSlot, nullptr, 3, 0.0, kNone,
        kVaries | kSlides, {0.0, 0.5, false}),
    Row(V::DriverCount, "drivers", VariableStore::DriverCount, std::nullopt, &kDriversEntry, 0, 1,
        kMostDrivers, kSlides, {1, kMostDrivers, false}),
    Row(V::Taper, "taper", VariableStore::Taper, std::nullopt, &kTaperEntry, 0, Linear, Exponential,
        kVaries | kTicked, {Linear, Exponential, false}),
    Row(V::Wiring, "wiring", VariableStore::Wiring, std::nullopt, &kWiringEntry, 0, 0, 1, 0,
        {0, 1, false}),
};

// Keeps the table's order, which the slider and range lists rely on.
std::vector<PipeVariable> RowsWhere(bool (*keep)(const VariableRow&)) {
  std::vector<PipeVariable> kept;
  for (const VariableRow& row : kRows) {
    if (keep(row)) kept.push_back(row.variable);
  }
  return kept;
}

// Stores one value; says whether it set the throat.
bool Store(Design& d, SimSettings& s, const VariableSetting& v) {
  const VariableRow& row = RowOf(v.variable);
  switch (row.store) {
    case VariableStore::Slot:
    case VariableStore::Density:
      // Asked of the design as changed so far, so an earlier setting in the same set can make this
      // one unavailable: an exit that comes after a change to Special is ignored.
      if (!VariableAvailable(d, v.variable)) return false;
      // Only the lower bound is applied here: a throat of 0.05 is stored as 0.1.
      d.PipeData[*row.slot] = std::max(v.value, row.least);
      if (row.store == VariableStore::Density) SettleDensity(d);
      return row.slot == ThroatSlot;
    case VariableStore::Taper: {
      // The bounds are open because lround takes halves away from zero: with Linear at 0, a value
      // of -0.5 would round to -1, which is no kind.
      if (!(v.value > Linear - 0.5 && v.value < Special + 0.5)) return false;
      const long kind = std::lround(v.value);
      // Choosing the kind already set must leave the damping alone, so this return comes before it
      // is made uniform.
      if (kind == d.TaperKind) return false;
      if (kind != Special) MakeDampingUniform(d);
      d.TaperKind = static_cast<std::int32_t>(kind);
      return false;
    }
    case VariableStore::PathDiff:
      s.PathDiff = v.value;
      return false;
    case VariableStore::DriverCount:
      // Clamped before rounding, so that a huge value such as 1e300 becomes kMostDrivers instead
      // of overflowing the conversion to an integer.
      SetDriverCount(d, static_cast<int>(std::lround(std::clamp(v.value, row.least, row.most))));
      return false;
    case VariableStore::Wiring:
      SetDriversInSeries(d, v.value >= 0.5);
      return false;
  }
  return false;
}

}  // namespace

// The enum value is the index, so kRows must keep the order of PipeVariable; a row out of place
// would give another variable's bounds and storage.
const VariableRow& RowOf(PipeVariable v) { return kRows[static_cast<int>(v)]; }

const std::vector<PipeVariable>& SliderVariables() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<PipeVariable> sliders =
      RowsWhere([](const VariableRow& r) { return r.slides; });
  return sliders;
}

const std::vector<PipeVariable>& RangeVariables() {
  static const std::vector<PipeVariable> ranges = RowsWhere(
      [](const VariableRow& r) { return r.searchable && r.store != VariableStore::Taper; });
  return ranges;
}

std::optional<PipeVariable> VariableNamed(const std::string& name) {
  for (const VariableRow& row : kRows) {
    // The name must match exactly, and a row that is not searchable, such as "hemispheres" or
    // "wiring", is not found.
    if (row.searchable && name == row.name) return row.variable;
  }
  return std::nullopt;
}

std::string VariedNamesText() {
  std::string text;
  for (const VariableRow& row : kRows) {
    if (!row.searchable) continue;
    const char* unit = MetricUnitName(VariableEntry(row.variable).unit);
    // The taper has no unit, so the range of its kinds takes the unit's place in the brackets.
    const std::string what =
        row.store == VariableStore::Taper
            ? ShowNumber(row.least, 1.0, 0, 0) + "-" + ShowNumber(row.most, 1.0, 0, 0)
            : unit;
    const char* needs = row.store == VariableStore::Density ? ", listed stuffing" : "";
    text += (text.empty() ? "" : ", ") + std::string(row.name) + " (" + what + needs + ")";
  }
  return text;
}

void SetVariables(Design& d, SimSettings& s, const VariableSetting* values, std::size_t count) {
  bool throatSet = false;
  for (std::size_t i = 0; i < count; ++i) {
    // The |= calls Store for every finite value, even once throatSet is true; a short-circuiting
    // || would skip the settings after the throat.
    if (std::isfinite(values[i].value)) throatSet |= Store(d, s, values[i]);
  }
  // Done once after all values are in. With a length of 1, a stub of 2 followed by a length of 3
  // would lose its stub if each value were clamped as it came.
  ClampStub(d);
  if (d.TaperKind == Special) {
    // The profile's areas are relative to the throat: its exit follows.
    if (throatSet) d.PipeData[ExitSlot] = d.SectionAreas[kElements] * d.PipeData[ThroatSlot];
  } else {
    ApplyTaper(d, d.TaperKind);
  }
  ComputeTotalVolume(d);
}

void SetVariable(Design& d, SimSettings& s, PipeVariable v, double value) {
  const VariableSetting setting{v, value};
  SetVariables(d, s, &setting, 1);
}

double VariableValue(const Design& d, const SimSettings& s, PipeVariable v) {
  const VariableRow& row = RowOf(v);
  // Rows with a slot, density included, end here, which leaves the path difference as the only
  // case for the default below.
  if (row.slot) return d.PipeData[*row.slot];
  switch (row.store) {
    case VariableStore::Taper:
      return d.TaperKind;
    case VariableStore::DriverCount:
      return DriverCount(d);
    case VariableStore::Wiring:
      return DriversInSeries(d) ? 1.0 : 0.0;
    default:
      return s.PathDiff;
  }
}

// The text serves as both message and flag: VariableAvailable only tests it for nullptr. Store
// asks for pipe slots but not for the taper, so a caller that varies the taper has to ask for
// itself.
const char* FixedBecause(const Design& d, PipeVariable v) {
  if (v == PipeVariable::Exit && d.TaperKind == Special) {
    return "the exit area follows the throat in a Special profile";
  }
  if (v == PipeVariable::Density && d.StuffingKind == Unlisted) {
    return "the density varies only with a listed stuffing kind, not Unlisted";
  }
  if (v == PipeVariable::Taper && d.TaperKind == Special) {
    return "the taper cannot vary away from a Special profile";
  }
  return nullptr;
}

bool VariableAvailable(const Design& d, PipeVariable v) { return FixedBecause(d, v) == nullptr; }

const SlotEntry& VariableEntry(PipeVariable v) {
  const VariableRow& row = RowOf(v);
  // A row without a slot must bring its own entry, since the slot is read here without a test.
  return row.ownEntry ? *row.ownEntry : PipeSlotEntry(*row.slot);
}

double VariableFactor(const Units& u, PipeVariable v) { return SlotFactor(VariableEntry(v), u); }

std::string VariableLabel(const Units& u, PipeVariable v) { return VariableEntry(v).window.In(u); }

std::string ShowVariable(const Units& u, PipeVariable v, double value) {
  return ShowNumber(value, VariableFactor(u, v), RowOf(v).decimals, 1);
}

std::string ReshowVariable(const Units& from, const Units& to, PipeVariable v,
                           const std::string& text) {
  const std::optional<double> typed = ReadNumber(text);
  if (!typed) return text;
  // Goes through metric: with a factor of 0.3048, a length typed as 10 becomes 3.048, which is
  // then divided by the new factor and rounded to the row's decimals.
  return ShowVariable(to, v, *typed * VariableFactor(from, v));
}

std::string ShowWithUnit(const Units& u, PipeVariable v, double value) {
  const char* unit = UnitName(u.MetricUnits, VariableEntry(v).unit);
  std::string shown = ShowVariable(u, v, value);
  // An area of 1e150 has 153 characters in fixed form with one decimal, so it is shown as
  // "1e+150", with at most six significant digits.
  if (shown.size() > kReadableWidth) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value / VariableFactor(u, v));
    shown = text;
  }
  // A variable with an empty unit name gets no trailing blank.
  return shown + (*unit ? " " : "") + unit;
}

double ShownValue(PipeVariable v, double value) {
  if (!std::isfinite(value)) return value;
  // A throat of 12.34 is shown as "12.3" and comes back as 12.3, so a value already on the
  // display's steps is not moved.
  return ReadNumber(ShowNumber(value, 1.0, RowOf(v).decimals, 1)).value_or(value);
}

// One unit in the last shown decimal: 0.1 for the throat, 1 for the number of drivers.
double DisplayStep(PipeVariable v) { return std::pow(10.0, -RowOf(v).decimals); }

}  // namespace ducton
