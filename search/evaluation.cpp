/*
 * Turns a candidate design into one number to minimise. Evaluate sweeps it, derives its figures,
 * adds up the constraint breaches and builds the score in tiers: the bare objective when nothing
 * is broken, an offset above that when something is, and a far larger constant when the sweep
 * fails. Better then ranks two such results.
 */
#include "search/evaluation.h"

#include <cmath>

namespace ducton {
namespace {

// Constraint breaches in comparable units: dB as they stand, volume and exit velocity in tenths
// of their limits.
double Violation(const DesignFigures& f, const SearchGoal& goal) {
  // With a 50 litre limit, 55 litres adds 10 * 5 / 50 = 1, as much as 1 dB of excess peak. An
  // infinite limit never passes the comparison, so it is never divided by.
  double v = 0.0;
  if (f.volume_l > goal.maxVolume) v += 10.0 * (f.volume_l - goal.maxVolume) / goal.maxVolume;
  const double fastest = f.exit_velocity_max_ms, limit = goal.maxExitVelocity;
  if (limit > 0.0 && f.has_max_spl && fastest > limit) v += 10.0 * (fastest - limit) / limit;
  if (f.peak_db > goal.maxPeak) v += f.peak_db - goal.maxPeak;
  if (f.dip_db > goal.maxDip) v += f.dip_db - goal.maxDip;
  // A missing or out-of-range F3 costs a flat 10, however far out it lies.
  if (!f.f3.in_range || std::isnan(f.f3.hz)) v += 10.0;
  return v;
}

constexpr double kInfeasible = 1e4;  // above any F3 in Hz or RMS in dB
constexpr double kUnsolved = 1e9;

}  // namespace

bool ExitVelocityLimitApplies(const SearchGoal& goal, const Design& design) {
  return goal.maxExitVelocity > 0.0 && *NoMaxSplReason(design) == '\0';
}

double FlatnessRms(const Design& design, const SimSettings& settings, const SweepResults& results,
                   double fromHz, double toHz, double lref) {
  // Each sweep point in the range weighs the same. Deviations of 3 and -4 dB give sqrt(25 / 2),
  // about 3.54.
  double sum = 0.0;
  int count = 0;
  for (int k = 1; k <= kFigurePoints; ++k) {
    const double hz = SweepHz(settings.HzStart, k);
    if (hz < fromHz || hz > toHz) continue;
    const double d = ResponseLevelDb(design, settings, results, k) - lref;
    sum += d * d;
    ++count;
  }
  return count ? std::sqrt(sum / count) : std::numeric_limits<double>::quiet_NaN();
}

Evaluation Evaluate(Design& design, const SimSettings& settings, const SearchGoal& goal,
                    SweepResults& results) {
  Evaluation e;
  e.solved = Recompute(design, settings, results).ok;
  if (!e.solved) {
    e.violation = kUnsolved;
    e.score = kUnsolved;
    return e;
  }
  e.figures = ComputeDesignFigures(design, settings, results, goal.band);
  e.violation = Violation(e.figures, goal);
  double objective = e.figures.f3.hz;
  if (goal.objective == Objective::Flattest) {
    e.flatness =
        FlatnessRms(design, settings, results, goal.targetF3, goal.band.hi, e.figures.lref_db);
    objective = e.flatness;
  }
  // NaN compares false with everything and would upset the ranking in Better.
  if (std::isnan(objective)) objective = kInfeasible;
  // A violation of 1 with an F3 of 40 Hz scores 10000 + 100 + 40 = 10140.
  e.score = e.violation == 0.0 ? objective : kInfeasible + 100.0 * e.violation + objective;
  return e;
}

// Two infeasible designs compare by violation before score, which draws the search towards the
// constraints. Equal ones give false both ways, so a caller replacing its best only on true keeps
// the earlier one.
bool Better(const Evaluation& a, const Evaluation& b) {
  if (a.Feasible() != b.Feasible()) return a.Feasible();
  if (a.Feasible()) return a.score < b.score;
  if (a.violation != b.violation) return a.violation < b.violation;
  return a.score < b.score;
}

}  // namespace ducton
