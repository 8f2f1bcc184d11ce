#pragma once
// The ranges of the pipe values a search or a study varies.

#include <string>
#include <vector>

#include "engine/design.h"
#include "entry/pipe_variables.h"

namespace ducton {

struct VariableRange {
  PipeVariable variable = PipeVariable::Length;
  double lo = 0, hi = 0;
  int steps = 0;  // a study's grid points from lo to hi; 0 for a search's continuous range
};

// "NAME=LO:HI" or "NAME=LO:HI:STEPS", comma-separated; each name at most once. The bounds are
// finite and keep the variable's bounds rule (taper kinds 0, linear, to 2, exponential).
// Returns the fault, or empty.
std::string ParseRanges(const std::string& text, std::vector<VariableRange>& ranges);

// The bounds rule a range breaks, or empty: said as "a length is at least 0.010 m".
std::string BoundsRuleBroken(const VariableRange& range);

// Each value can vary in this design (see FixedBecause), a stub's range starts within the
// shortest line (a study's lies wholly within it), a port's length varies only with a port, and
// the ranges' largest values give a total volume a number can hold. Returns the fault, or empty.
std::string CheckRanges(const Design& design, const std::vector<VariableRange>& ranges);

// The value at t (0..1) of the way from lo to hi, never outside them.
double RangeValue(const VariableRange& range, double t);

}  // namespace ducton
