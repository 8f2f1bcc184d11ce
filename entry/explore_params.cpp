#include "entry/explore_params.h"

#include <algorithm>
#include <cmath>

#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/numbers.h"
#include "entry/pipe_choices.h"
#include "entry/slot_table.h"

namespace ducton {
namespace {

struct ParamInfo {
  double lo, hi;  // metric default range
  bool logarithmic;
  int slot;  // the pipe slot whose label and unit the slider takes; -1 for the path
  int decimals;
};

constexpr int kNoSlot = -1;

// Areas and the chamber span decades; lengths, density, hemispheres and the path do not.
const ParamInfo kInfo[kExploreParams] = {
    {0.0, 50.0, false, ChamberSlot, 2},    {0.3, 5.0, false, LengthSlot, 3},
    {0.0, 2.0, false, StubSlot, 3},        {20.0, 2000.0, true, ThroatSlot, 1},
    {10.0, 2000.0, true, ExitSlot, 1},     {4.0, 40.0, false, DensitySlot, 2},
    {1.0, 4.0, false, HemispheresSlot, 2}, {-1.0, 1.0, false, kNoSlot, 2},
};

// The path-length difference is no slot: a length, labelled as in the explorer.
const SlotEntry kPathEntry = {
    {"Path length difference - m", "Path length difference - ft"}, {"", ""}, LengthUnit};

const ParamInfo& Info(ExploreParam p) { return kInfo[static_cast<int>(p)]; }

const SlotEntry& Entry(ExploreParam p) {
  const int slot = Info(p).slot;
  return slot == kNoSlot ? kPathEntry : PipeSlotEntry(slot);
}

}  // namespace

ParamRange DefaultRange(ExploreParam p, double value) {
  const ParamInfo& i = Info(p);
  return WidenedRange({i.lo, i.hi, i.logarithmic}, value);
}

ParamRange WidenedRange(ParamRange r, double value) {
  if (!std::isfinite(value) || (r.logarithmic && !(value > 0.0))) return r;
  r.lo = std::min(r.lo, value);
  r.hi = std::max(r.hi, value);
  return r;
}

double SliderValue(const ParamRange& r, int position) {
  const double t = static_cast<double>(std::clamp(position, 0, kSliderSteps)) / kSliderSteps;
  if (r.logarithmic) return r.lo * std::pow(r.hi / r.lo, t);
  return r.lo + t * (r.hi - r.lo);
}

int SliderPosition(const ParamRange& r, double value) {
  double t = 0.0;
  if (r.logarithmic) {
    t = value > 0.0 ? std::log(value / r.lo) / std::log(r.hi / r.lo) : 0.0;
  } else if (r.hi > r.lo) {
    t = (value - r.lo) / (r.hi - r.lo);
  }
  if (!std::isfinite(t)) t = 0.0;
  return std::clamp(static_cast<int>(std::lround(t * kSliderSteps)), 0, kSliderSteps);
}

double ParamValue(const Design& d, const SimSettings& s, ExploreParam p) {
  switch (p) {
    case ExploreParam::Chamber:
      return d.PipeData[ChamberSlot];
    case ExploreParam::Length:
      return d.PipeData[LengthSlot];
    case ExploreParam::Stub:
      return d.PipeData[StubSlot];
    case ExploreParam::Throat:
      return d.PipeData[ThroatSlot];
    case ExploreParam::Exit:
      return d.PipeData[ExitSlot];
    case ExploreParam::Density:
      return d.PipeData[DensitySlot];
    case ExploreParam::Hemispheres:
      return d.PipeData[HemispheresSlot];
    case ExploreParam::PathDiff:
      return s.PathDiff;
  }
  return 0.0;
}

bool ParamAvailable(const Design& d, ExploreParam p) {
  if (p == ExploreParam::Exit) return d.TaperKind != Special;
  if (p == ExploreParam::Density) return d.StuffingKind >= AcoustaStuf && d.StuffingKind <= Empty;
  return true;
}

void SetParam(Design& d, SimSettings& s, ExploreParam p, double value) {
  if (!std::isfinite(value)) return;
  switch (p) {
    case ExploreParam::Chamber:
      d.PipeData[ChamberSlot] = std::max(value, 0.0);
      break;
    case ExploreParam::Length:
      d.PipeData[LengthSlot] = std::max(value, 0.01);
      break;
    case ExploreParam::Stub:
      d.PipeData[StubSlot] = std::max(value, 0.0);
      break;
    case ExploreParam::Throat:
      d.PipeData[ThroatSlot] = std::max(value, 0.01);
      break;
    case ExploreParam::Exit:
      if (d.TaperKind != Special) d.PipeData[ExitSlot] = std::max(value, 0.01);
      break;
    case ExploreParam::Density:
      d.PipeData[DensitySlot] = value;
      if (ParamAvailable(d, p)) SettleDensity(d);
      break;
    case ExploreParam::Hemispheres:
      d.PipeData[HemispheresSlot] = std::max(value, 0.01);
      break;
    case ExploreParam::PathDiff:
      s.PathDiff = value;
      break;
  }
  ClampStub(d);
  if (d.TaperKind == Special) {
    d.PipeData[ExitSlot] = d.SectionAreas[kElements] * d.PipeData[ThroatSlot];
  } else {
    ApplyTaper(d, d.TaperKind);
  }
  ComputeTotalVolume(d);
}

void SetTaper(Design& d, std::int32_t kind) {
  if (kind < Linear || kind > Special) return;
  if (kind != Special) {
    TakeComputedTaper(d, kind);
    return;
  }
  d.TaperKind = kind;  // the areas there are become the profile
  ComputeTotalVolume(d);
}

double ParamFactor(const Units& u, ExploreParam p) { return SlotFactor(Entry(p), u); }

std::string ParamLabel(const Units& u, ExploreParam p) { return Entry(p).window.In(u); }

std::string ShowParam(const Units& u, ExploreParam p, double value) {
  return ShowNumber(value, ParamFactor(u, p), Info(p).decimals, 1);
}

std::string ReshowParam(const Units& from, const Units& to, ExploreParam p,
                        const std::string& text) {
  const std::optional<double> typed = ReadNumber(text);
  if (!typed) return text;
  return ShowParam(to, p, *typed * ParamFactor(from, p));
}

}  // namespace ducton
