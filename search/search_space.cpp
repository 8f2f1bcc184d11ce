/*
 * Turns the text of ranges into checked VariableRange values and tests them against a design.
 * ParseRanges splits the text and applies the rules that need no design: syntax, number order,
 * each variable's bounds, and no name twice. CheckRanges then applies those that depend on the
 * design, such as the stub against the line's length and the total volume at the ranges' ends.
 * Faults come back as text for the user, with an empty string for none. RangeValue maps a fraction
 * to a value within a range.
 */
#include "search/search_space.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/end_port.h"
#include "entry/number_text.h"
#include "entry/numbers.h"

namespace ducton {
namespace {

// Keeps empty parts: "1::5" gives "1", "" and "5", and an empty text gives one empty part, so the
// result is never empty.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    // Without a further separator `at` is npos, and substr cuts the oversized count to the rest of
    // the text.
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string ParseSteps(const std::string& item, const std::string& text, VariableRange& range) {
  const std::optional<double> steps = ReadNumber(text);
  // The limit of 1e6 also keeps the cast to int below in range.
  if (!steps || *steps < 1 || *steps > 1e6 || *steps != std::floor(*steps)) {
    return "'" + item + "' needs a whole number of STEPS from 1 to 1000000";
  }
  range.steps = static_cast<int>(*steps);
  return {};
}

std::string ParseRange(const std::string& item, VariableRange& range) {
  const std::size_t eq = item.find('=');
  if (eq == std::string::npos) return "'" + item + "' is not NAME=LO:HI";
  const std::optional<PipeVariable> v = VariableNamed(item.substr(0, eq));
  if (!v) return "'" + item.substr(0, eq) + "' is not a pipe value that can vary";
  const std::vector<std::string> bounds = Split(item.substr(eq + 1), ':');
  if (bounds.size() != 2 && bounds.size() != 3) return "'" + item + "' is not NAME=LO:HI[:STEPS]";
  // Both bounds are read here first, so the dereferences after the loop always have a value.
  for (std::size_t i = 0; i < 2; ++i) {
    if (!ReadNumber(bounds[i])) return "'" + item + "': " + NoNumberReason(bounds[i]);
  }
  const double lo = *ReadNumber(bounds[0]), hi = *ReadNumber(bounds[1]);
  if (lo > hi) return "'" + item + "' needs numbers LO <= HI";
  // Steps stay 0, a continuous range, unless a third part sets them.
  range = {*v, lo, hi, 0};
  const std::string broken = BoundsRuleBroken(range);
  if (!broken.empty()) return "'" + item + "': " + broken;
  return bounds.size() == 3 ? ParseSteps(item, bounds[2], range) : std::string();
}

// The design with the given ranges at their top (bit i of `top`) or bottom.
Design Corner(const Design& design, const std::vector<VariableRange>& ranges, unsigned top) {
  // Works on a copy, with default settings that are thrown away. For three ranges and top = 5
  // (binary 101), the first and third take their upper ends and the second its lower end.
  Design d = design;
  SimSettings s;
  std::vector<VariableSetting> values;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    values.push_back({ranges[i].variable, (top >> i) & 1u ? ranges[i].hi : ranges[i].lo});
  }
  SetVariables(d, s, values.data(), values.size());
  return d;
}

// The total volume grows with every value but the stub, which takes it either way: every
// corner of the box is tried.
std::string VolumeFault(const Design& design, const std::vector<VariableRange>& ranges) {
  // Each range is first tried alone at its top, the others at the design's own values, so that the
  // message can name the one at fault.
  for (const VariableRange& r : ranges) {
    if (!std::isfinite(Corner(design, {r}, 1u).PipeData[VolumeSlot])) {
      const char* unit = MetricUnitName(VariableEntry(r.variable).unit);
      return std::string(RowOf(r.variable).name) + " up to " + ShortestText(r.hi) + " " + unit +
             " gives a total volume past what a number holds";
    }
  }
  if (ranges.size() > 16) return {};  // no more values than that can vary
  // Values that pass alone can still overflow together. Three ranges make 8 corners, top = 0 to 7.
  for (unsigned top = 0; top < (1u << ranges.size()); ++top) {
    if (!std::isfinite(Corner(design, ranges, top).PipeData[VolumeSlot])) {
      return "the ranges together give a total volume past what a number holds";
    }
  }
  return {};
}

// The stub is cut to the line's length, as the pipe window cuts it: a range that starts past
// the shortest line would give stubs below their range, and a study's row past it would name a
// stub its design does not have.
std::string StubFault(const Design& design, const std::vector<VariableRange>& ranges) {
  // The design's own length counts unless the length varies too, and then the range's lower end
  // does.
  double shortest = design.PipeData[LengthSlot];
  const VariableRange* stub = nullptr;
  for (const VariableRange& r : ranges) {
    if (r.variable == PipeVariable::Length) shortest = r.lo;
    if (r.variable == PipeVariable::Stub) stub = &r;
  }
  if (!stub) return {};
  const bool study = stub->steps > 0;
  // A study visits its upper end, so that must fit; a search needs only its start to fit. With a
  // line from 2 to 3 and a stub from 0.1 to 2.5, the search passes (0.1 <= 2) and the study is
  // refused (2.5 > 2).
  const double past = study ? stub->hi : stub->lo;
  if (past <= shortest) return {};
  const char* unit = MetricUnitName(VariableEntry(PipeVariable::Stub).unit);
  return std::string(study ? "a stub up to " : "a stub from ") + ShortestText(past) + " " + unit +
         " is longer than the line of " + ShortestText(shortest) + " " + unit;
}

// A port's length counts only with a port: the design has one, or its area varies too.
std::string PortFault(const Design& design, const std::vector<VariableRange>& ranges) {
  bool length = false, area = false;
  for (const VariableRange& r : ranges) {
    length = length || r.variable == PipeVariable::PortLength;
    area = area || r.variable == PipeVariable::PortArea;
  }
  // No fault when the length does not vary, when the area varies with it, or when the design
  // already has a port.
  if (!length || area || HasPort(design)) return {};
  return "the port length counts only with a port: give the design one, or vary port_area too";
}

}  // namespace

