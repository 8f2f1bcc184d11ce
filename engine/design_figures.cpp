#include "engine/design_figures.h"

#include <cmath>
#include <limits>

#include "engine/graph_values.h"

namespace ducton {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLn10 = 2.30258509299404568402;

using PointArray = std::array<double, kFigurePoints + 1>;

double Norm(Complex a) { return a.re * a.re + a.im * a.im; }

PointArray SweepFrequencies(std::int32_t hzStart) {
  PointArray hz{};
  double w = StartOmega(hzStart);
  for (int k = 1; k <= kFigurePoints; ++k) {
    w *= kGridStep;
    hz[k] = w / (2.0 * kPi);
  }
  return hz;
}

// The three Hz ranges the program offers are computed once; any other start (tests, job files)
// is computed into `scratch`.
const PointArray& Frequencies(std::int32_t hzStart, PointArray& scratch) {
  static const PointArray hz10 = SweepFrequencies(10);
  static const PointArray hz20 = SweepFrequencies(20);
  static const PointArray hz100 = SweepFrequencies(100);
  switch (hzStart) {
    case 10:
      return hz10;
    case 20:
      return hz20;
    case 100:
      return hz100;
    default:
      scratch = SweepFrequencies(hzStart);
      return scratch;
  }
}

void FillLevels(const Design& d, const SimSettings& s, const SweepResults& r, PointArray& level) {
  const double rx = r.model.ExitResistance, rc = r.model.ConeResistance;
  const double w = std::sqrt(rx / rc);
  const double top = ResponseReference(d, s).RefDb + 10.0;
  const bool rotate = s.PathDiff != 0.0;
  for (int k = 1; k <= kFigurePoints; ++k) {
    const Complex t = ComplexDiv(r.ThroatVoltage[k], r.model.ConeLoad[k]);
    const Complex cone{t.re * rc * w, t.im * rc * w};
    Complex pipe{r.ExitCurrent[k].re * rx, r.ExitCurrent[k].im * rx};
    if (rotate) pipe = ComplexMul(pipe, r.PathRotation[k]);
    double v = Norm(ComplexSub(cone, pipe)) / rx;
    level[k] = top + 4.343 * std::log(v);
  }
}

struct BandPoints {
  int first = 0, last = -1;  // k0 .. top of the band; empty when last < first
};

BandPoints FindBand(const PointArray& hz, ReferenceBand band) {
  BandPoints b;
  int k = 1;
  while (k <= kFigurePoints && hz[k] < band.lo) ++k;
  b.first = k;
  while (k <= kFigurePoints && hz[k] <= band.hi) b.last = k++;
  return b;
}

// The corner `drop` dB below Lref; `lower` and `fraction` say where it lies, for values
// interpolated the same way.
struct Corner {
  CornerFrequency at{kNaN, false};
  int lower = 0;
  double fraction = 0.0;
};

Corner FindCorner(const PointArray& hz, const PointArray& level, int k0, double target) {
  Corner c;
  if (level[k0] < target) return c;
  for (int k = k0 - 1; k >= 1; --k) {
    if (level[k] >= target) continue;
    c.lower = k;
    c.fraction = (target - level[k]) / (level[k + 1] - level[k]);
    const double lnF = std::log(hz[k]) + c.fraction * std::log(hz[k + 1] / hz[k]);
    c.at = {std::exp(lnF), true};
    return c;
  }
  c.lower = 1;
  c.at = {hz[1], false};
  return c;
}

double Interpolate(const PointArray& values, const Corner& c) {
  if (std::isnan(c.at.hz)) return kNaN;
  if (!c.at.in_range) return values[1];
  return values[c.lower] + c.fraction * (values[c.lower + 1] - values[c.lower]);
}

// Max SPL over the level: the drive factor (amplitude) the nearer limit allows above 1 W.
struct DriveHeadroom {
  double excursion_factor, power_factor;  // NaN when the driver value is not positive
};

DriveHeadroom Headroom(const Design& d) {
  const double power = d.DriverData[7], peak = d.DriverData[8];
  return {peak > 0.0 ? peak : kNaN, power > 0.0 ? std::sqrt(power) : kNaN};
}

double AmplitudeDb(double factor) { return 20.0 / kLn10 * std::log(factor); }

}  // namespace

double ResponseLevelDb(const Design& design, const SimSettings& settings,
                       const SweepResults& results, int k) {
  const double v = Norm(ResponseOutput(results, settings, k)) / results.model.ExitResistance;
  return ResponseReference(design, settings).RefDb + 10.0 + 4.343 * std::log(v);
}

double ExcursionAt1W(const SimSettings& settings, const SweepResults& results, int k) {
  return 1414.214 * ComplexAbs(results.ThroatVoltage[k]) * results.model.AreaRatio /
         SweepOmega(settings.HzStart, k);
}

