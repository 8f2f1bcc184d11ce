#include "measure/impedance_fit.h"

#include <algorithm>
#include <cmath>
#include <nlopt.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/frequency_grid.h"
#include "entry/numbers.h"

namespace ducton {
namespace {

using Cx = std::complex<double>;

constexpr int kValues = 5;                        // ln Re, ln Res, ln fs, ln Qms, ln Le
constexpr double kLeastLe = 1e-9, kMostLe = 1.0;  // henries

struct Sample {
  double hz;
  Cx z;
};

struct Problem {
  std::vector<Sample> samples;
  bool phase = false;
};

struct Values {
  double re, res, fs, qms, le;
};

Values FromLogs(const std::vector<double>& x) {
  return {std::exp(x[0]), std::exp(x[1]), std::exp(x[2]), std::exp(x[3]), std::exp(x[4])};
}

std::vector<double> Logs(const Values& v) {
  return {std::log(v.re), std::log(v.res), std::log(v.fs), std::log(v.qms), std::log(v.le)};
}

Cx Model(const Values& v, double hz) {
  const Cx motional = v.res / Cx(1.0, v.qms * (hz / v.fs - v.fs / hz));
  return Cx(v.re, 2.0 * kPi * hz * v.le) + motional;
}

double Cost(const Problem& p, const Values& v) {
  double sum = 0.0;
  for (const Sample& s : p.samples) {
    const Cx model = Model(v, s.hz);
    if (p.phase) {
      sum += std::norm(s.z - model) / std::norm(s.z);
    } else {
      const double r = std::log(std::abs(model) / std::abs(s.z));
      sum += r * r;
    }
  }
  return sum;
}

double RmsError(const Problem& p, const Values& v) {
  double sum = 0.0;
  for (const Sample& s : p.samples) {
    const Cx model = Model(v, s.hz);
    const double e = p.phase ? std::abs(s.z - model) : std::abs(model) - std::abs(s.z);
    sum += e * e;
  }
  return std::sqrt(sum / static_cast<double>(p.samples.size()));
}

Problem InRange(const Measurement& m, FitRange range) {
  Problem p;
  p.phase = m.hasPhase;
  for (const MeasuredPoint& q : m.points) {
    if (q.hz < range.lo || q.hz > range.hi) continue;
    p.samples.push_back({q.hz, std::polar(q.magnitude, q.phaseDegrees * kPi / 180.0)});
  }
  return p;
}

// Where |Z| falls through `level` walking from the peak at `from` by `step`, in ln f between the
// two points around it; the range's end when it never does.
double Crossing(const std::vector<Sample>& s, std::size_t from, int step, double level) {
  for (std::size_t i = from;;) {
    const std::size_t next = i + static_cast<std::size_t>(step);
    if (next >= s.size()) return s[i].hz;  // wraps below 0 as well
    const double a = std::abs(s[i].z), b = std::abs(s[next].z);
    if (b <= level) {
      const double t = (a - level) / (a - b);
      return std::exp(std::log(s[i].hz) + t * (std::log(s[next].hz) - std::log(s[i].hz)));
    }
    i = next;
  }
}

// The resonance: the point that stands highest above the lower of the lowest points on its
// two sides, so that neither the coil's rise at the top nor the noise on it counts as a peak.
struct Peak {
  std::size_t at = 0;
  double valley = 0.0;  // the higher of the two sides' lowest magnitudes
};

std::optional<Peak> ResonancePeak(const std::vector<Sample>& s) {
  std::vector<double> below(s.size()), above(s.size());
  for (std::size_t i = 1; i < s.size(); ++i)
    below[i] = i == 1 ? std::abs(s[0].z) : std::min(below[i - 1], std::abs(s[i - 1].z));
  for (std::size_t i = s.size() - 1; i-- > 0;)
    above[i] =
        i + 2 == s.size() ? std::abs(s.back().z) : std::min(above[i + 1], std::abs(s[i + 1].z));
  std::optional<Peak> best;
  double height = 1.05;  // less is no peak
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    const double valley = std::max(below[i], above[i]);
    if (std::abs(s[i].z) / valley > height) {
      height = std::abs(s[i].z) / valley;
      best = Peak{i, valley};
    }
  }
  return best;
}

double LeastMagnitude(const std::vector<Sample>& s) {
  double least = std::abs(s[0].z);
  for (const Sample& q : s) least = std::min(least, std::abs(q.z));
  return least;
}

// Read off the curve: R(e) from the lowest magnitude, on either side of the peak (a range that
// starts on the resonance's slope has it above), f(s) at the peak, Q(ms) from the peak's width
// where |Z| is the geometric mean of the peak and R(e), L(e) from the rise at the top.
std::optional<Values> StartValues(const Problem& p) {
  const std::vector<Sample>& s = p.samples;
  const std::optional<Peak> peak = ResonancePeak(s);
  if (!peak) return std::nullopt;
  const double re = LeastMagnitude(s);
  const double top = std::abs(s[peak->at].z);
  const double level = std::sqrt(top * re);
  const double f1 = Crossing(s, peak->at, -1, level), f2 = Crossing(s, peak->at, 1, level);
  Values v;
  v.re = re;
  v.res = top - re;
  v.fs = s[peak->at].hz;
  v.qms = std::clamp(v.fs * std::sqrt(top / re) / (f2 - f1), 0.3, 50.0);
  const double w = 2.0 * kPi * s.back().hz, high = std::abs(s.back().z);
  v.le = std::clamp(std::sqrt(std::max(high * high - re * re, 1e-4 * re * re)) / w, 1e-6, 0.1);
  return v;
}

struct Bounds {
  Values lo, hi;
};

// Wide around the start, but R(e) no higher than the least |Z| measured (the model's real
// part, and so its magnitude, never falls below R(e)), with a margin for the noise on it.
Bounds FitBounds(const Problem& p, const Values& start) {
  const double lowest = p.samples.front().hz, highest = p.samples.back().hz;
  const double least = LeastMagnitude(p.samples);
  return {{least / 100.0, start.res / 10.0, lowest, 0.05, kLeastLe},
          {least * 1.1, start.res * 10.0, highest, 200.0, kMostLe}};
}

double Objective(const std::vector<double>& x, std::vector<double>&, void* data) {
  return Cost(*static_cast<const Problem*>(data), FromLogs(x));
}

// Each first step within its bounds: BOBYQA refuses a step beyond half their distance.
std::vector<double> Steps(const Bounds& b, double step) {
  const std::vector<double> lo = Logs(b.lo), hi = Logs(b.hi);
  std::vector<double> steps(kValues);
  for (int i = 0; i < kValues; ++i) steps[i] = std::min(step, (hi[i] - lo[i]) / 4.0);
  return steps;
}

struct Minimum {
  std::vector<double> x;  // the logs
  std::string failure;    // why the search stopped without an answer
};

// BOBYQA within the bounds, run twice: a restart from its own result rebuilds its model of
// the cost and settles what the first run left.
Minimum Minimise(Problem& p, const Values& start, const Bounds& bounds) {
  nlopt::opt opt(nlopt::LN_BOBYQA, kValues);
  opt.set_lower_bounds(Logs(bounds.lo));
  opt.set_upper_bounds(Logs(bounds.hi));
  opt.set_min_objective(Objective, &p);
  opt.set_xtol_rel(1e-10);
  opt.set_maxeval(4000);
  Minimum m{Logs(start), {}};
  for (double step : {0.1, 0.01}) {
    opt.set_initial_step(Steps(bounds, step));
    double cost = 0.0;
    try {
      opt.optimize(m.x, cost);
    } catch (const nlopt::roundoff_limited&) {
      // x holds the best point found, which is checked afterwards
    } catch (const std::exception& e) {
      m.failure = std::string("the least-squares search failed: ") + e.what();
      return m;
    }
  }
  return m;
}

struct ValueText {
  const char* name;
  const char* unit;
  double scale;
  int decimals;
};
const ValueText kValueTexts[kValues] = {{"R(e)", " ohms", 1.0, 2},
                                        {"R(es)", " ohms", 1.0, 2},
                                        {"f(s)", " Hz", 1.0, 2},
                                        {"Q(ms)", "", 1.0, 3},
                                        {"L(e)", " mH", 1e3, 6}};

// A value the bounds stopped is no answer of the measurement's own.
std::vector<std::string> BoundWarnings(const std::vector<double>& x, const Bounds& b) {
  constexpr double kNear = 1e-6;  // in ln of the value
  const std::vector<double> lo = Logs(b.lo), hi = Logs(b.hi);
  std::vector<std::string> warnings;
  for (int i = 0; i < kValues; ++i) {
    const bool least = x[i] - lo[i] < kNear;
    if (!least && hi[i] - x[i] >= kNear) continue;
    const ValueText& t = kValueTexts[i];
    warnings.push_back(std::string(t.name) + " came out at " +
                       ShowNumber(std::exp(x[i]) * t.scale, 1.0, t.decimals, 0) + t.unit +
                       (least ? ", the least" : ", the most") +
                       " the fit allows: widen the fit range or check the file");
  }
  return warnings;
}

std::optional<std::string> ErrorWarning(const Problem& p, double rmsError) {
  double sum = 0.0;
  for (const Sample& s : p.samples) sum += std::norm(s.z);
  const double share = rmsError / std::sqrt(sum / static_cast<double>(p.samples.size()));
  if (!(share > kMostRmsErrorShare)) return std::nullopt;
  return "the RMS error is " + ShowNumber(100.0 * share, 1.0, 0, 0) +
         " % of the measured impedance: the model does not describe this measurement";
}

std::string TooFew(int points) {
  return "the fit range holds " + std::to_string(points) + (points == 1 ? " point" : " points") +
         "; at least " + std::to_string(kMinFitPoints) + " are needed";
}

// Why the points cannot be fitted; empty when they can.
std::string Unfittable(const Problem& p) {
  const int points = static_cast<int>(p.samples.size());
  if (points < kMinFitPoints) return TooFew(points);
  const double lowest = p.samples.front().hz, highest = p.samples.back().hz;
  if (highest < kMinFitSpan * lowest) {
    return "the fit range's points span " + ShowNumber(lowest, 1.0, 1, 0) + " to " +
           ShowNumber(highest, 1.0, 1, 0) + " Hz; the fit needs an octave at least";
  }
  return {};
}

}  // namespace

