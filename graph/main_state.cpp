/*
 * Holds the main window's rules as functions on AppState: start values, units, the path-length
 * field, the driver exchange and the unsaved-changes mark. Unit changes touch only the factors
 * used to show and read numbers, not the stored values. Unsaved changes are found by comparing job
 * texts, so TakeJobSnapshot must run before JobChanged or MainWindowTitle can give a meaningful
 * answer.
 */
#include "graph/main_state.h"

#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/numbers.h"

namespace ducton {

void SetStartState(AppState& state) {
  state.JobOpened = false;
  state.units.MetricUnits = true;
  // The factors are derived from MetricUnits, so it has to be set first.
  ApplyUnitFactors(state);
  state.graph.GraphCurrent = false;
  state.DialogLetter = kNoDialog;
  state.graph.GraphSet = 0;
  state.settings.HzStart = 20;
  state.settings.TopDb = 100;
  state.settings.MsecScale = 20;
  state.settings.PathDiff = 0.0;
  // Equal to PathDiff, so that committing an unchanged path length does not count as a change.
  state.previousPathDiff = 0.0;
  state.graph.RefDb = 102.0;
  for (int i = 1; i <= kElements; ++i) state.design.SectionDamping[i] = 1.0;
}

void ApplyUnitFactors(AppState& state) { SetUnitFactors(state.units); }

void ToggleMetricUnits(AppState& state) {
  state.units.MetricUnits = !state.units.MetricUnits;
  ApplyUnitFactors(state);
}

const char* UnitLabelText(const Units& units) { return units.MetricUnits ? "m" : "ft"; }

const char* UnitsMenuCaption(const Units& units) {
  return units.MetricUnits ? "&Units - metric" : "&Units - English";
}

std::string PathFieldText(const AppState& state) {
  return ShowNumber(state.settings.PathDiff, state.units.UnitFactors[LengthUnit], 2, 5);
}

void CommitPathText(AppState& state, const std::string& text) {
  state.settings.PathDiff = PathDiffValue(text, state.units.UnitFactors[LengthUnit]);
  // The values are compared, not the texts, so retyping the same length in another form keeps the
  // graph current.
  if (state.settings.PathDiff != state.previousPathDiff) state.graph.GraphCurrent = false;
  state.previousPathDiff = state.settings.PathDiff;
}

SweepStatus RecomputeState(AppState& state) {
  return Recompute(state.design, state.settings, state.results);
}

void FillDriverTransfer(AppState& state) {
  state.DriverTransfer.texts = state.design.texts;
  state.DriverTransfer.values = state.design.DriverData;
}

void TakeDriverTransfer(AppState& state) {
  // Texts and values are replaced together, and the rest of the design stays; the results are not
  // recomputed here.
  state.design.texts = state.DriverTransfer.texts;
  state.design.DriverData = state.DriverTransfer.values;
}

bool LetterRecomputes(char letter) {
  return letter == kNoDialog || letter == kDriverLetter || letter == kPipeLetter ||
         letter == kDatabaseLetter || letter == kFitLetter || letter == kPortLetter;
}

namespace {

// The job text once the pipe window has derived the computed taper's areas and the total
// volume, as it does whenever it is shown: a job read back holds them rounded to nine digits,
// and their recomputation is no change of the user's.
std::string DerivedJobText(const AppState& state) {
  // The derivation works on a copy, so asking whether the job changed never alters the design
  // itself.
  Design d = state.design;
  ApplyTaper(d, d.TaperKind);
  ComputeTotalVolume(d);
  return WriteJobText(d, state.jobDescription);
}

}  // namespace

void TakeJobSnapshot(AppState& state) { state.savedJobText = DerivedJobText(state); }

bool JobChanged(const AppState& state) { return DerivedJobText(state) != state.savedJobText; }

std::string MainWindowTitle(const AppState& state) {
  const std::string caption = " Transmission Line Analog";
  if (state.jobPath.empty()) return caption;
  const std::size_t slash = state.jobPath.find_last_of('/');
  const std::string name =
      slash == std::string::npos ? state.jobPath : state.jobPath.substr(slash + 1);
  // The caption brings its own leading space: a changed job at /jobs/a.dcn reads "a.dcn* -
  // Transmission Line Analog".
  return name + (JobChanged(state) ? "*" : "") + " -" + caption;
}

}  // namespace ducton
