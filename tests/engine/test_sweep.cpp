/*
 * Checks the whole sweep from design to results, mainly by solving a design twice and comparing: a
 * build of the fast sweep against the slow reference, AVX-512 against AVX2, or a carried results
 * object against a fresh one. Designs come from a named table, from random draws within plausible
 * sizes and from extreme draws that are meant to fail in part. The other tests hold the rules for
 * failures: a refused design names the faulty value, keeps the earlier arrays bit for bit and
 * clears the solved flag, while repairs to the design stay. Because a sweep may write to its
 * design, comparisons work on copies taken beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/graph_values.h"
#include "engine/sweep.h"
#include "engine/sweep_steps.h"
#include "tests/engine/swept_values.h"

namespace ducton {
namespace {

Design SpecialWithStubAndChamber() {
  Design d = StartupDesign();
  // With another taper the sweep would recompute the areas and overwrite the ones set below.
  d.TaperKind = Special;
  d.PipeData[0] = 4.0;
  d.PipeData[2] = 0.4;
  for (int m = 2; m <= kElements; ++m) {
    // Areas narrow from 1 to about 0.5 near section 17 and widen again to 0.98 at the end. Section
    // 1 keeps its start values, as the areas are relative to it.
    d.SectionAreas[m] = 1.0 - 0.5 * std::sin(0.1 * (m - 1));
    d.SectionDamping[m] = m < 10 ? 2.0 : (m < 20 ? 1.0 : 0.0);
  }
  return d;
}

struct SweepCase {
  const char* name;
  // Applied to a start-up design and default settings, so a case states just what differs from
  // them.
  std::function<void(Design&, SimSettings&)> change;
};

const std::vector<SweepCase> kSweepCases = {
    {"startup", [](Design&, SimSettings&) {}},
    {"special stub chamber path",
     [](Design& d, SimSettings& s) {
       // Replaces the whole design, so it has to come before other changes to it.
       d = SpecialWithStubAndChamber();
       s.PathDiff = 0.3;
     }},
    {"empty undamped",
     [](Design& d, SimSettings&) {
       d.StuffingKind = Empty;
       ApplyStuffingPreset(d, Empty);
       for (int m = 1; m <= kElements; ++m) d.SectionDamping[m] = 0.0;
     }},
    {"conic 10 Hz stub as long as pipe",
     [](Design& d, SimSettings& s) {
       d.TaperKind = Conic;
       // Leaves no line at all, so the sweep runs on the 0.01 m length floor.
       d.PipeData[2] = d.PipeData[1];
       d.PipeData[9] = 2;
       s.HzStart = 10;
       s.PathDiff = -0.5;
     }},
    {"long undamped stub at 100 Hz",
     [](Design& d, SimSettings& s) {
       d.PipeData[1] = 4.0;
       // Leaves 0.1 m of line behind a stub of 3.9 m, where the stub dominates.
       d.PipeData[2] = 3.9;
       d.StuffingKind = Empty;
       ApplyStuffingPreset(d, Empty);
       s.HzStart = 100;
     }},
    {"exponential 100 Hz dense fiberglass",
     [](Design& d, SimSettings& s) {
       d.TaperKind = Exponential;
       d.PipeData[4] = 500;
       // The density has to be set before the preset is applied, since the preset derives the
       // losses and the speed from it.
       d.PipeData[10] = 30;
       d.StuffingKind = Fiberglass;
       ApplyStuffingPreset(d, Fiberglass);
       d.PipeData[2] = 0.16;
       s.HzStart = 100;
     }},
    {"end port, three drivers in series",
     [](Design& d, SimSettings&) {
       d.PipeData[PortAreaSlot] = 40;
       d.PipeData[PortLengthSlot] = 0.12;
       d.DriverData[DriverCountSlot] = 3;
       d.DriverData[WiringSlot] = 1;
     }},
    {"port wider than the exit, stub and chamber at 10 Hz, two drivers",
     [](Design& d, SimSettings& s) {
       d = SpecialWithStubAndChamber();
       // Larger than the line's end, so the port's inner end correction is zero.
       d.PipeData[PortAreaSlot] = 900;
       d.PipeData[PortLengthSlot] = 0.3;
       d.DriverData[DriverCountSlot] = 2;
       s.HzStart = 10;
       s.PathDiff = 0.2;
     }},
    {"undamped line closed but for a port of no length, eight drivers",
     [](Design& d, SimSettings& s) {
       d.StuffingKind = Empty;
       ApplyStuffingPreset(d, Empty);
       for (int m = 1; m <= kElements; ++m) d.SectionDamping[m] = 0.0;
       d.PipeData[PortAreaSlot] = 5;
       // Zero is a valid port length; the end corrections still give the port a mass.
       d.PipeData[PortLengthSlot] = 0;
       d.DriverData[DriverCountSlot] = 8;
       s.HzStart = 100;
     }},
};

// Bitwise equality: "left exactly as before".
template <class T, std::size_t N>
bool Same(const std::array<T, N>& a, const std::array<T, N>& b) {
  // Stricter than == on doubles: 0.0 and -0.0 differ, while two NaNs with the same bits are equal.
  return std::memcmp(a.data(), b.data(), sizeof(T) * N) == 0;
}

double RelativeError(Complex a, Complex b) {
  // The second argument is the reference. If it is zero, the error is absolute instead of a
  // division by zero. A NaN in either argument gives NaN, which fails the EXPECT_LT of the
  // callers.
  const double scale = ComplexAbs(b);
  return ComplexAbs(ComplexSub(a, b)) / (scale > 0 ? scale : 1.0);
}

// Every build of the fast sweep this processor can run, each called by name.
std::vector<SweepBuild> RunnableBuilds() {
  // Best and Plain run on any processor. The other two are added after a processor check, because
  // calling them without the instructions would crash the test program.
  std::vector<SweepBuild> builds = {SweepBuild::Best, SweepBuild::Plain};
  if (CpuHasAvx2Fma()) builds.push_back(SweepBuild::Avx2);
  if (CpuHasAvx512()) builds.push_back(SweepBuild::Avx512);
  return builds;
}

const char* BuildName(SweepBuild b) {
  switch (b) {
    case SweepBuild::Best:
      return "best";
    case SweepBuild::Plain:
      return "plain";
    case SweepBuild::Avx2:
      return "avx2";
    case SweepBuild::Avx512:
      return "avx512";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new build lacks a name.
  return "?";
}

// The frequency tables may differ by rounding, as the fast sweep can compute them in another way,
// so they get a relative 1e-12. Masses, compliances and the single values must be identical.
void ExpectSameTables(const PipeModel& fast, const PipeModel& ref) {
  for (int k = 1; k <= kPoints; ++k) {
    EXPECT_LT(RelativeError(fast.ExitLoad[k], ref.ExitLoad[k]), 1e-12) << k;
    EXPECT_LT(RelativeError(fast.ConeLoad[k], ref.ConeLoad[k]), 1e-12) << k;
    EXPECT_NEAR(fast.DampingTable[k], ref.DampingTable[k], 1e-12 * ref.DampingTable[k]) << k;
  }
  EXPECT_TRUE(Same(fast.ElementMass, ref.ElementMass));
  EXPECT_TRUE(Same(fast.ElementCompliance, ref.ElementCompliance));
  EXPECT_EQ(fast.SourceVoltage, ref.SourceVoltage);
  EXPECT_EQ(fast.AreaRatio, ref.AreaRatio);
  EXPECT_EQ(fast.PortMass, ref.PortMass);
  EXPECT_EQ(fast.MouthArea, ref.MouthArea);
}

TEST(Sweep, FastMatchesReferenceAndObeysTheSource) {
  for (const SweepCase& c : kSweepCases) {
    for (SweepBuild build : RunnableBuilds()) {
      SCOPED_TRACE(std::string(c.name) + " " + BuildName(build));
      Design d = StartupDesign();
      SimSettings s;
      c.change(d, s);
      // Copied before the first sweep, which may repair the design or recompute its areas; the
      // reference must start from the same input.
      Design d2 = d;
      SweepResults fast, ref;
      ASSERT_TRUE(RecomputeWith(build, d, s, fast).ok);
      ASSERT_TRUE(RecomputeReference(d2, s, ref).ok);
      ExpectSameTables(fast.model, ref.model);
      const PipeModel& m = fast.model;
      for (int k = 1; k <= kPoints; ++k) {
        EXPECT_LT(RelativeError(fast.ThroatVoltage[k], ref.ThroatVoltage[k]), 1e-12) << k;
        EXPECT_LT(RelativeError(fast.SourceCurrent[k], ref.SourceCurrent[k]), 1e-12) << k;
        EXPECT_LT(RelativeError(fast.ExitCurrent[k], ref.ExitCurrent[k]), 1e-12) << k;
        EXPECT_LT(RelativeError(fast.ThroatLoadImpedance[k], ref.ThroatLoadImpedance[k]), 1e-12)
            << k;
        // The source sees the coil branch in series with the throat: V2 * q is the source voltage.
        const Complex coil{m.CoilResistance + m.ExtraResistance,
                           m.CoilInductance * SweepOmega(s.HzStart, k)};
        // Ties the solution to the circuit independently of the reference: source current times
        // coil branch plus throat voltage must return the source voltage, so an error shared by
        // both sweeps would show here.
        const Complex source =
            ComplexAdd(ComplexMul(fast.SourceCurrent[k], coil), fast.ThroatVoltage[k]);
        EXPECT_LT(RelativeError(source, Complex{m.SourceVoltage, 0.0}), 1e-12) << k;
      }
      // Exact, unlike the solved values: both sweeps must make the same rotation table, or both
      // leave it untouched.
      EXPECT_TRUE(Same(fast.PathRotation, ref.PathRotation));
    }
  }
}

struct SweptCase {
  std::string name;
  Design design;
  SimSettings settings;
};

// Forty designs of every kind drawn at random within a cabinet's sizes.
std::vector<SweptCase> VariedDesigns() {
  // The seeds are fixed, so a failing case keeps its name and its numbers. Designs share one
  // stream, and an added, removed or reordered draw changes what follows it.
  std::mt19937 gen(20261222), portGen(2026);  // the port's own, so the others stay as they were
  const auto pick = [&gen](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(gen);
  };
  const auto pickPort = [&portGen](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(portGen);
  };
  std::vector<SweptCase> cases;
  // The remainders of n combine features: no chamber in a third of the designs, no stub in half, a
  // port in a third. Chamber, port and start frequency share n % 3, so a port here comes with 20
  // Hz.
  for (int n = 0; n < 40; ++n) {
    Design d = StartupDesign();
    d.DriverData[0] = pick(50, 400);
    d.DriverData[1] = pick(2, 200);
    d.DriverData[2] = pick(15, 120);
    d.DriverData[3] = pick(1, 40);
    d.DriverData[4] = pick(0, 2);
    d.DriverData[5] = pick(1, 1.5);
    d.DriverData[6] = pick(0.5, 20);
    d.PipeData[0] = n % 3 == 0 ? 0.0 : pick(0, 20);
    d.PipeData[1] = pick(0.5, 4);
    // Drawn after the pipe length and bounded by it, so the stub cannot be longer than the pipe.
    d.PipeData[2] = n % 2 == 0 ? 0.0 : pick(0, d.PipeData[1]);
    d.PipeData[3] = pick(50, 1000);
    d.PipeData[4] = pick(20, 1000);
    d.PipeData[10] = pick(4, 40);
    d.PipeData[9] = pick(0.5, 4);
    d.StuffingKind = n % 6;
    ApplyStuffingPreset(d, d.StuffingKind);
    d.TaperKind = n % 4;
    if (n % 3 == 1) {
      d.PipeData[PortAreaSlot] = pickPort(2, 400);
      d.PipeData[PortLengthSlot] = pickPort(0, 0.5);
      // Count and wiring are drawn as real numbers, so the builds must also agree on values that
      // are not whole.
      d.DriverData[DriverCountSlot] = pickPort(0, 9);
      d.DriverData[WiringSlot] = pickPort(0, 1);
    }
    for (int m = 1; m <= kElements; ++m) {
      if (m > 1) d.SectionAreas[m] = pick(0.2, 3);
      // About one section in five is undamped, which takes the fixed resistance instead of the
      // damping table.
      d.SectionDamping[m] = pick(0, 1) < 0.2 ? 0.0 : pick(0, 5);
    }
    SimSettings s;
    s.HzStart = std::array<std::int32_t, 3>{10, 20, 100}[n % 3];
    s.PathDiff = n % 5 == 0 ? 0.0 : pick(-1, 1);
    cases.push_back({"varied " + std::to_string(n), d, s});
  }
  return cases;
}

// Three hundred designs with one driver value anywhere from 1e-200 to 1e200, some with extreme
// damping, throats and ports: many fail, many lie outside the fast sweep's quick bounds.
std::vector<SweptCase> ExtremeDesigns() {
  std::mt19937 gen(7);
  // Uniform in the logarithm, so a decade near 1e-200 is as likely as one near 1; a plain uniform
  // draw would give almost nothing but huge values.
  const auto logPick = [&gen](double lo, double hi) {
    return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(gen));
  };
  std::vector<SweptCase> cases;
  for (int n = 0; n < 300; ++n) {
    Design d = StartupDesign();
    // Runs through driver slots 0 to 6 in turn, one extreme value per design.
    const int slot = n % 7;
    d.DriverData[slot] = logPick(1e-200, 1e200);
    // The index stays within sections 1 to 32, because 0 is not a section.
    if (n % 5 == 0) d.SectionDamping[1 + n % kElements] = logPick(1e-100, 1e200);
    if (n % 3 == 0) d.PipeData[3] = logPick(1e-3, 1e6);
    if (n % 6 == 1) {
      d.PipeData[PortAreaSlot] = logPick(1e-6, 1e8);
      d.PipeData[PortLengthSlot] = logPick(1e-9, 1e6);
    }
    SimSettings s;
    if (n % 4 == 0) s.PathDiff = std::uniform_real_distribution<double>(-2, 2)(gen);
    cases.push_back({"extreme " + std::to_string(n), d, s});
  }
  return cases;
}

TEST(Sweep, FastMatchesReferenceOnVariedDesigns) {
  for (const SweptCase& c : VariedDesigns()) {
    SCOPED_TRACE(c.name);
    SweepResults ref;
    Design d2 = c.design;
    // The reference is solved once per design, outside the loop over the builds. These designs are
    // all expected to solve, so a refusal ends the test.
    ASSERT_TRUE(RecomputeReference(d2, c.settings, ref).ok);
    for (SweepBuild build : RunnableBuilds()) {
      SCOPED_TRACE(BuildName(build));
      Design d1 = c.design;
      SweepResults fast;
      ASSERT_TRUE(RecomputeWith(build, d1, c.settings, fast).ok);
      ExpectSameTables(fast.model, ref.model);
      for (int k = 1; k <= kPoints; ++k) {
        EXPECT_LT(RelativeError(fast.ThroatVoltage[k], ref.ThroatVoltage[k]), 1e-12) << k;
        EXPECT_LT(RelativeError(fast.SourceCurrent[k], ref.SourceCurrent[k]), 1e-12) << k;
        EXPECT_LT(RelativeError(fast.ExitCurrent[k], ref.ExitCurrent[k]), 1e-12) << k;
        EXPECT_LT(RelativeError(fast.ThroatLoadImpedance[k], ref.ThroatLoadImpedance[k]), 1e-12)
            << k;
      }
    }
  }
}

// Best takes the AVX-512 build where the processor has it only because its bits are the AVX2
// build's: no output may depend on which of the two ran. Extreme designs take the full checks
// and their failures too.
TEST(Sweep, Avx512BuildGivesTheAvx2BuildsBits) {
  if (!CpuHasAvx512()) GTEST_SKIP() << "this processor has no AVX-512";
  std::vector<SweptCase> cases = VariedDesigns();
  // A refused extreme design is a useful case as well: the outcome, the message and the untouched
  // results must agree between the two builds.
  for (const SweptCase& c : ExtremeDesigns()) cases.push_back(c);
  for (const SweepCase& c : kSweepCases) {
    SweptCase named{c.name, StartupDesign(), {}};
    c.change(named.design, named.settings);
    cases.push_back(named);
  }
  for (const SweptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate copy for each build, so that repairs by the first cannot reach the second.
    Design d2 = c.design, d5 = c.design;
    SweepResults r2, r5;
    const SweepStatus s2 = RecomputeWith(SweepBuild::Avx2, d2, c.settings, r2);
    const SweepStatus s5 = RecomputeWith(SweepBuild::Avx512, d5, c.settings, r5);
    EXPECT_EQ(s2.ok, s5.ok);
    // An equal message means that both builds blame the same value at the same frequency, not
    // merely that both failed.
    EXPECT_EQ(s2.message, s5.message);
    EXPECT_TRUE(SameResults(r2, r5));
  }
}

TEST(Sweep, ImpedanceNeverFallsBelowTheCoilBranchResistance) {
  // The coil branch is in series with a passive network, whose real part cannot be negative.
  for (const SweepCase& c : kSweepCases) {
    SCOPED_TRACE(c.name);
    Design d = StartupDesign();
    SimSettings s;
    c.change(d, s);
    SweepResults r;
    ASSERT_TRUE(Recompute(d, s, r).ok);
    // Slot 5 is the minimum impedance over R, and the measured impedance below is divided by the
    // coil resistance to match. The factor allows for rounding.
    const double floor = d.DriverData[5] * (1.0 - 1e-12);
    for (int k = 1; k <= kPoints; ++k) {
      const Complex z = ComplexDiv(Complex{r.model.SourceVoltage, 0.0}, r.SourceCurrent[k]);
      EXPECT_GE(z.re / r.model.CoilResistance, floor) << k;
    }
    EXPECT_EQ(r.ThroatVoltage[0].re, 0.0);  // index 0 is never written
  }
}

// The network is linear, so it can be solved backwards from an exit current of 1. The source
// voltage that this would need, v2, gives the true exit current as SourceVoltage / |v2|.
TEST(Sweep, ExitCurrentIsTheScaleOfTheUnitSolution) {
  Design d = SpecialWithStubAndChamber();
  SimSettings s;
  SweepResults r;
  ASSERT_TRUE(Recompute(d, s, r).ok);
  PointNetwork net;
  for (int k : {1, 40, 136}) {
    // Uses the model and the design as the sweep left them, with repairs included, so the elements
    // are the ones that were solved.
    BuildElements(d, r.model, k, SweepOmega(s.HzStart, k), net);
    // Walk the unit-current solution by hand to its source node.
    Complex i{1, 0}, v = r.model.ExitLoad[k];
    // From the exit to the throat. The shunt's current is added first, and the series element then
    // carries the new total; swapping the two lines would describe a different ladder.
    for (int m = kElements; m >= 1; --m) {
      i = ComplexAdd(ComplexDiv(v, net.ShuntElement[m]), i);
      v = ComplexAdd(ComplexMul(i, net.SeriesElement[m]), v);
    }
    const Complex i2 = ComplexAdd(ComplexDiv(v, net.DriverBranch), i);
    const Complex v2 = ComplexAdd(ComplexMul(i2, net.CoilBranch), v);
    EXPECT_NEAR(ComplexAbs(r.ExitCurrent[k]), r.model.SourceVoltage / ComplexAbs(v2),
                1e-12 * ComplexAbs(r.ExitCurrent[k]));
    // Here v and i are still those of the throat, before the driver and coil branches, which is
    // where the throat's load is defined.
    EXPECT_LT(RelativeError(r.ThroatLoadImpedance[k], ComplexDiv(v, i)), 1e-12);
  }
}

TEST(Sweep, PathRotationOnlyWhenPathDiffIsSet) {
  Design d = StartupDesign();
  SimSettings s;
  s.PathDiff = 0.5;
  SweepResults r;
  ASSERT_TRUE(Recompute(d, s, r).ok);
  for (int k : {1, 24, 136}) {
    // The angle uses the table's grid, one step below the sweep point with the same index.
    const double theta = -0.5 * TableOmega(s.HzStart, k) / 340.0;
    EXPECT_NEAR(r.PathRotation[k].re, std::cos(theta), 1e-12);
    EXPECT_NEAR(r.PathRotation[k].im, std::sin(theta), 1e-12);
  }
  const auto kept = r.PathRotation;
  s.PathDiff = 0.0;
  ASSERT_TRUE(Recompute(d, s, r).ok);
  // A path difference of zero leaves the old table in place, so readers have to look at the
  // settings, not at the table, to decide whether to rotate.
  EXPECT_TRUE(Same(r.PathRotation, kept));
  // and the graphs do not apply the stale table
  const Complex p = PipeOutput(r, s, 30);
  EXPECT_EQ(p.re, r.ExitCurrent[30].re * r.model.ExitResistance);
  EXPECT_EQ(p.im, r.ExitCurrent[30].im * r.model.ExitResistance);
}

// One results object carried through changing settings and failures always holds the table a
// fresh sweep would make, though a sweep with the settings of its table keeps it.
TEST(Sweep, PathRotationIsRemadeOnlyForNewSettings) {
  struct Step {
    std::int32_t hz;
    double path;
    bool refused;  // a design the full checks refuse: its settings must not stick
  };
  // The second step repeats the first, so the table may be kept. The third is refused with a new
  // path, and the fourth uses that path on a good design: if the refused settings had been
  // remembered, the fourth would wrongly keep the table of 0.3. Later steps change the frequency
  // alone, switch the path off and try one that overflows.
  const std::vector<Step> steps = {
      {20, 0.3, false}, {20, 0.3, false},  {20, -0.5, true},   {20, -0.5, false}, {10, -0.5, false},
      {10, 0.0, false}, {10, 1e308, true}, {10, 1e308, false}, {10, 0.3, false},  {20, 0.3, false},
  };
  for (SweepBuild build : RunnableBuilds()) {
    SCOPED_TRACE(BuildName(build));
    SweepResults carried;
    for (const Step& step : steps) {
      SCOPED_TRACE(std::to_string(step.hz) + " Hz, " + std::to_string(step.path) + " m");
      SimSettings s;
      s.HzStart = step.hz;
      s.PathDiff = step.path;
      Design d = StartupDesign();
      // So small that the sweep's arrays stay finite and the refusal comes late, from the graph
      // values, when a new rotation could already have been made.
      if (step.refused) d.DriverData[QmsSlot] = 1e-300;
      const auto before = carried.PathRotation;
      const bool solved = RecomputeWith(build, d, s, carried).ok;
      Design again = d;
      SweepResults fresh;
      const bool freshSolved = RecomputeWith(build, again, s, fresh).ok;
      EXPECT_EQ(solved, freshSolved);
      if (solved && step.path != 0.0) {
        EXPECT_TRUE(Same(carried.PathRotation, fresh.PathRotation));
      } else {
        // After a refusal or with no path difference, the table must be the one held before this
        // step, bit for bit.
        EXPECT_TRUE(Same(carried.PathRotation, before));
      }
    }
  }
}

TEST(Sweep, RepairsStayInTheDesign) {
  Design d = StartupDesign();
  d.DriverData[3] = 0.0;
  // The losses are repaired even when negative. Slot 3 is repaired at zero, but a negative value
  // there is refused, as the fault cases below show.
  d.PipeData[7] = -3.0;
  d.SectionAreas[5] = 7.0;  // Linear: recomputed
  SweepResults r;
  ASSERT_TRUE(Recompute(d, SimSettings{}, r).ok);
  EXPECT_EQ(d.DriverData[3], 1e-6);
  EXPECT_EQ(d.PipeData[7], 0.0001);
  EXPECT_DOUBLE_EQ(d.SectionAreas[5], 1.0 - 0.75 * 4 / 31);

  // The repairs and the taper hold even when the design is then refused.
  Design refused = StartupDesign();
  // No moving mass makes the design unsolvable, while the two zeros after it can be repaired.
  // Repairs and taper must therefore come before the refusal.
  refused.DriverData[1] = 0.0;
  refused.DriverData[3] = 0.0;
  refused.PipeData[7] = 0.0;
  refused.SectionAreas[5] = 7.0;
  EXPECT_FALSE(Recompute(refused, SimSettings{}, r).ok);
  EXPECT_EQ(refused.DriverData[3], 1e-6);
  EXPECT_EQ(refused.PipeData[7], 0.0001);
  EXPECT_DOUBLE_EQ(refused.SectionAreas[5], 1.0 - 0.75 * 4 / 31);

  Design special = SpecialWithStubAndChamber();
  const auto areas = special.SectionAreas;
  ASSERT_TRUE(Recompute(special, SimSettings{}, r).ok);
  // A special taper's areas are the user's own input, and a sweep must leave them bit for bit.
  EXPECT_TRUE(Same(special.SectionAreas, areas));
}

struct FaultCase {
  const char* name;
  std::function<void(Design&, SimSettings&)> change;
  // The full text, compared exactly: the value's name, the value with its unit, or the words for
  // NaN and infinity.
  std::string message;
};

TEST(Sweep, FaultyDesignLeavesResultsWholeAndNamesTheValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<FaultCase> cases = {
      {"moving mass", [](Design& d, SimSettings&) { d.DriverData[1] = 0; },
       "Moving mass is 0 g: the model cannot be solved."},
      {"resonance", [](Design& d, SimSettings&) { d.DriverData[2] = 0; },
       "Free air resonance is 0 Hz: the model cannot be solved."},
      {"Q(ms)", [](Design& d, SimSettings&) { d.DriverData[6] = 0; },
       "Q(ms) is 0: the model cannot be solved."},
      {"cone", [](Design& d, SimSettings&) { d.DriverData[0] = -5; },
       "Piston diameter is -5 mm: the model cannot be solved."},
      {"bl", [](Design& d, SimSettings&) { d.DriverData[3] = -2; },
       "(BL)-squared / R is -2: the model cannot be solved."},
      {"min impedance", [](Design& d, SimSettings&) { d.DriverData[5] = 0; },
       "Min. impedance / R is 0: the model cannot be solved."},
      {"throat", [](Design& d, SimSettings&) { d.PipeData[3] = 0; },
       "Throat area is 0 sq cm: the model cannot be solved."},
      {"exit", [](Design& d, SimSettings&) { d.PipeData[4] = -90; },
       "Exit area is -90 sq cm: the model cannot be solved."},
      {"hemispheres", [](Design& d, SimSettings&) { d.PipeData[9] = 0; },
       "Radiation hemispheres is 0: the model cannot be solved."},
      {"nan length", [nan](Design& d, SimSettings&) { d.PipeData[1] = nan; },
       "Total pipe length is not a number: the model cannot be solved."},
      {"infinite inductance",
       [](Design& d, SimSettings&) { d.DriverData[4] = std::numeric_limits<double>::infinity(); },
       "Millihenries / R is infinite: the model cannot be solved."},
      {"special element area",
       [](Design& d, SimSettings&) {
         // Needed for the fault to survive: with a computed taper the zero would be overwritten
         // before the check.
         d.TaperKind = Special;
         d.SectionAreas[7] = 0;
       },
       "The area of section 7 is 0: the model cannot be solved."},
      {"nan damping", [nan](Design& d, SimSettings&) { d.SectionDamping[3] = nan; },
       "The damping of section 3 is not a number: the model cannot be solved."},
      {"hz start", [](Design&, SimSettings& s) { s.HzStart = 0; },
       "The lowest frequency is 0 Hz: the model cannot be solved."},
      {"port area no number", [nan](Design& d, SimSettings&) { d.PipeData[PortAreaSlot] = nan; },
       "Port area is not a number: the model cannot be solved."},
      {"port of negative length",
       [](Design& d, SimSettings&) {
         // The length is checked only when there is a port, so the area has to be set for the
         // fault to count.
         d.PipeData[PortAreaSlot] = 30;
         d.PipeData[PortLengthSlot] = -0.1;
       },
       "Port length is -0.1 m: the model cannot be solved."},
      {"port of infinite length",
       [](Design& d, SimSettings&) {
         d.PipeData[PortAreaSlot] = 30;
         d.PipeData[PortLengthSlot] = std::numeric_limits<double>::infinity();
       },
       "Port length is infinite: the model cannot be solved."},
  };
  Design good = StartupDesign();
  SweepResults before;
  ASSERT_TRUE(Recompute(good, SimSettings{}, before).ok);
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Design d = StartupDesign();
    SimSettings s;
    c.change(d, s);
    // Starts from a good solution instead of an empty object, so that even a partial write by the
    // refused sweep shows up as a changed bit.
    SweepResults r = before;
    const SweepStatus status = Recompute(d, s, r);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, c.message);
    EXPECT_TRUE(Same(r.ThroatVoltage, before.ThroatVoltage));
    EXPECT_TRUE(Same(r.SourceCurrent, before.SourceCurrent));
    EXPECT_TRUE(Same(r.model.DampingTable, before.model.DampingTable));
  }
}

TEST(Sweep, NonFiniteResultsLeaveResultsWhole) {
  Design good = StartupDesign();
  SweepResults before;
  ASSERT_TRUE(Recompute(good, SimSettings{}, before).ok);
  for (SweepBuild build : RunnableBuilds()) {
    SCOPED_TRACE(BuildName(build));
    Design d = StartupDesign();
    d.PipeData[0] = 1e308;  // a chamber this large overflows the network
    // A zero that the sweep repairs to 1e-6, so that the last check of this loop has something to
    // see.
    d.DriverData[3] = 0.0;
    SweepResults r = before;
    const SweepStatus status = RecomputeWith(build, d, SimSettings{}, r);
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find("is not a finite number: the model cannot be solved."),
              std::string::npos)
        << status.message;
    EXPECT_TRUE(Same(r.ThroatVoltage, before.ThroatVoltage));
    // The model is part of the results. Its compliances depend on the chamber, so a model copied
    // in before the failure would differ here.
    EXPECT_TRUE(Same(r.model.ElementCompliance, before.model.ElementCompliance));
    EXPECT_TRUE(Same(r.model.DampingTable, before.model.DampingTable));
    EXPECT_EQ(d.DriverData[3], 1e-6);  // the repair holds even though the sweep failed
  }
  // The values kept are the earlier design's, and say so.
  EXPECT_TRUE(before.solved);
  Design d = StartupDesign();
  d.PipeData[0] = 1e308;
  SweepResults r = before;
  EXPECT_FALSE(Recompute(d, SimSettings{}, r).ok);
  // The flag is what tells kept values from solved ones, since the arrays are identical in both.
  EXPECT_FALSE(r.solved);
  EXPECT_TRUE(Same(r.ThroatVoltage, before.ThroatVoltage));
}

// Designs whose sweep arrays are finite while a graph value derived from them overflows.
TEST(Sweep, NonFiniteGraphValuesFailLikeAnyUnsolvableDesign) {
  const std::string impedance =
      "The impedance at 20.586 Hz is not a finite number: the model cannot be solved.";
  // The impedance cases fail at the first sweep point, 20 * 1.0293 = 20.586 Hz. The path case
  // fails later: its angle 1e308 * w / 340 first passes the largest double, 1.798e308, at point
  // 56, where w = 615.2 gives 1.809e308; point 55 gives 1.758e308. The message names point 56's
  // sweep frequency, 100.78 Hz.
  const std::vector<FaultCase> cases = {
      {"tiny Q(ms)", [](Design& d, SimSettings&) { d.DriverData[6] = 1e-300; }, impedance},
      {"huge moving mass", [](Design& d, SimSettings&) { d.DriverData[1] = 1e300; }, impedance},
      {"huge (BL)-squared / R", [](Design& d, SimSettings&) { d.DriverData[3] = 1e300; },
       impedance},
      {"tiny (BL)-squared / R", [](Design& d, SimSettings&) { d.DriverData[3] = 1e-300; },
       impedance},
      {"huge millihenries / R", [](Design& d, SimSettings&) { d.DriverData[4] = 1e300; },
       impedance},
      {"huge min. impedance / R", [](Design& d, SimSettings&) { d.DriverData[5] = 1e300; },
       impedance},
      {"huge section damping", [](Design& d, SimSettings&) { d.SectionDamping[1] = 1e300; },
       impedance},
      {"huge path difference", [](Design&, SimSettings& s) { s.PathDiff = 1e308; },
       "The response at 100.78 Hz is not a finite number: the model cannot be solved."},
  };
  Design good = StartupDesign();
  SweepResults before;
  ASSERT_TRUE(Recompute(good, SimSettings{}, before).ok);
  for (const FaultCase& c : cases) {
    for (SweepBuild build : RunnableBuilds()) {
      SCOPED_TRACE(std::string(c.name) + " " + BuildName(build));
      Design d = StartupDesign();
      SimSettings s;
      c.change(d, s);
      SweepResults r = before;
      const SweepStatus status = RecomputeWith(build, d, s, r);
      EXPECT_FALSE(status.ok);
      EXPECT_EQ(status.message, c.message);
      EXPECT_TRUE(Same(r.ThroatVoltage, before.ThroatVoltage));
      // The rotation must be the earlier one too, although the path case fails on the rotation
      // itself.
      EXPECT_TRUE(Same(r.PathRotation, before.PathRotation));
    }
  }
}

}  // namespace
}  // namespace ducton

namespace ducton {
namespace {

// The fast sweep's quick bounds stand for the full checks: whatever it accepts, they accept.
TEST(Sweep, WhatTheFastSweepAcceptsPassesTheFullChecks) {
  // Counts runs, not designs: 300 designs with at least two builds give 600 runs or more.
  int accepted = 0, refused = 0;
  for (const SweptCase& c : ExtremeDesigns()) {
    for (SweepBuild build : RunnableBuilds()) {
      SCOPED_TRACE(c.name + " " + BuildName(build));
      Design copy = c.design;
      SweepResults r;
      if (!RecomputeWith(build, copy, c.settings, r).ok) {
        ++refused;
        continue;
      }
      ++accepted;
      // Checked on the design as the sweep left it and with the same settings. An error here means
      // that the quick bounds let through a result that the full checks refuse.
      EXPECT_TRUE(CheckResults(r, c.settings).ok);
      EXPECT_TRUE(CheckGraphValues(copy, c.settings, r).ok);
    }
  }
  // Keeps the test from passing without testing anything: if nearly all runs were refused, the
  // checks above would hardly run, and with few refusals the draws would not reach the bounds.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(refused, 10);
}

}  // namespace
}  // namespace ducton
