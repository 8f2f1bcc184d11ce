#pragma once
// The search's test problems: the README's, the tests' drivers in wide ranges, an empty line
// whose best blows its exit far past the exit velocity limit without it, a 6-variable 7"
// woofer line, and searches begun from awkward designs: odd values not varied with a damping
// that grows along the line, a design in the poorer of two basins, a design on every lower
// bound. Each with the best F3 known for it under the default limits, on the display's steps:
// the best of several seeds with 16 starts of 100 000 designs each, which no dense grid of the
// same ranges beat.

#include <string>
#include <vector>

#include "engine/design.h"
#include "search/optimizer.h"

namespace ducton {

struct TestDriver {
  const char* name;
  double diameterMm, massG, fsHz, blSquaredPerR, qms;
  double maxInputW = 70, excursionMm = 4, inductanceMhPerOhm = 0.25;  // the start-up driver's
};

// (BL)^2 / R = 2 pi fs Mms / Qes.
constexpr double BlSquared(double fs, double massG, double qes) {
  return 2 * 3.14159265358979 * fs * massG * 0.001 / qes;
}

const TestDriver kSmallFullRange{"small full-range", 70, 2.5, 90, BlSquared(90, 2.5, 0.6), 4};
const TestDriver kWoofer10{"10 inch woofer", 133, 16, 45, 8.76, 3.5};
const TestDriver kWoofer15{"15 inch woofer, high Qts", 330, 120, 25, BlSquared(25, 120, 0.9), 6};
// A plausible 7" woofer: Sd 133 sq cm, Mms 22 g, fs 38 Hz, Qes 0.38, Qms 3.5 (Qts 0.34,
// Vas 19.5 l), Le/Re 0.1 mH per ohm, 80 W, Xmax 7 mm.
const TestDriver kWoofer7{"7 inch woofer", 130, 22, 38, BlSquared(38, 22, 0.38), 3.5, 80, 7, 0.1};

inline Design WithDriver(const TestDriver& d) {
  Design design = StartupDesign();
  design.DriverData[DiameterSlot] = d.diameterMm;
  design.DriverData[MassSlot] = d.massG;
  design.DriverData[ResonanceSlot] = d.fsHz;
  design.DriverData[BlSquaredSlot] = d.blSquaredPerR;
  design.DriverData[QmsSlot] = d.qms;
  design.DriverData[MaxInputSlot] = d.maxInputW;
  design.DriverData[ExcursionSlot] = d.excursionMm;
  design.DriverData[InductanceSlot] = d.inductanceMhPerOhm;
  return design;
}

struct SearchProblem {
  const char* name;
  Design start;
  const char* vary;
  double maxVolume, maxPeak;
  double bestF3;  // Hz
};

const char kWideRanges[] = "length=0.8:3.5,throat=50:800,exit=30:800,density=4:16,taper=0:2";

// The line without stuffing: nothing damps the exit's air.
inline Design Emptied(Design d) {
  d.StuffingKind = Empty;
  ApplyStuffingPreset(d, Empty);
  return d;
}

inline Design WithValues(Design d, std::vector<VariableSetting> values) {
  SimSettings unused;
  SetVariables(d, unused, values.data(), values.size());
  return d;
}

// Values no search would pick, and a damping that grows along the line. Neither the chamber nor
// the stub varies, and the damping stays with the linear taper only, so the problem is not the
// start-up design's.
inline Design OddStart() {
  Design d = WithValues(StartupDesign(),
                        {{PipeVariable::Chamber, 1.23456789}, {PipeVariable::Stub, 0.1234567}});
  for (int m = 1; m <= kElements; ++m) d.SectionDamping[m] = 1.0 + 0.01 * (m - 1);
  return d;
}

inline std::vector<SearchProblem> SearchProblems() {
  using V = PipeVariable;
  const char* readme = "length=0.8:3.5,throat=100:800,exit=50:800,density=4:16";
  return {
      {"README", StartupDesign(), readme, 60, 1, 52.4729},
      {"README with taper", StartupDesign(),
       "length=0.8:3.5,throat=100:800,exit=50:800,density=4:16,taper=0:2", 60, 1, 52.4729},
      {kSmallFullRange.name, WithDriver(kSmallFullRange), kWideRanges, 50, 1, 85.4396},
      {kWoofer10.name, WithDriver(kWoofer10), kWideRanges, 50, 1, 52.7158},
      {kWoofer15.name, WithDriver(kWoofer15), kWideRanges, 50, 1, 48.8502},
      {"empty line, exit velocity limited", Emptied(StartupDesign()),
       "chamber=0:40,length=0.3:3.5,throat=20:800,exit=5:800", 50, 1, 28.2681},
      {"7 inch, 6 variables", WithDriver(kWoofer7),
       "chamber=0:20,length=0.8:3.5,stub=0:0.6,throat=50:600,exit=5:400,density=4:16", 50, 2,
       45.0898},
      {"an odd start", OddStart(),
       "length=0.3:5,throat=20:2000,exit=10:2000,density=4:40,taper=0:2", 50, 1, 51.5563},
      // a line that keeps the limits at 91 Hz, the throat and the density on their upper bounds
      {"small full-range from its poorer basin",
       WithValues(WithDriver(kSmallFullRange),
                  {{V::Length, 0.97}, {V::Throat, 800}, {V::Exit, 130}, {V::Density, 16}}),
       kWideRanges, 50, 1, 85.4396},
      {"7 inch from its lower bounds",
       WithValues(WithDriver(kWoofer7), {{V::Chamber, 0},
                                         {V::Length, 0.8},
                                         {V::Stub, 0},
                                         {V::Throat, 50},
                                         {V::Exit, 5},
                                         {V::Density, 4}}),
       "chamber=0:20,length=0.8:3.5,stub=0:0.6,throat=50:600,exit=5:400,density=4:16", 50, 2,
       45.0898},
  };
}

inline SearchSettings SettingsFor(const SearchProblem& p, long budget) {
  SearchSettings s;
  ParseRanges(p.vary, s.vary);
  s.goal.maxVolume = p.maxVolume;
  s.goal.maxPeak = p.maxPeak;
  s.budget = budget;
  return s;
}

}  // namespace ducton