// The exit node's voltage is the exit's velocity referred to the throat, RMS: the volume
// velocity is that times the throat area.
double ExitVelocityAt1W(const SweepResults& results, int k) {
  const Complex v = ComplexMul(results.ExitCurrent[k], results.model.ExitLoad[k]);
  return std::sqrt(2.0) * ComplexAbs(v) * results.model.ThroatArea / results.model.ExitArea;
}

const char* SplLimitName(SplLimit limit) {
  switch (limit) {
    case SplLimit::Excursion:
      return "excursion";
    case SplLimit::Power:
      return "power";
    case SplLimit::None:
      break;
  }
  return "";
}

DesignFigures ComputeDesignFigures(const Design& design, const SimSettings& settings,
                                   const SweepResults& results, ReferenceBand band,
                                   PointLimits* limits) {
  DesignFigures f{{kNaN, false},       {kNaN, false}, {kNaN, false}, kNaN, kNaN, kNaN,
                  design.PipeData[12], kNaN,          kNaN,          kNaN, kNaN, false};
  PointArray scratch;
  const PointArray& hz = Frequencies(settings.HzStart, scratch);
  PointArray levelStore;
  PointArray& level = limits ? limits->level_db : levelStore;
  FillLevels(design, settings, results, level);

  const BandPoints b = FindBand(hz, band);
  if (b.last >= b.first) {
    double sum = 0.0, lowest = level[b.first];
    for (int k = b.first; k <= b.last; ++k) {
      sum += level[k];
      if (level[k] < lowest) lowest = level[k];
    }
    f.lref_db = sum / (b.last - b.first + 1);
    f.dip_db = f.lref_db - lowest;
  }
  Corner c3;
  if (!std::isnan(f.lref_db)) {
    c3 = FindCorner(hz, level, b.first, f.lref_db - 3.0);
    f.f3 = c3.at;
    f.f6 = FindCorner(hz, level, b.first, f.lref_db - 6.0).at;
    f.f10 = FindCorner(hz, level, b.first, f.lref_db - 10.0).at;
  }
  // Points from F3 to the band's top: a below-the-range F3 is f(1) itself.
  int fromF3 = kFigurePoints + 1;
  if (!std::isnan(f.f3.hz)) {
    fromF3 = f.f3.in_range ? c3.lower + 1 : 1;
    double peak = -std::numeric_limits<double>::infinity();
    for (int k = fromF3; k <= b.last; ++k) peak = std::fmax(peak, level[k] - f.lref_db);
    if (fromF3 <= b.last) f.peak_db = peak;
  }

  const DriveHeadroom room = Headroom(design);
  f.has_max_spl = !std::isnan(room.excursion_factor) && !std::isnan(room.power_factor);
  int topK = 0;  // the last point at or below the band's top
  while (topK < kFigurePoints && hz[topK + 1] <= band.hi) ++topK;
  // With limits every point is needed; the figures only the points up to the band's top.
  const int lastK = limits ? kFigurePoints : topK;
  PointArray maxSplStore;
  PointArray& maxSpl = limits ? limits->max_spl_db : maxSplStore;
  double w = StartOmega(settings.HzStart);
  const double n = results.model.AreaRatio;
  const double powerDb = AmplitudeDb(room.power_factor);
  double lowestMax = std::numeric_limits<double>::infinity();
  double fastest = -1.0;
  for (int k = 1; k <= lastK; ++k) {
    w *= kGridStep;
    const double x = 1414.214 * ComplexAbs(results.ThroatVoltage[k]) * n / w;
    const double byExcursion = room.excursion_factor / x;
    const bool excursionLimits = !(byExcursion > room.power_factor);
    const double drive = excursionLimits ? byExcursion : room.power_factor;
    const double velocity = f.has_max_spl ? ExitVelocityAt1W(results, k) * drive : kNaN;
    maxSpl[k] = f.has_max_spl ? level[k] + AmplitudeDb(drive) : kNaN;
    if (k >= fromF3 && k <= topK) lowestMax = std::fmin(lowestMax, maxSpl[k]);
    if (k <= topK && velocity > fastest) {
      fastest = velocity;
      f.exit_velocity_max_hz = hz[k];
    }
    if (limits) {
      limits->hz[k] = hz[k];
      limits->excursion_mm[k] = x;
      limits->excursion_limited_db[k] = level[k] + AmplitudeDb(byExcursion);
      limits->power_limited_db[k] = level[k] + powerDb;
      limits->exit_velocity_ms[k] = velocity;
      limits->limit[k] = !f.has_max_spl    ? SplLimit::None
                         : excursionLimits ? SplLimit::Excursion
                                           : SplLimit::Power;
    }
  }
  if (f.has_max_spl) {
    if (fromF3 <= topK) f.max_spl_min_db = lowestMax;
    if (fastest >= 0.0) f.exit_velocity_max_ms = fastest;
    if (!std::isnan(f.f3.hz)) f.max_spl_at_f3_db = Interpolate(maxSpl, c3);
  }
  return f;
}

}  // namespace ducton
