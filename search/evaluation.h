#pragma once
// One candidate design judged against the search's goal: its figures, how far it breaks the
// constraints, and the score the optimizer minimises.

#include <limits>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "search/search_defaults.h"

namespace ducton {

enum class Objective { LowestF3, Flattest };

struct SearchGoal {
  Objective objective = Objective::LowestF3;
  double maxVolume = std::numeric_limits<double>::infinity();  // litres
  double maxPeak = kDefaultMaxPeakDb;
  double maxDip = kDefaultMaxDipDb;
  double maxExitVelocity = kDefaultMaxExitVelocity;  // m/s at the Max SPL drive; 0: none
  ReferenceBand band;                                // its peak top is the Peak limit's
  double targetF3 = 0.0;                             // Hz: where "flattest" starts measuring
};

struct Evaluation {
  bool solved = false;  // the sweep could solve the design
  DesignFigures figures{};
  double flatness = std::numeric_limits<double>::quiet_NaN();  // RMS dB, for Flattest
  double violation = 0.0;  // 0 when every constraint holds; grows with the breach
  double score = 0.0;      // the objective when feasible; above every feasible score otherwise
  bool Feasible() const { return solved && violation == 0.0; }
};

// The exit velocity limit needs Max SPL: without it (the driver's limits not positive) it does
// not apply.
bool ExitVelocityLimitApplies(const SearchGoal& goal, const Design& design);

// RMS of L(k) - Lref over the points with fromHz <= f(k) <= toHz; NaN with no such point.
double FlatnessRms(const Design& design, const SimSettings& settings, const SweepResults& results,
                   double fromHz, double toHz, double lref);

// Sweeps `design` into `results` (the caller's scratch) and judges it.
Evaluation Evaluate(Design& design, const SimSettings& settings, const SearchGoal& goal,
                    SweepResults& results);

// True when `a` is the better of two: feasible over infeasible, then the lower score.
bool Better(const Evaluation& a, const Evaluation& b);

}  // namespace ducton
