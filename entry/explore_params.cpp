#include "entry/explore_params.h"

#include <algorithm>
#include <cmath>

#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/numbers.h"
#include "entry/pipe_choices.h"

namespace ducton {
namespace {

struct ParamInfo {
  double lo, hi;  // metric default range
  bool logarithmic;
  int unit;  // UnitIndex, or -1 for none
  const char* metric;
  const char* english;
  int decimals;
};

// Areas and the chamber span decades; lengths, density, hemispheres and the path do not.
const ParamInfo kInfo[kExploreParams] = {
    {0.0, 50.0, false, VolumeUnit, "Coupling chamber - liters", "Coupling chamber - cu ft", 2},
    {0.3, 5.0, false, LengthUnit, "Total pipe length - m", "Total pipe length - ft", 3},
    {0.0, 2.0, false, LengthUnit, "Stub length - m", "Stub length - ft", 3},
    {20.0, 2000.0, true, AreaUnit, "Throat area - sq cm", "Throat area - sq in", 1},
    {10.0, 2000.0, true, AreaUnit, "Exit area - sq cm", "Exit area - sq in", 1},
    {4.0, 40.0, false, DensityUnit, "Grams / liter", "Pounds / cu ft", 2},
    {1.0, 4.0, false, -1, "Radiation - hemispheres", "Radiation - hemispheres", 2},
    {-1.0, 1.0, false, LengthUnit, "Path length difference - m", "Path length difference - ft", 2},
};

const ParamInfo& Info(ExploreParam p) { return kInfo[static_cast<int>(p)]; }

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
      return d.PipeData[0];
    case ExploreParam::Length:
      return d.PipeData[1];
    case ExploreParam::Stub:
      return d.PipeData[2];
    case ExploreParam::Throat:
      return d.PipeData[3];
    case ExploreParam::Exit:
      return d.PipeData[4];
    case ExploreParam::Density:
      return d.PipeData[10];
    case ExploreParam::Hemispheres:
      return d.PipeData[9];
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
      d.PipeData[0] = std::max(value, 0.0);
      break;
    case ExploreParam::Length:
      d.PipeData[1] = std::max(value, 0.01);
      break;
    case ExploreParam::Stub:
      d.PipeData[2] = std::max(value, 0.0);
      break;
    case ExploreParam::Throat:
      d.PipeData[3] = std::max(value, 0.01);
      break;
    case ExploreParam::Exit:
      if (d.TaperKind != Special) d.PipeData[4] = std::max(value, 0.01);
      break;
    case ExploreParam::Density:
      d.PipeData[10] = value;
      if (ParamAvailable(d, p)) SettleDensity(d);
      break;
    case ExploreParam::Hemispheres:
      d.PipeData[9] = std::max(value, 0.01);
      break;
    case ExploreParam::PathDiff:
      s.PathDiff = value;
      break;
  }
  ClampStub(d);
  if (d.TaperKind == Special) {
    d.PipeData[4] = d.SectionAreas[kElements] * d.PipeData[3];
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

double ParamFactor(const Units& u, ExploreParam p) {
  const int unit = Info(p).unit;
  return unit < 0 ? 1.0 : u.UnitFactors[static_cast<std::size_t>(unit)];
}

std::string ParamLabel(const Units& u, ExploreParam p) {
  return u.MetricUnits ? Info(p).metric : Info(p).english;
}

std::string ShowParam(const Units& u, ExploreParam p, double value) {
  return ShowNumber(value, ParamFactor(u, p), Info(p).decimals, 1);
}

}  // namespace ducton
