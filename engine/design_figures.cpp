#include "engine/design_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/drivers.h"
#include "engine/graph_values.h"

namespace ducton {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLn10 = 2.30258509299404568402;

using PointArray = std::array<double, kFigurePoints + 1>;

double Norm(Complex a) { return a.re * a.re + a.im * a.im; }

// The sweep's angular frequencies and their Hz, by the sweep's own recurrence.
struct GridPoints {
  PointArray omega, hz;  // left unset where a caller's scratch is not needed
};

GridPoints SweepPoints(std::int32_t hzStart) {
  GridPoints g{};
  double w = StartOmega(hzStart);
  for (int k = 1; k <= kFigurePoints; ++k) {
    w *= kGridStep;
    g.omega[k] = w;
    g.hz[k] = w / (2.0 * kPi);
  }
  return g;
}

// The three Hz ranges the program offers are computed once; any other start (tests, job files)
// is computed into `scratch`.
const GridPoints& Points(std::int32_t hzStart, GridPoints& scratch) {
  static const GridPoints hz10 = SweepPoints(10);
  static const GridPoints hz20 = SweepPoints(20);
  static const GridPoints hz100 = SweepPoints(100);
  switch (hzStart) {
    case 10:
      return hz10;
    case 20:
      return hz20;
    case 100:
      return hz100;
    default:
      scratch = SweepPoints(hzStart);
      return scratch;
  }
}

// v(k) of the response graph; the level is Top + 4.343 ln v. Levels are compared through v, so
// that only the figures' own few points take a logarithm.
// Two loops, with the parts read one by one, so that each one vectorises.
template <bool kRotate>
void FillPowersOf(const SweepResults& r, int last, PointArray& power) {
  const double rx = r.model.ExitResistance, rc = r.model.ConeResistance;
  const double coneScale = rc * std::sqrt(rx / rc);
  const double invRx = 1.0 / rx;
  for (int k = 1; k <= last; ++k) {
    // cone = ThroatVoltage / ConeLoad, scaled: one division
    const double loadRe = r.model.ConeLoad[k].re, loadIm = r.model.ConeLoad[k].im;
    const double tvRe = r.ThroatVoltage[k].re, tvIm = r.ThroatVoltage[k].im;
    const double scale = coneScale / (loadRe * loadRe + loadIm * loadIm);
    const double coneRe = (tvRe * loadRe + tvIm * loadIm) * scale;
    const double coneIm = (tvIm * loadRe - tvRe * loadIm) * scale;
    double pipeRe = r.ExitCurrent[k].re * rx, pipeIm = r.ExitCurrent[k].im * rx;
    if (kRotate) {
      const double rotRe = r.PathRotation[k].re, rotIm = r.PathRotation[k].im;
      const double re = pipeRe * rotRe - pipeIm * rotIm;
      pipeIm = pipeRe * rotIm + pipeIm * rotRe;
      pipeRe = re;
    }
    const double dRe = coneRe - pipeRe, dIm = coneIm - pipeIm;
    power[k] = (dRe * dRe + dIm * dIm) * invRx;
  }
}

// The per-point loops are also built for AVX2 (without FMA, so every operation rounds as in the
// plain build: the same bits), chosen when the program loads.
#define DUCTON_POINT_LOOP __attribute__((target_clones("avx2", "default")))

DUCTON_POINT_LOOP void FillPowers(const SimSettings& s, const SweepResults& r, int last,
                                  PointArray& power) {
  if (s.PathDiff != 0.0) {
    FillPowersOf<true>(r, last, power);
  } else {
    FillPowersOf<false>(r, last, power);
  }
}

double TopDb(const Design& d, const SimSettings& s) { return ResponseReference(d, s).RefDb + 10.0; }

// std::frexp without the library call for the normal numbers that levels are; the rest take it.
double SplitExponent(double v, int& exponent) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return std::frexp(v, &exponent);
  exponent = biased - 1022;
  bits = (bits & ~(0x7ffULL << 52)) | (1022ULL << 52);
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The sum of ln v over a run of points with one logarithm: mantissas multiply, exponents add.
double SumOfLogs(const PointArray& v, int first, int last) {
  double mantissa = 1.0;
  long exponent = 0;
  for (int k = first; k <= last; ++k) {
    mantissa *= v[k];
    if ((k - first) % 4 != 3 && k != last) continue;  // four levels cannot leave the range
    int e = 0;
    mantissa = SplitExponent(mantissa, e);
    exponent += e;
  }
  return std::log(mantissa) + static_cast<double>(exponent) * 0.69314718055994530942;
}

struct BandPoints {
  int first = 0, last = -1;  // k0 .. top of the band; empty when last < first
};

// The frequencies rise: the points at or below `limit` are 1..k.
int LastPointAtOrBelow(const PointArray& hz, double limit) {
  return static_cast<int>(std::upper_bound(hz.begin() + 1, hz.end(), limit) - (hz.begin() + 1));
}

// `topK` is the last point at or below the band's top.
BandPoints FindBand(const PointArray& hz, double lo, int topK) {
  const auto from =
      std::partition_point(hz.begin() + 1, hz.end(), [&](double h) { return h < lo; });
  BandPoints b;
  b.first = static_cast<int>(from - hz.begin());
  if (topK >= b.first) b.last = topK;
  return b;
}

// The corner `drop` dB below Lref; `lower` and `fraction` say where it lies, for values
// interpolated the same way.
struct Corner {
  CornerFrequency at{kNaN, false};
  int lower = 0;
  double fraction = 0.0;
};

// `target` is in dB below Top, `power` holds v: L(k) < target exactly when 4.343 ln v(k) < target.
// The search goes down from `from` (below k0), over points no higher corner found below.
Corner FindCorner(const PointArray& hz, const PointArray& power, int k0, int from, double target) {
  Corner c;
  const double below = std::exp(target / 4.343);
  auto level = [&](int k) { return 4.343 * std::log(power[k]); };
  // The margin keeps a point within rounding of the target for the exact comparison.
  const double cut = below * (1.0 + 1e-9);
  if (power[k0] < cut && level(k0) < target) return c;
  for (int k = from; k >= 1; --k) {
    if (!(power[k] < cut)) continue;
    const double lo = level(k);
    if (!(lo < target)) continue;
    const double hi = level(k + 1);
    c.lower = k;
    c.fraction = (target - lo) / (hi - lo);
    const double lnF = std::log(hz[k]) + c.fraction * std::log(hz[k + 1] / hz[k]);
    c.at = {std::exp(lnF), true};
    return c;
  }
  c.lower = 1;
  c.at = {hz[1], false};
  return c;
}

// Where a lower target's search starts after this corner's: its lower point, when it found one.
int StartBelow(const Corner& c, int k0) { return c.at.in_range ? c.lower : k0 - 1; }

double Interpolate(const PointArray& values, const Corner& c) {
  if (std::isnan(c.at.hz)) return kNaN;
  if (!c.at.in_range) return values[1];
  return values[c.lower] + c.fraction * (values[c.lower + 1] - values[c.lower]);
}

// Max SPL over the level: the drive factor (amplitude) the nearer limit allows above 1 W.
struct DriveHeadroom {
  double excursion_factor, power_factor;  // NaN when the driver value is not positive
};

// Several drivers take N times one's input; each cone still stops at its own peak excursion.
DriveHeadroom Headroom(const Design& d) {
  const std::array<double, kSlots> driver = EquivalentDriver(d);
  const double power = driver[MaxInputSlot], peak = driver[ExcursionSlot];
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

// The exit node's voltage is the mouth's velocity referred to the throat, RMS: the volume
// velocity is that times the throat area, and over the mouth's area (the exit's, or the end
// port's) it is the air's velocity there. The figures' loop takes these squared, so it takes
// no root.
namespace {

double ExitVelocityScale(const SweepResults& results) {
  const double at = results.model.ThroatArea, ae = results.model.MouthArea;
  return 2.0 * at * at / (ae * ae);
}

double ExitVoltageNorm(const SweepResults& results, int k) {
  return Norm(ComplexMul(results.ExitCurrent[k], results.model.ExitLoad[k]));
}

}  // namespace

double ExitVelocityAt1W(const SweepResults& results, int k) {
  return std::sqrt(ExitVelocityScale(results) * ExitVoltageNorm(results, k));
}

double PeakTop(const ReferenceBand& band) {
  return std::max(band.hi, band.peak_top > 0.0 ? band.peak_top : kDefaultPeakTop);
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

namespace {

double Lower(double a, double b) { return b < a ? b : a; }
double Higher(double a, double b) { return b > a ? b : a; }

// Lref and Dip from the band's points.
void BandFigures(const PointArray& power, double top, BandPoints b, DesignFigures& f) {
  if (b.last < b.first) return;
  f.lref_db = top + 4.343 * SumOfLogs(power, b.first, b.last) / (b.last - b.first + 1);
  double lowest = power[b.first];
  for (int k = b.first; k <= b.last; ++k) lowest = Lower(lowest, power[k]);
  f.dip_db = f.lref_db - (top + 4.343 * std::log(lowest));
}

// Peak from F3's points up to the peak's top, point `last`.
void PeakFigure(const PointArray& power, double top, int fromF3, int last, DesignFigures& f) {
  if (fromF3 > last) return;
  double highest = power[fromF3];
  for (int k = fromF3; k <= last; ++k) highest = Higher(highest, power[k]);
  f.peak_db = top + 4.343 * std::log(highest) - f.lref_db;
}

// The exit velocity column is left to ExitVelocities, which the figure shares.
void FillLimits(const GridPoints& grid, const PointArray& power, double top, const SweepResults& r,
                DriveHeadroom room, bool hasMax, PointLimits& limits) {
  const double powerDb = AmplitudeDb(room.power_factor);
  for (int k = 1; k <= kFigurePoints; ++k) {
    const double w = grid.omega[k];
    const double level = top + 4.343 * std::log(power[k]);
    const double x = 1414.214 * ComplexAbs(r.ThroatVoltage[k]) * r.model.AreaRatio / w;
    const double byExcursion = room.excursion_factor / x;
    const bool excursionLimits = !(byExcursion > room.power_factor);
    const double drive = excursionLimits ? byExcursion : room.power_factor;
    limits.hz[k] = grid.hz[k];
    limits.level_db[k] = level;
    limits.excursion_mm[k] = x;
    limits.excursion_limited_db[k] = level + AmplitudeDb(byExcursion);
    limits.power_limited_db[k] = level + powerDb;
    limits.max_spl_db[k] = hasMax ? level + AmplitudeDb(drive) : kNaN;
    limits.exit_velocity_ms[k] = kNaN;
    limits.limit[k] = !hasMax           ? SplLimit::None
                      : excursionLimits ? SplLimit::Excursion
                                        : SplLimit::Power;
  }
}

// The Max SPL drive's square over 1 W at points 1..last: min(xmax^2 / x^2, P), without a root.
DUCTON_POINT_LOOP void DriveSquared(const PointArray& omega, const SweepResults& r,
                                    DriveHeadroom room, int last, PointArray& drive2) {
  const double xScale = 1414.214 * r.model.AreaRatio;
  const double xmax2 = room.excursion_factor * room.excursion_factor;
  const double power2 = room.power_factor * room.power_factor;
  for (int k = 1; k <= last; ++k) {
    const double w = omega[k], re = r.ThroatVoltage[k].re, im = r.ThroatVoltage[k].im;
    drive2[k] = Lower(xmax2 * (w * w) / (xScale * xScale * (re * re + im * im)), power2);
  }
}

// A loop of its own, so that it vectorises.
DUCTON_POINT_LOOP void ExitVelocitiesSquared(const SweepResults& r, const PointArray& drive2,
                                             int last, PointArray& v2) {
  const double scale = ExitVelocityScale(r);
  for (int k = 1; k <= last; ++k) v2[k] = scale * ExitVoltageNorm(r, k) * drive2[k];
}

// The exit velocity at the Max SPL drive: the fastest up to the band's top for the figure, and
// with `limits` every point's.
void ExitVelocities(const PointArray& hz, const SweepResults& r, const PointArray& drive2, int topK,
                    PointLimits* limits, DesignFigures& f) {
  const int last = limits ? kFigurePoints : topK;
  PointArray v2;
  ExitVelocitiesSquared(r, drive2, last, v2);
  if (limits) {
    for (int k = 1; k <= last; ++k) limits->exit_velocity_ms[k] = std::sqrt(v2[k]);
  }
  double fastest2 = -1.0;
  for (int k = 1; k <= topK; ++k) {
    if (v2[k] > fastest2) {
      fastest2 = v2[k];
      f.exit_velocity_max_hz = hz[k];
    }
  }
  if (fastest2 >= 0.0) f.exit_velocity_max_ms = std::sqrt(fastest2);
}

// Max SPL at F3 and the lowest from F3 up to the band's top, which is never above it.
void MaxSplFigures(const PointArray& power, const PointArray& drive2, double top, int topK,
                   const Corner& c3, int fromF3, DesignFigures& f) {
  auto maxSplDb = [&](int k) {
    return top + 4.343 * std::log(power[k]) + 10.0 / kLn10 * std::log(drive2[k]);
  };
  // Below the range F3 stands at f(1), so point 1 alone is enough.
  const int needTo = c3.at.in_range ? c3.lower + 1 : 1;
  if (!std::isnan(c3.at.hz) && needTo <= topK) {
    PointArray maxSpl;
    maxSpl[c3.lower] = maxSplDb(c3.lower);
    if (c3.at.in_range) maxSpl[c3.lower + 1] = maxSplDb(c3.lower + 1);
    maxSpl[1] = maxSplDb(1);
    f.max_spl_at_f3_db = Interpolate(maxSpl, c3);
  }
  if (fromF3 > topK) return;
  // The lowest is searched on v drive^2, which orders the points as Max SPL does but for the
  // level's 4.343 (against 10 / ln 10); the few points near the lowest are taken exactly.
  double lowestKey = std::numeric_limits<double>::infinity();
  for (int k = fromF3; k <= topK; ++k) lowestKey = Lower(lowestKey, power[k] * drive2[k]);
  double lowest = std::numeric_limits<double>::infinity();
  for (int k = fromF3; k <= topK; ++k) {
    if (power[k] * drive2[k] <= lowestKey * 1.01) lowest = Lower(lowest, maxSplDb(k));
  }
  f.max_spl_min_db = Lower(lowest, f.max_spl_at_f3_db);
}

}  // namespace

const char* NoMaxSplReason(const Design& d) {
  const bool power = d.DriverData[MaxInputSlot] > 0.0,
             excursion = d.DriverData[ExcursionSlot] > 0.0;
  if (power && excursion) return "";
  if (!power && !excursion) return "the driver's max input and peak excursion are not positive";
  return power ? "the driver's peak excursion is not positive"
               : "the driver's max input is not positive";
}

DesignFigures ComputeDesignFigures(const Design& design, const SimSettings& settings,
                                   const SweepResults& results, ReferenceBand band,
                                   PointLimits* limits) {
  DesignFigures f{
      {kNaN, false}, {kNaN, false}, {kNaN, false}, kNaN, kNaN, kNaN, design.PipeData[VolumeSlot],
      kNaN,          kNaN,          kNaN,          kNaN, false};
  GridPoints scratch;
  const GridPoints& grid = Points(settings.HzStart, scratch);
  const PointArray& hz = grid.hz;
  // The figures read the points up to the band's top, Peak up to its own top; the limits all.
  const int topK = LastPointAtOrBelow(hz, band.hi);
  const int peakK = LastPointAtOrBelow(hz, PeakTop(band));
  PointArray power;
  FillPowers(settings, results, limits ? kFigurePoints : std::max(topK, peakK), power);
  const double top = TopDb(design, settings);
  const DriveHeadroom room = Headroom(design);
  f.has_max_spl = !std::isnan(room.excursion_factor) && !std::isnan(room.power_factor);
  if (limits) FillLimits(grid, power, top, results, room, f.has_max_spl, *limits);

  const BandPoints b = FindBand(hz, band.lo, topK);
  Corner c3;
  int fromF3 = kFigurePoints + 1;  // the first point at or above F3
  BandFigures(power, top, b, f);
  if (!std::isnan(f.lref_db)) {
    // A point below a lower target is below a higher one: each search starts where the one
    // before found its corner.
    c3 = FindCorner(hz, power, b.first, b.first - 1, f.lref_db - 3.0 - top);
    const Corner c6 =
        FindCorner(hz, power, b.first, StartBelow(c3, b.first), f.lref_db - 6.0 - top);
    const Corner c10 =
        FindCorner(hz, power, b.first, StartBelow(c6, b.first), f.lref_db - 10.0 - top);
    f.f3 = c3.at;
    f.f6 = c6.at;
    f.f10 = c10.at;
    if (!std::isnan(f.f3.hz)) {
      fromF3 = f.f3.in_range ? c3.lower + 1 : 1;
      PeakFigure(power, top, fromF3, peakK, f);
    }
  }

  if (!f.has_max_spl) return f;
  PointArray drive2;
  DriveSquared(grid.omega, results, room, limits ? kFigurePoints : topK, drive2);
  ExitVelocities(hz, results, drive2, topK, limits, f);
  MaxSplFigures(power, drive2, top, topK, c3, fromF3, f);
  return f;
}

}  // namespace ducton
