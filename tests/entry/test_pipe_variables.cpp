/*
 * Covers the table of pipe variables and the functions that reach a Design through it. RowOf gives
 * a variable's row, and VariableNamed goes from a name back to the variable. SetVariable and
 * SetVariables bound a value, store it and refresh what depends on it, while ShownValue and
 * ShowWithUnit prepare it for display. The setter tests start from StartupDesign and judge derived
 * values by recomputing them on a copy, which must then change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sweep.h"
#include "entry/pipe_variables.h"

namespace ducton {
namespace {

TEST(PipeVariables, TheTableIsInEnumOrderAndNamesOnlyWhatCanVary) {
  for (int i = 0; i < kPipeVariables; ++i) {
    const auto v = static_cast<PipeVariable>(i);
    // Each row carries its own variable, so a row inserted at the wrong place is caught by
    // comparing it with the index it was fetched by.
    EXPECT_EQ(RowOf(v).variable, v) << i;
    const std::optional<PipeVariable> named = VariableNamed(RowOf(v).name);
    // A name resolves only when its row is searchable. A variable can therefore have a row and a
    // setter and still be unknown by name, as "drivers" is further down.
    EXPECT_EQ(named.has_value(), RowOf(v).searchable) << RowOf(v).name;
  }
  // the explorer's sliders come first, as its arrays of kSliderVariables expect
  const std::vector<PipeVariable>& sliders = SliderVariables();
  ASSERT_EQ(sliders.size(), static_cast<std::size_t>(kSliderVariables));
  for (int i = 0; i < kSliderVariables; ++i) EXPECT_EQ(static_cast<int>(sliders[i]), i);
  EXPECT_EQ(RangeVariables().size(), static_cast<std::size_t>(kRangeVariables));
  EXPECT_EQ(VariableNamed("density"), PipeVariable::Density);
  // Names match by exact case, so a capital letter finds nothing.
  EXPECT_EQ(VariableNamed("Density"), std::nullopt);
}

// Values set together give the same design in any order: the stub is cut to the line only
// once every value is in.
TEST(PipeVariables, ValuesSetTogetherDoNotDependOnTheirOrder) {
  const std::vector<VariableSetting> stubFirst = {{PipeVariable::Stub, 1.5},
                                                  {PipeVariable::Length, 3.0}};
  const std::vector<VariableSetting> lengthFirst = {stubFirst[1], stubFirst[0]};
  for (const auto& values : {stubFirst, lengthFirst}) {
    Design d = StartupDesign();
    // With the line at 1.0, a stub of 1.5 set on its own would be cut to 1.0. Storing both values
    // first and then holding the stub to the new 3.0 keeps 1.5 in either order.
    d.PipeData[LengthSlot] = 1.0;
    SimSettings s;
    SetVariables(d, s, values.data(), values.size());
    EXPECT_EQ(d.PipeData[StubSlot], 1.5);
    EXPECT_EQ(d.PipeData[LengthSlot], 3.0);
  }
}

TEST(PipeVariables, OneSetterKeepsThePipeWindowsRules) {
  struct Case {
    const char* what;
    PipeVariable variable;
    double value;
    int slot;
    double stored;
  };
  // The 1.65 and 90.0 expected here are the start-up length and exit area. A finite value out of
  // range is pulled to the nearest bound, while NAN and infinity leave the stored value in place.
  const Case cases[] = {
      {"a stub beyond the line is cut to it", PipeVariable::Stub, 5.0, StubSlot, 1.65},
      {"a density below 4 g/l is 4", PipeVariable::Density, 2.0, DensitySlot, 4.0},
      {"below the least the least", PipeVariable::Length, -1.0, LengthSlot, 0.01},
      {"an area's least", PipeVariable::Throat, 0.0, ThroatSlot, 0.1},
      {"a chamber of none", PipeVariable::Chamber, -3.0, ChamberSlot, 0.0},
      {"not a number changes nothing", PipeVariable::Length, NAN, LengthSlot, 1.65},
      {"nor does infinity", PipeVariable::Exit, INFINITY, ExitSlot, 90.0},
      {"a port's area", PipeVariable::PortArea, 35.0, PortAreaSlot, 35.0},
      {"no port below none", PipeVariable::PortArea, -2.0, PortAreaSlot, 0.0},
      {"a port's length from none", PipeVariable::PortLength, -0.1, PortLengthSlot, 0.0},
  };
  for (const Case& c : cases) {
    Design d = StartupDesign();
    SimSettings s;
    SetVariable(d, s, c.variable, c.value);
    EXPECT_EQ(d.PipeData[c.slot], c.stored) << c.what;
    // the areas, the volume and, for the density only, the stuffing's preset follow
    Design derived = d;
    if (c.variable == PipeVariable::Density) {
      // The comparison with the recomputed copy would also pass if the preset changed nothing, so
      // the losses must differ from the start-up ones as well.
      EXPECT_NE(d.PipeData[LossesSlot], StartupDesign().PipeData[LossesSlot]);
      ApplyStuffingPreset(derived, derived.StuffingKind);
    }
    // The copy is taken after the edit, so recomputing its areas and volume must give the same
    // numbers again. A difference means that SetVariable left a derived value stale.
    ApplyTaper(derived, derived.TaperKind);
    ComputeTotalVolume(derived);
    EXPECT_EQ(d.PipeData, derived.PipeData) << c.what;
    EXPECT_EQ(d.SectionAreas, derived.SectionAreas) << c.what;
  }
}

// The drivers are the explorer's, not a search's: a whole number of them and their wiring.
TEST(PipeVariables, DriversAreAWholeNumberWithinTheirRange) {
  struct Case {
    PipeVariable variable;
    double value, shown;
  };
  // A driver count is rounded and held between 1 and 8: 2.6 becomes 3, 12 becomes 8 and 0 becomes
  // 1. Wiring is rounded as well, so 0.2 becomes 0.
  const Case cases[] = {
      {PipeVariable::DriverCount, 2.6, 3}, {PipeVariable::DriverCount, 12, 8},
      {PipeVariable::DriverCount, 0, 1},   {PipeVariable::Wiring, 1, 1},
      {PipeVariable::Wiring, 0.2, 0},
  };
  for (const Case& c : cases) {
    Design d = StartupDesign();
    SimSettings s;
    SetVariable(d, s, c.variable, c.value);
    // The value is read back through VariableValue and not from a slot, so the test does not
    // depend on where the count and the wiring are stored.
    EXPECT_EQ(VariableValue(d, s, c.variable), c.shown) << RowOf(c.variable).name << c.value;
  }
  // The driver count can be set but not found by name, while the port area can be both.
  EXPECT_EQ(VariableNamed("drivers"), std::nullopt);
  EXPECT_EQ(VariableNamed("port_area"), PipeVariable::PortArea);
}

TEST(PipeVariables, TheDampingProfileGoesOnlyWithAChangeToAComputedTaper) {
  Design d = StartupDesign();
  SimSettings s;
  d.SectionDamping[7] = 3.0;  // as a job file may hold it
  // The start-up taper is already Linear, so setting it again must not wipe the damping profile.
  SetVariable(d, s, PipeVariable::Taper, Linear);
  EXPECT_EQ(d.SectionDamping[7], 3.0);          // the same kind: no change
  SetVariable(d, s, PipeVariable::Taper, 4.0);  // no such kind
  EXPECT_EQ(d.TaperKind, Linear);
  // 1.6 rounds to 2, which is Exponential. This is a real change of kind, so the damping goes back
  // to 1.0.
  SetVariable(d, s, PipeVariable::Taper, 1.6);  // rounded
  EXPECT_EQ(d.TaperKind, Exponential);
  EXPECT_EQ(d.SectionDamping[7], 1.0);
}

TEST(PipeVariables, ShownValuesAreTheDisplaysSteps) {
  struct Case {
    PipeVariable variable;
    double value, shown;
  };
  // Each variable rounds to its own step: 0.01 for the chamber and the density, 0.001 for lengths
  // and 0.1 for areas. 599.96 thus becomes 600.0, and 7.125, an exact half, goes up to 7.13. 1e300
  // is far coarser than its step and must come through unchanged.
  const Case cases[] = {
      {PipeVariable::Chamber, 0.0015, 0.0},  {PipeVariable::Chamber, 12.346, 12.35},
      {PipeVariable::Length, 1.2346, 1.235}, {PipeVariable::Stub, 2.3e-7, 0.0},
      {PipeVariable::Throat, 123.45, 123.5}, {PipeVariable::Exit, 599.96, 600.0},
      {PipeVariable::Density, 7.125, 7.13},  {PipeVariable::Length, 1e300, 1e300},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownValue(c.variable, c.value), c.shown) << c.value;
  EXPECT_EQ(DisplayStep(PipeVariable::Length), 0.001);
}

// Messages read: a value too wide for its fixed form takes the exponent form.
TEST(PipeVariables, AValueWithItsUnitStaysReadable) {
  Units english;
  english.MetricUnits = false;
  SetUnitFactors(english);
  struct Case {
    const Units* units;
    PipeVariable variable;
    double value;
    const char* text;
  };
  const Units metric;
  // The form is chosen from the converted value: 3.048e20 m is 1e21 ft and takes the exponent,
  // while twelve integer digits still print in full. A taper kind has no unit and prints as a bare
  // whole number.
  const Case cases[] = {
      {&metric, PipeVariable::Length, 1.2, "1.200 m"},
      {&metric, PipeVariable::Exit, 123456789012.0, "123456789012.0 sq cm"},
      {&metric, PipeVariable::Exit, 1e150, "1e+150 sq cm"},
      {&metric, PipeVariable::Chamber, -1e20, "-1e+20 l"},
      {&english, PipeVariable::Length, 3.048e20, "1e+21 ft"},
      {&metric, PipeVariable::Taper, 2, "2"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowWithUnit(*c.units, c.variable, c.value), c.text);
}

}  // namespace
}  // namespace ducton