ImpedanceFit FitImpedance(const Measurement& m, FitRange range) {
  ImpedanceFit fit;
  Problem p = InRange(m, range);
  fit.points = static_cast<int>(p.samples.size());
  fit.message = Unfittable(p);
  if (!fit.message.empty()) return fit;
  const std::optional<Values> start = StartValues(p);
  if (!start) {
    fit.message = "no impedance peak inside the fit range";
    return fit;
  }
  const Bounds bounds = FitBounds(p, *start);
  const Minimum found = Minimise(p, *start, bounds);
  const Values v = FromLogs(found.x);
  fit.message = found.failure;
  if (fit.message.empty() && !std::isfinite(Cost(p, v)))
    fit.message = "the fit found no finite values";
  if (!fit.message.empty()) return fit;
  fit.re = v.re;
  fit.res = v.res;
  fit.fs = v.fs;
  fit.qms = v.qms;
  fit.le = v.le;
  fit.qes = v.qms * v.re / v.res;
  fit.qts = fit.qms * fit.qes / (fit.qms + fit.qes);
  fit.rmsError = RmsError(p, v);
  fit.warnings = BoundWarnings(found.x, bounds);
  if (std::optional<std::string> w = ErrorWarning(p, fit.rmsError)) fit.warnings.push_back(*w);
  fit.ok = true;
  return fit;
}

std::complex<double> FittedImpedance(const ImpedanceFit& fit, double hz) {
  return Model({fit.re, fit.res, fit.fs, fit.qms, fit.le}, hz);
}

}  // namespace ducton
