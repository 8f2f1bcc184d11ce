/*
 * Tests the explorer's sliders and the text rows of its figures. A slider is followed as a chain:
 * DefaultRange builds a ParamRange around a value, WidenedRange stretches it, and SliderValue and
 * SliderPosition convert between a whole position and a value. SetVariable is then checked for
 * what an edit drags along in the Design, and the unit functions for labels, factors and typed
 * text. The FigureTexts tests turn a filled DesignFigures into rows through FigureRows. State is
 * local to each test; where English units are needed, MetricUnits is cleared first and
 * SetUnitFactors is called after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "engine/sweep.h"
#include "entry/explore_params.h"
#include "entry/figure_texts.h"
#include "tests/engine/no_zero_design.h"

namespace ducton {
namespace {

TEST(ExploreParams, SliderEndsAndRoundTrips) {
  const ParamRange linear{-1.0, 1.0, false};
  // 20 to 2000 spans two decades, so half the travel multiplies the value by 10 and the middle
  // position gives 200. A linear range with the same ends would give 1010 there.
  const ParamRange log{20.0, 2000.0, true};
  EXPECT_DOUBLE_EQ(SliderValue(linear, 0), -1.0);
  EXPECT_DOUBLE_EQ(SliderValue(linear, kSliderSteps), 1.0);
  EXPECT_DOUBLE_EQ(SliderValue(linear, kSliderSteps / 2), 0.0);
  EXPECT_DOUBLE_EQ(SliderValue(log, 0), 20.0);
  EXPECT_NEAR(SliderValue(log, kSliderSteps), 2000.0, 1e-9);
  EXPECT_NEAR(SliderValue(log, kSliderSteps / 2), 200.0, 1e-9);  // a decade per half
  EXPECT_EQ(SliderValue(log, -5), 20.0);                         // positions are clamped
  // A value taken from a position must lead back to that same position, or a slider redrawn from
  // its stored value would creep. The uneven positions are there because a conversion that
  // truncates could land one step short.
  for (int p : {0, 1, 137, 500, 999, 1000}) {
    EXPECT_EQ(SliderPosition(linear, SliderValue(linear, p)), p);
    EXPECT_EQ(SliderPosition(log, SliderValue(log, p)), p);
  }
  // Values outside the range, and NaN, still need a position: above hi gives the last step, below
  // lo gives 0. On the log range -3.0 has no real logarithm and must still give 0.
  EXPECT_EQ(SliderPosition(log, 1e6), kSliderSteps);
  EXPECT_EQ(SliderPosition(log, -3.0), 0);
  EXPECT_EQ(SliderPosition(linear, NAN), 0);
}

// The port area's slider: none at its start, the log scale over the rest.
TEST(ExploreParams, ASliderWithNoneAtItsStart) {
  // With noneAtStart, position 0 is exactly 0.0 and the scale runs from lo at position 1 to hi at
  // the last step, since a log scale cannot reach zero by itself.
  const ParamRange r = DefaultRange(ExploreParam::PortArea, 0.0);
  ASSERT_TRUE(r.noneAtStart && r.logarithmic);
  EXPECT_EQ(SliderValue(r, 0), 0.0);
  EXPECT_EQ(SliderValue(r, 1), r.lo);
  EXPECT_DOUBLE_EQ(SliderValue(r, kSliderSteps), r.hi);
  // Positions 0, 1 and 2 lie around the jump from none to lo, where an offset by one would show
  // first.
  for (int position : {0, 1, 2, 500, kSliderSteps}) {
    EXPECT_EQ(SliderPosition(r, SliderValue(r, position)), position) << position;
  }
  EXPECT_EQ(SliderPosition(r, r.lo * 0.5), 1);  // a port, if a small one, is never none
  EXPECT_EQ(SliderPosition(r, -1.0), 0);
}

TEST(ExploreParams, RangesHoldTheValueAndWiden) {
  const Design d = StartupDesign();
  SimSettings s;
  // The loop goes over the enum by number, so a parameter counted in kExploreParams is covered
  // without a line of its own here.
  for (int i = 0; i < kExploreParams; ++i) {
    const auto p = static_cast<ExploreParam>(i);
    const double v = VariableValue(d, s, p);
    const ParamRange r = DefaultRange(p, v);
    // A port area of zero cannot meet lo <= v, because lo is positive on a log scale. It is
    // checked by its slider position and skips the two bounds below.
    if (r.noneAtStart && v == 0.0) {  // no port: below the scale, at the slider's start
      EXPECT_EQ(SliderPosition(r, v), 0) << i;
      continue;
    }
    EXPECT_LE(r.lo, v) << i;
    EXPECT_GE(r.hi, v) << i;
  }
  EXPECT_TRUE(DefaultRange(ExploreParam::Throat, 360).logarithmic);
  EXPECT_TRUE(DefaultRange(ExploreParam::Exit, 90).logarithmic);
  EXPECT_FALSE(DefaultRange(ExploreParam::Length, 1.65).logarithmic);
  // Widening moves the end that the value passes: 5000 becomes the new hi and 5 the new lo.
  // DefaultRange makes room in the same way, so a length of 12.0 becomes its hi.
  const ParamRange wide = WidenedRange({20, 2000, true}, 5000);
  EXPECT_EQ(wide.hi, 5000);
  EXPECT_EQ(WidenedRange({20, 2000, true}, 5).lo, 5);
  EXPECT_EQ(WidenedRange({20, 2000, true}, -5).lo, 20);  // a log range stays positive
  EXPECT_EQ(DefaultRange(ExploreParam::Length, 12.0).hi, 12.0);
}

TEST(ExploreParams, EditsCarryTheirConsequences) {
  Design d = StartupDesign();
  SimSettings s;
  // The edits build on one another in this order: the length is 3.0 by the time the stub of 5.0
  // arrives, so the stub is cut to 3.0 and not to the start-up length.
  SetVariable(d, s, ExploreParam::Length, 3.0);
  EXPECT_EQ(d.PipeData[1], 3.0);
  Design volume = d;
  // Recomputing the volume on a copy must reproduce slot 12, which shows that SetVariable had
  // already refreshed it. The density's preset is checked in the same way further down.
  ComputeTotalVolume(volume);
  EXPECT_EQ(d.PipeData[12], volume.PipeData[12]);
  SetVariable(d, s, ExploreParam::Stub, 5.0);
  EXPECT_EQ(d.PipeData[2], 3.0);  // the stub stays within the line
  SetVariable(d, s, ExploreParam::Exit, 180.0);
  EXPECT_DOUBLE_EQ(d.SectionAreas[kElements], 0.5);  // the taper follows: 180 / 360
  SetVariable(d, s, ExploreParam::Density, 16.0);
  Design preset = d;
  ApplyStuffingPreset(preset, d.StuffingKind);
  EXPECT_EQ(d.PipeData[7], preset.PipeData[7]);
  // The equality above would also hold if the preset gave the start-up figure again, so slot 7
  // must differ from that one too.
  EXPECT_NE(d.PipeData[7], StartupDesign().PipeData[7]);
  SetVariable(d, s, ExploreParam::PathDiff, -0.3);
  EXPECT_EQ(s.PathDiff, -0.3);
  SetVariable(d, s, ExploreParam::Hemispheres, 2.0);
  EXPECT_EQ(d.PipeData[9], 2.0);
  SetVariable(d, s, ExploreParam::Chamber, NAN);  // ignored
  EXPECT_EQ(d.PipeData[0], 0.0);
}

TEST(ExploreParams, SpecialProfileStaysRelativeToTheThroat) {
  Design d = StartupDesign();
  SimSettings s;
  d.TaperKind = Special;
  // For a Special taper SectionAreas holds ratios to the throat. The last element gets 1.0 + 0.05
  // * 32 = 2.6, so a throat of 100 makes the exit 260 while the ratios stay as they are.
  for (int m = 2; m <= kElements; ++m) d.SectionAreas[m] = 1.0 + 0.05 * m;
  d.SectionDamping[7] = 3.0;
  const auto areas = d.SectionAreas;
  EXPECT_FALSE(VariableAvailable(d, ExploreParam::Exit));
  // 77.0 disagrees with what the throat and the profile give, so a length edit that recomputed the
  // exit would be caught.
  d.PipeData[4] = 77.0;  // as a job may hold it: only a new throat moves it
  SetVariable(d, s, ExploreParam::Length, 2.0);
  EXPECT_EQ(d.PipeData[4], 77.0);
  SetVariable(d, s, ExploreParam::Throat, 100.0);
  EXPECT_EQ(d.SectionAreas, areas);
  EXPECT_DOUBLE_EQ(d.PipeData[4], 100.0 * areas[kElements]);  // the exit follows
  SetVariable(d, s, ExploreParam::Exit, 10.0);                // not the exit's to change
  EXPECT_DOUBLE_EQ(d.PipeData[4], 100.0 * areas[kElements]);
  // Choosing Special again is no change of kind, so the damping of 3.0 stays. Going to Conic is a
  // change: the damping returns to 1.0 and the exit area can be edited again.
  SetVariable(d, s, PipeVariable::Taper, Special);
  EXPECT_EQ(d.SectionDamping[7], 3.0);
  SetVariable(d, s, PipeVariable::Taper, Conic);
  EXPECT_EQ(d.TaperKind, Conic);
  EXPECT_EQ(d.SectionDamping[7], 1.0);  // a computed taper has uniform damping
  EXPECT_TRUE(VariableAvailable(d, ExploreParam::Exit));
  // The loop needs the stuffing kinds from AcoustaStuf to Empty to be consecutive integers.
  // Unlisted must lie outside them, as its density is not available.
  for (std::int32_t kind = AcoustaStuf; kind <= Empty; ++kind) {
    d.StuffingKind = kind;
    EXPECT_TRUE(VariableAvailable(d, ExploreParam::Density)) << kind;
  }
  d.StuffingKind = Unlisted;
  EXPECT_FALSE(VariableAvailable(d, ExploreParam::Density));
}

TEST(ExploreParams, UnitsOfTheFields) {
  Units english;
  english.MetricUnits = false;
  SetUnitFactors(english);
  EXPECT_EQ(VariableLabel(english, ExploreParam::Length), "Total pipe length - ft");
  // A stored metric value is divided by its unit's factor: 0.3048 m / 0.3048 is 1.000 ft, and
  // 6.4516 sq cm / 6.4516 is 1.0 sq in. Hemispheres have no unit, so their factor stays 1.
  EXPECT_EQ(ShowVariable(english, ExploreParam::Length, 0.3048), "1.000");
  EXPECT_EQ(ShowVariable(english, ExploreParam::Throat, 6.4516), "1.0");
  EXPECT_EQ(ShowVariable(Units{}, ExploreParam::Hemispheres, 2.0), "2.00");
  EXPECT_EQ(VariableFactor(english, ExploreParam::Hemispheres), 1.0);
}

// Every slider reads its own value and names it: the design's values all differ and none is
// zero, as the start-up chamber, stub and path are.
TEST(ExploreParams, EachSliderReadsAndNamesItsOwnValue) {
  const Design d = testing::NoZeroSlotDesign();
  SimSettings s;
  // The path difference lives in SimSettings and not in the Design, so it needs a nonzero value of
  // its own here.
  s.PathDiff = -0.3;
  Units english;
  english.MetricUnits = false;
  SetUnitFactors(english);
  const struct {
    ExploreParam param;
    double value;
    const char *metric, *english;
    double englishFactor;
  } cases[] = {
      {ExploreParam::Chamber, 5.0, "Coupling chamber - liters", "Coupling chamber - cu ft", 28.317},
      {ExploreParam::Length, 2.0, "Total pipe length - m", "Total pipe length - ft", 0.3048},
      {ExploreParam::Stub, 0.5, "Stub length - m", "Stub length - ft", 0.3048},
      {ExploreParam::Throat, 300.0, "Throat area - sq cm", "Throat area - sq in", 6.4516},
      {ExploreParam::Exit, 150.0, "Exit area - sq cm", "Exit area - sq in", 6.4516},
      {ExploreParam::Density, 12.0, "Grams / liter", "Pounds / cu ft", 16.0},
      {ExploreParam::Hemispheres, 2.0, "Radiation - hemispheres", "Radiation - hemispheres", 1.0},
      {ExploreParam::PathDiff, -0.3, "Path length difference - m", "Path length difference - ft",
       0.3048},
      {ExploreParam::PortArea, 40.0, "Port area - sq cm", "Port area - sq in", 6.4516},
      {ExploreParam::PortLength, 0.12, "Port length - m", "Port length - ft", 0.3048},
      {ExploreParam::DriverCount, 2.0, "Number of drivers", "Number of drivers", 1.0},
  };
  // Ties the table to the enum's count: a parameter added without a row here stops the test
  // instead of going unchecked.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kExploreParams));
  for (const auto& c : cases) {
    EXPECT_EQ(VariableValue(d, s, c.param), c.value) << c.metric;
    EXPECT_EQ(VariableLabel(Units{}, c.param), c.metric);
    EXPECT_EQ(VariableLabel(english, c.param), c.english);
    EXPECT_EQ(VariableFactor(english, c.param), c.englishFactor) << c.english;
    EXPECT_EQ(VariableFactor(Units{}, c.param), 1.0) << c.metric;
  }
}

TEST(ExploreParams, TypedTextFollowsAUnitsToggle) {
  const Units metric{};
  Units english;
  english.MetricUnits = false;
  SetUnitFactors(english);
  // The text is read in the old units and written in the new ones: "1" sq in is 6.4516 sq cm,
  // shown as 6.5. A text that is not a number comes back unchanged.
  EXPECT_EQ(ReshowVariable(metric, english, ExploreParam::Length, "0.3048"), "1.000");
  EXPECT_EQ(ReshowVariable(english, metric, ExploreParam::Throat, "1"), "6.5");
  EXPECT_EQ(ReshowVariable(metric, english, ExploreParam::Hemispheres, "2"), "2.00");
  EXPECT_EQ(ReshowVariable(metric, english, ExploreParam::Length, "abc"), "abc");
}

TEST(FigureTexts, RowsSayWhatExistsAndWhy) {
  // The first three members pair a frequency with a flag for whether it was found. 57.84 was
  // found; 20.59 was not, but still serves as a bound and prints as "below 20.6 Hz"; NAN offers no
  // bound and prints as "none".
  DesignFigures f{{57.84, true}, {20.59, false}, {NAN, false}, 86.69, 1.72,  1.24,
                  37.125,        96.02,          95.91,        0.92,  103.7, true};
  Design d = StartupDesign();
  std::vector<FigureRow> rows = FigureRows(f, d, Units{});
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], FigureRow("F3", "57.8 Hz"));
  EXPECT_EQ(rows[1].second, "below 20.6 Hz");
  EXPECT_EQ(rows[2].second, "none");
  EXPECT_EQ(rows[4].second, "+1.7 dB");
  EXPECT_EQ(rows[6].second, "37.13 liters");
  // 103.7 Hz is rounded to 104, and 0.92 / 343 is 0.27%, shown as 0.3%.
  EXPECT_EQ(rows[9].second, "0.92 m/s at 104 Hz (0.3% of c)");
  f.exit_velocity_max_ms = 30.87;  // 9.0% of 343 m/s, 9.1% of 340
  EXPECT_EQ(FigureRows(f, d, Units{})[9].second, "30.87 m/s at 104 Hz (9.0% of c)");
  Units english;
  english.MetricUnits = false;
  SetUnitFactors(english);
  EXPECT_EQ(FigureRows(f, d, english)[6].second, "1.31 cu ft");
  // has_max_spl is still true here, so the non-finite figures read "none" and not the sentence
  // that gives a reason.
  f.max_spl_min_db = -INFINITY;  // a peak excursion of 1e-300
  f.max_spl_at_f3_db = INFINITY;
  f.exit_velocity_max_ms = NAN;
  rows = FigureRows(f, d, Units{});
  EXPECT_EQ(rows[7].second, "none");
  EXPECT_EQ(rows[8].second, "none");
  EXPECT_EQ(rows[9].second, "none");
  // Once the flag is false, rows 7 and 9 share one sentence with the reason in place of their
  // numbers.
  f.has_max_spl = false;
  d.DriverData[8] = 0.0;
  rows = FigureRows(f, d, Units{});
  EXPECT_EQ(rows[7].second, "no Max SPL: the driver's peak excursion is not positive");
  EXPECT_EQ(rows[9].second, rows[7].second);
  // Peak and Dip name their bands; Peak's top is never below the band's.
  rows = FigureRows(f, d, Units{}, ReferenceBand{80, 250.5, 600});
  EXPECT_EQ(rows[4].first, "Peak, F3\u2013600 Hz");
  EXPECT_EQ(rows[5].first, "Dip, 80\u2013250.5 Hz");
  // The band ends at 300 and the peak's own top is 200, so the label takes the larger of the two.
  EXPECT_EQ(FigureRows(f, d, Units{}, ReferenceBand{100, 300, 200})[4].first,
            "Peak, F3\u2013300 Hz");
  // With an end port the velocity is the port's air.
  EXPECT_EQ(rows[9].first, "Peak exit velocity");
  d.PipeData[PortAreaSlot] = 40;
  EXPECT_EQ(FigureRows(f, d, Units{})[9].first, "Peak port velocity");
}

TEST(FigureTexts, TheExitVelocityIsOverOnlyAPositiveLimitWithMaxSpl) {
  DesignFigures f{};
  f.exit_velocity_max_ms = 20.0;
  struct Case {
    double limit;
    bool hasMaxSpl, over;
  };
  // Over means strictly greater: 20 against a limit of 20 is not over. A limit of 0 sets nothing
  // to exceed, and without Max SPL even 20 against 17 is not flagged.
  for (const Case c : {Case{17, true, true}, Case{20, true, false}, Case{25, true, false},
                       Case{0, true, false}, Case{17, false, false}}) {
    f.has_max_spl = c.hasMaxSpl;
    EXPECT_EQ(ExitVelocityOver(f, c.limit), c.over) << c.limit << " " << c.hasMaxSpl;
  }
}

}  // namespace
}  // namespace ducton
