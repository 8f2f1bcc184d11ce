/*
 * Checks the fit of a driver's values to an impedance curve, the step from that fit to V(as), and
 * its entry into a design. Noisy synthetic curves go through FitImpedance, its fits through
 * DriverFromFit with one more known fact, and the result through PutFittedDriver. What comes out
 * is held against the values the curve was made from, or against the wording of a refusal. The
 * seeds are fixed, and the tests share only the driver table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "engine/frequency_grid.h"
#include "entry/completion.h"
#include "measure/fitted_driver.h"
#include "measure/impedance_fit.h"
#include "tests/measure/synthetic_impedance.h"

namespace ducton {
namespace {

// Relative error, so one kind of limit serves ohms, hertz and Q alike: 30.3 against 30 gives 0.01.
// The wanted value must not be 0.
double Off(double got, double want) { return std::fabs(got / want - 1.0); }

// A range starting on the resonance's lower slope leaves R(e) to the points above it.
struct Variant {
  const char* what;
  bool phase;
  double fromFs;  // the range's low end in f(s); 0 for the whole file
  double toHz;
};

// Makes 7 times 6 fits, each with the next seed, so adding or moving a driver or variant changes
// the noise behind every later case.
TEST(ImpedanceFit, RecoversTheDriversValuesFromANoisyMeasurement) {
  const double all = std::numeric_limits<double>::infinity();
  const Variant variants[] = {
      {"complex", true, 0.0, all},           {"magnitude only", false, 0.0, all},
      {"narrowed range", true, 0.5, 2000.0}, {"from 0.8 f(s)", true, 0.8, 2000.0},
      {"from 0.9 f(s)", true, 0.9, all},     {"magnitude only from 0.8 f(s)", false, 0.8, all}};
  unsigned seed = 1;
  for (const Driver& d : kDrivers) {
    for (const Variant& v : variants) {
      const std::string what = std::string(d.name) + ", " + v.what;
      // The low end scales with the driver: 0.8 f(s) is 72 Hz for the 3 inch and 14.4 Hz for the
      // 15 inch. A factor of 0 lies below the first point at 10 Hz.
      const FitRange range{v.fromFs * d.fs, v.toHz};
      const ImpedanceFit fit = FitImpedance(Measure(d, {}, v.phase, seed++), range);
      ASSERT_TRUE(fit.ok) << what << ": " << fit.message;
      EXPECT_LT(Off(fit.fs, d.fs), 0.01) << what << " fs " << fit.fs;
      EXPECT_LT(Off(fit.re, d.re), 0.01) << what << " Re " << fit.re;
      EXPECT_LT(Off(fit.qms, d.qms), 0.03) << what << " Qms " << fit.qms;
      EXPECT_LT(Off(fit.qes, d.qes), 0.03) << what << " Qes " << fit.qes;
      EXPECT_LT(Off(fit.qts, d.Qts()), 0.03) << what << " Qts " << fit.qts;
      EXPECT_LT(Off(fit.le * 1e3, d.leMh), 0.10) << what << " Le " << fit.le * 1e3;
      // The noise is what remains: 1 % of a magnitude of a few ohms up to the peak's tens.
      EXPECT_GT(fit.rmsError, 0.0) << what;
      // re * qms / qes is the peak's height above R(e), and the limit is 3 % of it: for the 8 inch
      // 6.4 * 5.5 / 0.42 = 83.8 ohms, so 2.5 ohms.
      EXPECT_LT(fit.rmsError, 0.03 * d.re * d.qms / d.qes) << what;
      EXPECT_EQ(fit.warnings, std::vector<std::string>{}) << what;
    }
  }
}

TEST(ImpedanceFit, TheFittedCurveIsTheModelAtItsValues) {
  const Driver& d = kDrivers[3];
  const ImpedanceFit fit = FitImpedance(Measure(d, {}, true, 7));
  ASSERT_TRUE(fit.ok) << fit.message;
  for (double hz : {15.0, d.fs, 200.0, 5000.0}) {
    const std::complex<double> want = Impedance(d, {}, hz);
    EXPECT_LT(std::abs(FittedImpedance(fit, hz) - want) / std::abs(want), 0.02) << hz;
  }
}

// Too few points are reported ahead of a missing peak: 100 to 110 Hz has no peak either, yet the
// message is about its 4 points, from 100.8 to 109.9 Hz.
TEST(ImpedanceFit, SaysWhyThereIsNoFit) {
  const Driver& d = kDrivers[2];
  const Measurement m = Measure(d, {}, true, 3);
  // With four times the points, 35 to 42 Hz holds 25 of them, enough by count, so its span of a
  // quarter octave is what gets refused.
  const Measurement dense = Measure(d, {}, true, 4, 96);
  struct Case {
    const Measurement& measured;
    FitRange range;
    const char* message;
  };
  for (const Case& c : {
           Case{m, {100.0, 110.0}, "the fit range holds 4 points; at least 8 are needed"},
           Case{m, {100.0, 102.0}, "the fit range holds 1 point; at least 8 are needed"},
           Case{m, {5000.0, 6000.0}, "the fit range holds 6 points; at least 8 are needed"},
           Case{m,
                {30.0, 50.0},
                "the fit range's points span 30.8 to 49.0 Hz; the fit needs an octave at least"},
           // Close around the peak, where no first step of the search fits between the bounds.
           Case{dense,
                {35.0, 42.0},
                "the fit range's points span 35.1 to 41.8 Hz; the fit needs an octave at least"},
           Case{m, {100.0, 1000.0}, "no impedance peak inside the fit range"},
           Case{m, {10.0, 30.0}, "no impedance peak inside the fit range"},
       }) {
    const ImpedanceFit fit = FitImpedance(c.measured, c.range);
    EXPECT_FALSE(fit.ok) << c.message;
    EXPECT_EQ(fit.message, c.message);
  }
  // Twenty points from 20 to 115 Hz are enough by count and span. Their ripple of 0.02 ohms has
  // small maxima, none of which may pass for a resonance.
  Measurement flat;
  flat.kind = MeasurementKind::Impedance;
  for (int i = 0; i < 20; ++i) flat.points.push_back({20.0 + 5 * i, 8.0 + 0.01 * (i % 3), 0.0});
  EXPECT_EQ(FitImpedance(flat).message, "no impedance peak inside the fit range");
}

// A fit that works but lies on a bound, or leaves much of the measurement unexplained, says so.
TEST(ImpedanceFit, WarnsOfAValueOnItsBoundAndOfALargeError) {
  Driver coilless = kDrivers[3];
  coilless.leMh = 0.0;
  // A response (dB, degrees) in a file taken for an impedance: a rise to a broad hump and a
  // fall, the phase turning from +150 to -120 degrees.
  Measurement levels;
  levels.kind = MeasurementKind::Impedance;
  levels.hasPhase = true;
  // 101 points from 20 Hz to about 6450 Hz. The level is 90 near 400 Hz, where x is 0, and about
  // 30 at 20 Hz, so there is a peak and the fit is not refused.
  for (int i = 0; i <= 100; ++i) {
    const double hz = 20.0 * std::pow(2.0, i / 12.0), x = std::log2(hz / 400.0);
    levels.points.push_back({hz, 86.0 - 3.0 * x * x + 4.0 * std::exp(-x * x), 150.0 - 3.2 * i});
  }
  // One point far below R(e), as a bad contact gives.
  Measurement dip = Measure(kDrivers[3], {}, true, 6);
  // Point 80 lies at 10 * 2^(80/24) = 100.8 Hz, well above the 30 Hz resonance. This one point is
  // enough to bring R(e) onto its upper bound.
  dip.points[80].magnitude *= 0.7;
  const std::string allows = " the fit allows: widen the fit range or check the file";
  struct Case {
    const char* what;
    Measurement measured;
    std::vector<std::string> warnings;  // how each begins
  };
  const Case cases[] = {
      {"no coil inductance",
       Measure(coilless, {}, true, 5),
       {"L(e) came out at 0.000001 mH, the least" + allows}},
      {"a dip", dip, {"R(e) came out at "}},
      {"levels",
       levels,
       {"R(e) came out at 0.30 ohms, the least" + allows,
        "L(e) came out at 0.000001 mH, the least" + allows,
        "the RMS error is 43 % of the measured impedance: the model does not describe this "
        "measurement"}},
  };
  for (const Case& c : cases) {
    const ImpedanceFit fit = FitImpedance(c.measured);
    ASSERT_TRUE(fit.ok) << c.what << ": " << fit.message;
    // The sizes must match before the loop may index both lists; rfind from position 0 then
    // returns 0 only if the warning begins with the wanted text.
    ASSERT_EQ(fit.warnings.size(), c.warnings.size()) << c.what;
    for (std::size_t i = 0; i < c.warnings.size(); ++i)
      EXPECT_EQ(fit.warnings[i].rfind(c.warnings[i], 0), 0u) << fit.warnings[i];
  }
  // The table leaves out the dip's value of R(e), so which bound it met is checked here. front()
  // has an element, as the loop has asserted one warning for the dip.
  EXPECT_NE(FitImpedance(dip).warnings.front().find(", the most" + allows), std::string::npos);
}

// Adds about the driver's own moving mass, which lowers f(s) by a factor near 1.41, then takes a
// box of about 0.7 V(as), which raises it by the root of 1 + 1 / 0.7, or 1.56.
TEST(FittedDriver, AddedMassAndClosedBoxMeasurementsGiveVas) {
  unsigned seed = 100;
  for (const Driver& d : kDrivers) {
    const ImpedanceFit free = FitImpedance(Measure(d, {}, true, seed++));
    ASSERT_TRUE(free.ok) << d.name;
    VasFact added{VasMethod::AddedMass, d.sdCm2, std::round(d.mmsG), 0.0,
                  FitImpedance(Measure(d, {std::round(d.mmsG), 0.0}, true, seed++))};
    // The rounded volume goes into both the curve and the fact, so rounding adds no error. The 8
    // inch, with a V(as) of 67.5 litres, gets 47.2.
    const double box = std::round(0.7 * d.Vas() * 10.0) / 10.0;
    VasFact boxed{VasMethod::ClosedBox, d.sdCm2, 0.0, box,
                  FitImpedance(Measure(d, {0.0, box}, true, seed++))};
    for (const VasFact* fact : {&added, &boxed}) {
      const std::string what = std::string(d.name) + (fact == &added ? " added mass" : " box");
      const FittedDriver f = DriverFromFit(free, *fact);
      ASSERT_TRUE(f.ok) << what << ": " << f.message;
      EXPECT_LT(Off(*f.vasLitres, d.Vas()), 0.05) << what << " Vas " << *f.vasLitres;
      EXPECT_LT(Off(*f.massGrams, d.mmsG), 0.05) << what << " Mms " << *f.massGrams;
      EXPECT_EQ(f.coneAreaCm2, d.sdCm2) << what;
    }
  }
}

// Both directions use the same fit, so its error in f(s) cancels and the 60 g come back almost
// exactly. V(as) itself goes with 1 / f(s) squared: 1 % off in f(s) makes about 2 % in V(as).
TEST(FittedDriver, AKnownMassOrVasGivesTheOtherByTheWindowsCompletions) {
  const Driver& d = kDrivers[4];
  const ImpedanceFit free = FitImpedance(Measure(d, {}, true, 11));
  ASSERT_TRUE(free.ok);
  const FittedDriver byMass = DriverFromFit(free, {VasMethod::MovingMass, d.sdCm2, 60.0});
  ASSERT_TRUE(byMass.ok) << byMass.message;
  const FittedDriver byVas =
      DriverFromFit(free, {VasMethod::KnownVas, d.sdCm2, 0.0, *byMass.vasLitres});
  ASSERT_TRUE(byVas.ok) << byVas.message;
  EXPECT_NEAR(*byVas.massGrams, 60.0, 1e-9);
  EXPECT_LT(Off(*byMass.vasLitres, d.Vas()), 0.03);  // the fitted f(s) is within 1 %

  // With no fact given the fit alone is a valid result, so ok does not promise a V(as); the
  // optionals have to be looked at before they are read.
  const FittedDriver none = DriverFromFit(free, {});
  EXPECT_TRUE(none.ok);
  EXPECT_FALSE(none.vasLitres || none.massGrams || none.coneAreaCm2);
}

// The box of 0 litres comes with the fit of a heavier cone, whose f(s) is wrong for a box too, yet
// the volume is what gets reported. NAN is neither above nor below 0, so a check for <= 0 would
// let it through.
TEST(FittedDriver, AFactThatGivesNoVasSaysWhy) {
  const Driver& d = kDrivers[1];
  const ImpedanceFit free = FitImpedance(Measure(d, {}, true, 21));
  const ImpedanceFit heavier = FitImpedance(Measure(d, {8.0, 0.0}, true, 22));
  const ImpedanceFit boxed = FitImpedance(Measure(d, {0.0, 10.0}, true, 23));
  ASSERT_TRUE(free.ok && heavier.ok && boxed.ok);
  ImpedanceFit failed;
  failed.message = "no impedance peak inside the fit range";
  struct Case {
    VasFact fact;
    const char* message;
  };
  const Case cases[] = {
      {{VasMethod::MovingMass, 0.0, 8.0}, "the cone area S(d) must be above 0"},
      {{VasMethod::MovingMass, 85.0, 0.0}, "the moving mass must be above 0 g"},
      {{VasMethod::AddedMass, 85.0, -1.0, 0.0, heavier}, "the added mass must be above 0 g"},
      {{VasMethod::AddedMass, 85.0, 8.0, 0.0, failed},
       "second impedance: no impedance peak inside the fit range"},
      {{VasMethod::ClosedBox, 85.0, 0.0, 0.0, heavier}, "the box volume must be above 0 litres"},
      {{VasMethod::KnownVas, 85.0, 0.0, NAN}, "V(as) must be above 0 litres"},
  };
  for (const Case& c : cases) {
    const FittedDriver f = DriverFromFit(free, c.fact);
    EXPECT_FALSE(f.ok) << c.message;
    EXPECT_EQ(f.message, c.message);
    EXPECT_FALSE(f.vasLitres || f.massGrams);
  }
  // The two measurements the wrong way round, and the one for the other method.
  const FittedDriver lighter = DriverFromFit(heavier, {VasMethod::AddedMass, 85.0, 8.0, 0, free});
  EXPECT_EQ(lighter.message.rfind("the added mass must lower f(s): ", 0), 0u) << lighter.message;
  const FittedDriver unboxed = DriverFromFit(boxed, {VasMethod::ClosedBox, 85.0, 0, 10.0, free});
  EXPECT_EQ(unboxed.message.rfind("the box must raise f(s): ", 0), 0u) << unboxed.message;
  const FittedDriver massAsBox =
      DriverFromFit(free, {VasMethod::ClosedBox, 85.0, 0, 10.0, heavier});
  EXPECT_EQ(massAsBox.message.rfind("the box must raise f(s): ", 0), 0u) << massAsBox.message;
}

// A fit made by hand, without noise, so that f(s) can be put right on a limit. Q(ts) follows from
// the other two: 4.0 and 0.4 give 0.364.
ImpedanceFit FitOf(double fs, double qes) {
  ImpedanceFit fit;
  fit.ok = true;
  fit.re = 6.0;
  fit.fs = fs;
  fit.qms = 4.0;
  fit.qes = qes;
  fit.qts = fit.qms * qes / (fit.qms + qes);
  return fit;
}

// The second resonance must move the method's way, by 5 % at least (less is the fits' error)
// and 4 times at most (more is another driver).
TEST(FittedDriver, TheSecondResonanceMustMoveTheMethodsWayByAPlausibleFactor) {
  struct Case {
    VasMethod method;
    double fs, qes;  // the second fit's; the free air's are 42 Hz and 0.4
    const char* message;
  };
  // Rows with an empty message include the limits themselves: 42 / 40 and 44.1 / 42 are 1.05, 42 /
  // 10.5 and 168 / 42 are 4. A box stiffens the suspension, which raises f(s) and Q(es) together,
  // so 50 Hz at 0.3 is refused: 15 is below 42 * 0.4 = 16.8.
  const Case cases[] = {
      {VasMethod::AddedMass, 43.0, 0.4,
       "the added mass must lower f(s): 43.00 Hz with it, 42.00 Hz without"},
      {VasMethod::AddedMass, 41.0, 0.4,
       "the added mass must lower f(s) by 5 % to a factor of 4: 41.00 Hz with it, 42.00 Hz "
       "without"},
      {VasMethod::AddedMass, 10.0, 0.4,
       "the added mass must lower f(s) by 5 % to a factor of 4: 10.00 Hz with it, 42.00 Hz "
       "without"},
      {VasMethod::AddedMass, 40.0, 0.4, ""},
      {VasMethod::AddedMass, 10.5, 0.4, ""},
      {VasMethod::ClosedBox, 40.0, 0.4,
       "the box must raise f(s): 40.00 Hz in the box, 42.00 Hz in free air"},
      {VasMethod::ClosedBox, 43.0, 0.4,
       "the box must raise f(s) by 5 % to a factor of 4: 43.00 Hz in the box, 42.00 Hz in free "
       "air"},
      {VasMethod::ClosedBox, 170.0, 0.4,
       "the box must raise f(s) by 5 % to a factor of 4: 170.00 Hz in the box, 42.00 Hz in free "
       "air"},
      {VasMethod::ClosedBox, 50.0, 0.3,
       "the box must raise f(s) x Q(es): 15.00 in the box, 16.80 in free air"},
      {VasMethod::ClosedBox, 44.1, 0.5, ""},
      {VasMethod::ClosedBox, 168.0, 0.5, ""},
  };
  for (const Case& c : cases) {
    // Both amounts are above 0, so one fact serves either method and neither amount is a reason to
    // refuse it.
    const VasFact fact{c.method, 85.0, 8.0, 10.0, FitOf(c.fs, c.qes)};
    const FittedDriver f = DriverFromFit(FitOf(42.0, 0.4), fact);
    EXPECT_EQ(f.message, c.message) << c.fs;
    EXPECT_EQ(f.ok, f.message.empty()) << c.fs;
    EXPECT_EQ(f.vasLitres.has_value(), f.ok) << c.fs;
  }
}

TEST(FittedDriver, GoesIntoTheDesignAsTypedEntriesWouldGo) {
  const Driver& d = kDrivers[2];
  const ImpedanceFit free = FitImpedance(Measure(d, {}, true, 31));
  ASSERT_TRUE(free.ok);
  for (const VasFact& fact : {VasFact{VasMethod::KnownVas, 150.0, 0.0, 30.0}, VasFact{}}) {
    const FittedDriver f = DriverFromFit(free, fact);
    ASSERT_TRUE(f.ok);
    Design design = StartupDesign();
    const double massBefore = design.DriverData[MassSlot];
    PutFittedDriver(design, f);
    const auto& v = design.DriverData;
    EXPECT_DOUBLE_EQ(v[ResonanceSlot], free.fs);
    EXPECT_DOUBLE_EQ(v[QmsSlot], free.qms);
    EXPECT_DOUBLE_EQ(v[QtsSlot], free.qts);
    // The slot holds millihenries per ohm of R(e): 0.6 mH at 6.0 ohms is 0.1.
    EXPECT_DOUBLE_EQ(v[InductanceSlot], free.le * 1000.0 / free.re);
    EXPECT_EQ(v[MinImpedanceSlot], 1.0);
    // (BL)-squared / R from the mass and the electrical Q, as the engine reads it.
    const double w = 2.0 * kPi * free.fs;
    // The mass slot is in grams, hence the 1000. With the driver's true values: 238.8 * 16 /
    // (10.05 * 1000) = 0.38.
    EXPECT_NEAR(w * v[MassSlot] / (v[BlSquaredSlot] * 1000.0), free.qes, 1e-9 * free.qes);
    if (f.vasLitres) {
      EXPECT_NEAR(PistonArea(design), 150.0, 1e-9);
      EXPECT_DOUBLE_EQ(v[VasSlot], 30.0);
      EXPECT_NEAR(v[MassSlot], *f.massGrams, 1e-9 * *f.massGrams);
    } else {
      EXPECT_EQ(v[MassSlot], massBefore);  // the mass governs; V(as) follows the new f(s)
      // Uses a copy, because VasFromMass writes into the design it is given. If V(as) already
      // follows the mass, running it again changes nothing.
      Design check = design;
      VasFromMass(check);
      EXPECT_DOUBLE_EQ(v[VasSlot], check.DriverData[VasSlot]);
    }
  }
}

}  // namespace
}  // namespace ducton