// Stops at the first fault, leaving in `ranges` the items accepted before it. An empty text is a
// fault too, as its single empty item has no '='.
std::string ParseRanges(const std::string& text, std::vector<VariableRange>& ranges) {
  ranges.clear();
  for (const std::string& item : Split(text, ',')) {
    VariableRange range;
    const std::string fault = ParseRange(item, range);
    if (!fault.empty()) return fault;
    for (const VariableRange& r : ranges) {
      if (r.variable == range.variable) return "'" + item.substr(0, item.find('=')) + "' twice";
    }
    ranges.push_back(range);
  }
  return {};
}

std::string BoundsRuleBroken(const VariableRange& range) {
  const VariableRow& row = RowOf(range.variable);
  if (range.variable == PipeVariable::Taper) {
    // Written as what must hold, so that a NaN bound fails it and is refused.
    if (range.lo >= row.least && range.hi <= row.most) return {};
    return "the taper varies between kinds 0 (linear) and 2 (exponential)";
  }
  const std::string a = std::string("a ") + row.name;
  // Must come before the comparisons below, which a NaN would pass.
  if (!std::isfinite(range.lo) || !std::isfinite(range.hi)) return a + " is a finite number";
  if (range.lo < row.least)
    return a + " is at least " + ShowWithUnit(Units{}, range.variable, row.least);
  if (range.hi > row.most)
    return a + " is at most " + ShowWithUnit(Units{}, range.variable, row.most);
  return {};
}

// The first fault found is the one returned. The volume is tested last, once the simpler rules
// hold.
std::string CheckRanges(const Design& design, const std::vector<VariableRange>& ranges) {
  for (const VariableRange& r : ranges) {
    // A null pointer means that the value may vary; otherwise it is the reason to show.
    if (const char* fixed = FixedBecause(design, r.variable)) return fixed;
  }
  const std::string stub = StubFault(design, ranges);
  if (!stub.empty()) return stub;
  const std::string port = PortFault(design, ranges);
  return port.empty() ? VolumeFault(design, ranges) : port;
}

double RangeValue(const VariableRange& range, double t) {
  // The clamp catches rounding that would land just past an end, and any t outside 0..1. It needs
  // lo <= hi, which ParseRange ensures. From 2 to 6, t = 0.25 gives 3.
  return std::clamp(range.lo + t * (range.hi - range.lo), range.lo, range.hi);
}

}  // namespace ducton
