#pragma once
// The pipe values a search or a study may vary, and how a value is put into a design.

#include <optional>
#include <string>
#include <vector>

#include "engine/design.h"

namespace ducton {

enum class PipeVariable { Chamber, Length, Stub, Throat, Exit, Density, Taper };

// "chamber", "length", "stub", "throat", "exit", "density", "taper": also the CSV column names.
const char* VariableName(PipeVariable v);
std::optional<PipeVariable> VariableNamed(const std::string& name);

struct VariableRange {
  PipeVariable variable = PipeVariable::Length;
  double lo = 0, hi = 0;
  int steps = 0;  // a study's grid points from lo to hi; 0 for a search's continuous range
};

// "NAME=LO:HI" or "NAME=LO:HI:STEPS", comma-separated; each name at most once. Taper bounds are
// kinds 0 (linear) to 2 (exponential). Returns the fault, or empty.
std::string ParseRanges(const std::string& text, std::vector<VariableRange>& ranges);

// Puts one value into the design: the pipe slot, the stuffing preset's factors for the density,
// the taper kind (rounded) with its areas. FinishDesign then derives the total volume.
void SetVariable(Design& design, PipeVariable v, double value);
double VariableValue(const Design& design, PipeVariable v);
void FinishDesign(Design& design);

// A density range needs a listed stuffing kind; a stub cannot reach the line's end. Returns the
// fault, or empty.
std::string CheckRanges(const Design& design, const std::vector<VariableRange>& ranges);

}  // namespace ducton
