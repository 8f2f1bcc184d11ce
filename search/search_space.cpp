#include "search/search_space.h"

#include <cmath>
#include <cstdlib>

#include "engine/sweep.h"

namespace ducton {
namespace {

struct VariableInfo {
  PipeVariable variable;
  const char* name;
  int slot;  // PipeData slot; -1 for the taper
};

const VariableInfo kVariables[] = {
    {PipeVariable::Chamber, "chamber", 0}, {PipeVariable::Length, "length", 1},
    {PipeVariable::Stub, "stub", 2},       {PipeVariable::Throat, "throat", 3},
    {PipeVariable::Exit, "exit", 4},       {PipeVariable::Density, "density", 10},
    {PipeVariable::Taper, "taper", -1},
};

const VariableInfo& Info(PipeVariable v) { return kVariables[static_cast<int>(v)]; }

std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string ParseRange(const std::string& item, VariableRange& range) {
  const std::size_t eq = item.find('=');
  if (eq == std::string::npos) return "'" + item + "' is not NAME=LO:HI";
  const std::optional<PipeVariable> v = VariableNamed(item.substr(0, eq));
  if (!v) return "'" + item.substr(0, eq) + "' is not a pipe value that can vary";
  const std::vector<std::string> bounds = Split(item.substr(eq + 1), ':');
  if (bounds.size() != 2 && bounds.size() != 3) return "'" + item + "' is not NAME=LO:HI[:STEPS]";
  const std::optional<double> lo = Number(bounds[0]), hi = Number(bounds[1]);
  if (!lo || !hi || *lo > *hi) return "'" + item + "' needs numbers LO <= HI";
  range = {*v, *lo, *hi, 0};
  if (bounds.size() == 3) {
    const std::optional<double> steps = Number(bounds[2]);
    if (!steps || *steps < 1 || *steps > 1e6 || *steps != std::floor(*steps)) {
      return "'" + item + "' needs a whole number of STEPS from 1 to 1000000";
    }
    range.steps = static_cast<int>(*steps);
  }
  if (*v == PipeVariable::Taper && (*lo < 0 || *hi > 2)) {
    return "the taper varies between kinds 0 (linear) and 2 (exponential)";
  }
  return {};
}

}  // namespace

const char* VariableName(PipeVariable v) { return Info(v).name; }

std::optional<PipeVariable> VariableNamed(const std::string& name) {
  for (const VariableInfo& info : kVariables) {
    if (name == info.name) return info.variable;
  }
  return std::nullopt;
}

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

void SetVariable(Design& design, PipeVariable v, double value) {
  if (v == PipeVariable::Taper) {
    design.TaperKind = static_cast<std::int32_t>(std::lround(value));
    ApplyTaper(design, design.TaperKind);
    return;
  }
  design.PipeData[Info(v).slot] = value;
  if (v == PipeVariable::Density) ApplyStuffingPreset(design, design.StuffingKind);
  if (v == PipeVariable::Throat || v == PipeVariable::Exit) ApplyTaper(design, design.TaperKind);
}

double VariableValue(const Design& design, PipeVariable v) {
  if (v == PipeVariable::Taper) return design.TaperKind;
  return design.PipeData[Info(v).slot];
}

void FinishDesign(Design& design) { ComputeTotalVolume(design); }

std::string CheckRanges(const Design& design, const std::vector<VariableRange>& ranges) {
  for (const VariableRange& r : ranges) {
    if (r.variable == PipeVariable::Density && design.StuffingKind == Unlisted) {
      return "the density varies only with a listed stuffing kind, not Unlisted";
    }
    if (r.variable == PipeVariable::Taper && design.TaperKind == Special) {
      return "the taper cannot vary away from a Special profile";
    }
  }
  return {};
}

}  // namespace ducton
