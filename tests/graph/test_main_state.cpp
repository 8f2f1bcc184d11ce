/*
 * Checks the rules that tie the fields of an AppState together: unit factors against the metric
 * flag, the path difference against the mark that a graph is current, the driver transfer copy
 * against the design, and the job snapshot against later edits. Each test builds its own AppState
 * and drives it through free functions, so nothing carries over between tests. The path difference
 * is stored in metres whatever units are shown; text is converted on commit and converted back for
 * display. Changes are found by comparing with a snapshot, so a snapshot has to be taken before
 * asking about them.
 */
#include <gtest/gtest.h>

#include "engine/sweep.h"
#include "files/job_file.h"
#include "graph/app_state.h"
#include "graph/main_state.h"

using namespace ducton;

TEST(MainState, StartStateInItsOrder) {
  AppState s;
  // The fields are first moved off their start values, so that a reset which skipped one of them
  // would show up below.
  s.JobOpened = true;
  s.units.MetricUnits = false;
  s.units.UnitFactors[0] = 0.3048;
  s.graph.GraphCurrent = true;
  s.graph.GraphSet = 6;
  s.DialogLetter = 'B';
  s.settings = SimSettings{100, 40, 90, 1.5};
  s.previousPathDiff = 1.5;
  s.graph.RefDb = 0;
  s.design.SectionDamping.fill(3.0);
  SetStartState(s);
  EXPECT_FALSE(s.JobOpened);
  EXPECT_TRUE(s.units.MetricUnits);
  for (double f : s.units.UnitFactors) EXPECT_EQ(f, 1.0);
  EXPECT_FALSE(s.graph.GraphCurrent);
  EXPECT_EQ(s.DialogLetter, '?');
  EXPECT_EQ(s.graph.GraphSet, 0u);
  EXPECT_EQ(s.settings.HzStart, 20);
  EXPECT_EQ(s.settings.TopDb, 100);
  EXPECT_EQ(s.settings.MsecScale, 20);
  EXPECT_EQ(s.settings.PathDiff, 0.0);
  EXPECT_EQ(s.previousPathDiff, 0.0);
  EXPECT_EQ(s.graph.RefDb, 102.0);
  for (int i = 1; i <= kElements; ++i) EXPECT_EQ(s.design.SectionDamping[i], 1.0) << i;
}

TEST(MainState, UnitsToggleTwiceRestoresEverything) {
  AppState s;
  s.settings.PathDiff = 0.25;
  const Design before = s.design;
  ToggleMetricUnits(s);
  EXPECT_STREQ(UnitsMenuCaption(s.units), "&Units - English");
  EXPECT_STREQ(UnitLabelText(s.units), "ft");
  EXPECT_EQ(s.units.UnitFactors[LengthUnit], 0.3048);
  // The stored 0.25 m is divided by the factor for display: 0.25 / 0.3048 = 0.8202, padded to five
  // characters.
  EXPECT_EQ(PathFieldText(s), " 0.82");
  ToggleMetricUnits(s);
  EXPECT_STREQ(UnitsMenuCaption(s.units), "&Units - metric");
  EXPECT_STREQ(UnitLabelText(s.units), "m");
  for (double f : s.units.UnitFactors) EXPECT_EQ(f, 1.0);
  EXPECT_EQ(PathFieldText(s), " 0.25");
  // Toggling must not convert the stored metres. Converting there and back could leave a rounding
  // error, and this exact comparison would catch it.
  EXPECT_EQ(s.settings.PathDiff, 0.25);
  EXPECT_EQ(s.design.DriverData, before.DriverData);
  EXPECT_EQ(s.design.PipeData, before.PipeData);
}

TEST(MainState, PathTextCommit) {
  struct Case {
    const char* text;
    bool metric;
    double stored;
    const char* shown;
  };
  // Text that is not wholly a number commits as 0, so "1,5" gives 0 and not 1. Feet are multiplied
  // on the way in: 0.5 becomes 0.1524 m and is shown as 0.50 again. The shown text has at least
  // five characters, and 123.46 is wider. The exact tie 0.125 is shown as 0.13, rounded away from
  // zero and not to the even digit.
  const Case cases[] = {
      {"0.5", false, 0.5 * 0.3048, " 0.50"}, {"abc", true, 0.0, " 0.00"},
      {"-0.25", true, -0.25, "-0.25"},       {"  1e1", true, 10.0, "10.00"},
      {"1,5", true, 0.0, " 0.00"},           {"123.456", true, 123.456, "123.46"},
      {"0.125", true, 0.125, " 0.13"},       {"", true, 0.0, " 0.00"},
  };
  for (const Case& c : cases) {
    AppState s;
    s.units.MetricUnits = c.metric;
    // The flag and the factors are separate fields, so the factors have to be brought into line
    // after the flag is set and before any text is converted.
    ApplyUnitFactors(s);
    CommitPathText(s, c.text);
    EXPECT_DOUBLE_EQ(s.settings.PathDiff, c.stored) << c.text;
    EXPECT_EQ(s.previousPathDiff, s.settings.PathDiff) << c.text;
    EXPECT_EQ(PathFieldText(s), c.shown) << c.text;
  }
}

