#include "measure/impedance_fit.h"

#include <algorithm>
#include <cmath>
#include <nlopt.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/frequency_grid.h"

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

// Read off the curve: R(e) from the lowest magnitude at low frequency, f(s) at the peak, Q(ms)
// from the peak's width where |Z| is the geometric mean of the peak and R(e), L(e) from the
// rise at the top.
std::optional<Values> StartValues(const Problem& p) {
  const std::vector<Sample>& s = p.samples;
  const std::optional<Peak> peak = ResonancePeak(s);
  if (!peak) return std::nullopt;
  double re = std::abs(s[0].z);
  for (std::size_t i = 1; i <= peak->at; ++i) re = std::min(re, std::abs(s[i].z));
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

double Objective(const std::vector<double>& x, std::vector<double>&, void* data) {
  return Cost(*static_cast<const Problem*>(data), FromLogs(x));
}

// BOBYQA within wide bounds around the start, run twice: a restart from its own result
// rebuilds its model of the cost and settles what the first run left.
Values Minimise(Problem& p, const Values& start) {
  const double lowest = p.samples.front().hz, highest = p.samples.back().hz;
  const Values lo{start.re / 4.0, start.res / 10.0, lowest, 0.05, kLeastLe};
  const Values hi{start.re * 4.0, start.res * 10.0, highest, 200.0, kMostLe};
  nlopt::opt opt(nlopt::LN_BOBYQA, kValues);
  opt.set_lower_bounds(Logs(lo));
  opt.set_upper_bounds(Logs(hi));
  opt.set_min_objective(Objective, &p);
  opt.set_xtol_rel(1e-10);
  opt.set_maxeval(4000);
  std::vector<double> x = Logs(start);
  for (int run = 0; run < 2; ++run) {
    opt.set_initial_step(std::vector<double>(kValues, run == 0 ? 0.1 : 0.01));
    double cost = 0.0;
    try {
      opt.optimize(x, cost);
    } catch (const std::runtime_error&) {
      // roundoff_limited, or a failure: x holds the best point found, which is checked below
    }
  }
  return FromLogs(x);
}

}  // namespace

ImpedanceFit FitImpedance(const Measurement& m, FitRange range) {
  ImpedanceFit fit;
  Problem p = InRange(m, range);
  fit.points = static_cast<int>(p.samples.size());
  if (fit.points < kMinFitPoints) {
    fit.message = "the fit range holds " + std::to_string(fit.points) + " points; at least " +
                  std::to_string(kMinFitPoints) + " are needed";
    return fit;
  }
  const std::optional<Values> start = StartValues(p);
  if (!start) {
    fit.message = "no impedance peak inside the fit range";
    return fit;
  }
  const Values v = Minimise(p, *start);
  if (!std::isfinite(Cost(p, v))) {
    fit.message = "the fit found no finite values";
    return fit;
  }
  fit.re = v.re;
  fit.res = v.res;
  fit.fs = v.fs;
  fit.qms = v.qms;
  fit.le = v.le;
  fit.qes = v.qms * v.re / v.res;
  fit.qts = fit.qms * fit.qes / (fit.qms + fit.qes);
  fit.rmsError = RmsError(p, v);
  fit.ok = true;
  return fit;
}

std::complex<double> FittedImpedance(const ImpedanceFit& fit, double hz) {
  return Model({fit.re, fit.res, fit.fs, fit.qms, fit.le}, hz);
}

}  // namespace ducton
