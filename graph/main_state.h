#pragma once
// The main window's behaviour on the program state, free of widgets so that tests and the
// window share it.

#include <string>

#include "graph/app_state.h"

namespace ducton {

// The start values the main window's creation step sets, in their order.
void SetStartState(AppState& state);

// Factors from MetricUnits; the window then shows UnitLabelText and PathFieldText.
void ApplyUnitFactors(AppState& state);
void ToggleMetricUnits(AppState& state);
const char* UnitLabelText(const Units& units);     // "m" / "ft"
const char* UnitsMenuCaption(const Units& units);  // "&Units - metric" / "&Units - English"

// PathDiff in the shown length unit, two decimals in five characters.
std::string PathFieldText(const AppState& state);

// Reads the path-length text into PathDiff (unreadable: 0); the graph stops being current
// only when the value changed. The caller redisplays and recomputes.
void CommitPathText(AppState& state, const std::string& text);

SweepStatus RecomputeState(AppState& state);

// Driver exchange with the database window, both ways.
void FillDriverTransfer(AppState& state);
void TakeDriverTransfer(AppState& state);

// Letters after which activation recomputes.
bool LetterRecomputes(char letter);

// The design as a job file would hold it is remembered at start-up and whenever a job is
// opened or saved; it has unsaved changes while its job text differs from that.
void TakeJobSnapshot(AppState& state);
bool JobChanged(const AppState& state);

// " Transmission Line Analog" until a job is opened or saved; then "NAME.dcn - ..." with a
// "*" after the name while there are unsaved changes.
std::string MainWindowTitle(const AppState& state);

}  // namespace ducton