TEST(MainState, GraphStaysCurrentOnlyWhenThePathIsUnchanged) {
  AppState s;
  s.graph.GraphCurrent = true;
  CommitPathText(s, " 0.00");
  EXPECT_TRUE(s.graph.GraphCurrent);
  CommitPathText(s, "0.3");
  EXPECT_FALSE(s.graph.GraphCurrent);
  s.graph.GraphCurrent = true;
  CommitPathText(s, "0.30");
  EXPECT_TRUE(s.graph.GraphCurrent);
  // In feet the re-read shown text differs from the stored metres by the rounding only.
  ToggleMetricUnits(s);
  // 0.3 m is 0.984 ft and is shown as 0.98; reading that back gives 0.298704 m, which is a new
  // value, so the graph is no longer current.
  CommitPathText(s, PathFieldText(s));
  EXPECT_FALSE(s.graph.GraphCurrent);
  EXPECT_DOUBLE_EQ(s.settings.PathDiff, 0.98 * 0.3048);
}

TEST(MainState, DriverTransferBothWays) {
  AppState s;
  s.design.texts = {"Maker", "M1", "Woofer"};
  s.design.DriverData[15] = 7.5;
  FillDriverTransfer(s);
  EXPECT_EQ(s.DriverTransfer.texts.model, "M1");
  // The whole value array is compared, because taking the transfer back replaces the design's
  // values, including slots nobody edited, such as 15.
  EXPECT_EQ(s.DriverTransfer.values, s.design.DriverData);
  s.DriverTransfer.texts.manufacturer = "Other";
  s.DriverTransfer.values[0] = 99.0;
  TakeDriverTransfer(s);
  EXPECT_EQ(s.design.texts.manufacturer, "Other");
  EXPECT_EQ(s.design.DriverData[0], 99.0);
  EXPECT_EQ(s.design.DriverData[15], 7.5);
}

TEST(MainState, RecomputeFailureNamesTheValueAndKeepsResults) {
  AppState s;
  // A first successful sweep provides results that the failing one could damage.
  ASSERT_TRUE(RecomputeState(s).ok);
  const auto before = s.results.ThroatVoltage;
  s.design.DriverData[1] = 0.0;  // moving mass
  const SweepStatus status = RecomputeState(s);
  EXPECT_FALSE(status.ok);
  EXPECT_FALSE(status.message.empty());
  for (int k = 1; k <= kPoints; ++k) {
    EXPECT_EQ(s.results.ThroatVoltage[k].re, before[k].re);
    EXPECT_EQ(s.results.ThroatVoltage[k].im, before[k].im);
  }
}

// Only what a job file holds counts as a change, and only against the last snapshot.
TEST(MainState, JobChangesAgainstTheLastSnapshot) {
  AppState s;
  TakeJobSnapshot(s);
  EXPECT_FALSE(JobChanged(s));
  s.settings.PathDiff = 0.5;  // a setting, not part of a job
  s.units.MetricUnits = false;
  EXPECT_FALSE(JobChanged(s));
  const double fs = s.design.DriverData[2];
  s.design.DriverData[2] = fs + 1;
  EXPECT_TRUE(JobChanged(s));
  // Restoring the old value clears the change, which a flag set on each edit could not do.
  s.design.DriverData[2] = fs;  // changed back
  EXPECT_FALSE(JobChanged(s));
  s.jobDescription.lines[1] = "second line";
  EXPECT_TRUE(JobChanged(s));
  TakeJobSnapshot(s);
  EXPECT_FALSE(JobChanged(s));
}

TEST(MainState, TitleNamesTheJobAndMarksChanges) {
  AppState s;
  TakeJobSnapshot(s);
  EXPECT_EQ(MainWindowTitle(s), " Transmission Line Analog");
  s.design.PipeData[1] = 2.0;
  EXPECT_EQ(MainWindowTitle(s), " Transmission Line Analog");  // the start-up title stays
  s.jobPath = "/home/user/jobs/my tl.dcn";
  TakeJobSnapshot(s);
  EXPECT_EQ(MainWindowTitle(s), "my tl.dcn - Transmission Line Analog");
  s.design.PipeData[1] = 2.5;
  EXPECT_EQ(MainWindowTitle(s), "my tl.dcn* - Transmission Line Analog");
}

// A job read back holds the computed taper and the total volume rounded; the pipe window
// deriving them again when it is shown is no change.
TEST(MainState, DerivedPipeValuesOfAReadJobAreNoChange) {
  // The 60 steps vary the digits that rounding cuts off, and i % 3 runs through taper kinds 0, 1
  // and 2, twenty times each. Step 5, for example, has kind 2 and areas of 100.1193545 and
  // 50.01651.
  for (int i = 0; i < 60; ++i) {
    AppState saved;
    saved.design.PipeData[3] = 100.0 + i * 0.0238709;  // square inches typed in English units
    saved.design.PipeData[4] = 50.0 + i * 0.003302;
    saved.design.TaperKind = i % 3;
    ApplyTaper(saved.design, saved.design.TaperKind);
    ComputeTotalVolume(saved.design);
    AppState read;
    ReadJobText(WriteJobText(saved.design, saved.jobDescription), read.design, read.jobDescription);
    // The snapshot holds the rounded values as read. The two calls after it derive them again from
    // rounded inputs, so the comparison has to tolerate the small differences.
    TakeJobSnapshot(read);
    ApplyTaper(read.design, read.design.TaperKind);
    ComputeTotalVolume(read.design);
    EXPECT_FALSE(JobChanged(read)) << i;
    read.design.PipeData[4] *= 1.01;  // a new exit area still counts
    EXPECT_TRUE(JobChanged(read)) << i;
  }
}
