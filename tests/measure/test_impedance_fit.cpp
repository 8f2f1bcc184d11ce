#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/frequency_grid.h"
#include "entry/completion.h"
#include "measure/fitted_driver.h"
#include "measure/impedance_fit.h"
#include "tests/measure/synthetic_impedance.h"

namespace ducton {
namespace {

double Off(double got, double want) { return std::fabs(got / want - 1.0); }

struct Variant {
  const char* what;
  bool phase;
  bool narrowed;  // f(s) / 2 to 2 kHz
};

TEST(ImpedanceFit, RecoversTheDriversValuesFromANoisyMeasurement) {
  const Variant variants[] = {
      {"complex", true, false}, {"magnitude only", false, false}, {"narrowed range", true, true}};
  unsigned seed = 1;
  for (const Driver& d : kDrivers) {
    for (const Variant& v : variants) {
      const std::string what = std::string(d.name) + ", " + v.what;
      const FitRange range = v.narrowed ? FitRange{d.fs / 2.0, 2000.0} : FitRange{};
      const ImpedanceFit fit = FitImpedance(Measure(d, {}, v.phase, seed++), range);
      ASSERT_TRUE(fit.ok) << what << ": " << fit.message;
      EXPECT_LT(Off(fit.fs, d.fs), 0.01) << what << " fs " << fit.fs;
      EXPECT_LT(Off(fit.re, d.re), 0.01) << what << " Re " << fit.re;
      EXPECT_LT(Off(fit.qms, d.qms), 0.03) << what << " Qms " << fit.qms;
      EXPECT_LT(Off(fit.qes, d.qes), 0.03) << what << " Qes " << fit.qes;
      EXPECT_LT(Off(fit.qts, d.Qts()), 0.03) << what << " Qts " << fit.qts;
      EXPECT_LT(Off(fit.le * 1e3, d.le_mh), 0.10) << what << " Le " << fit.le * 1e3;
      // The noise is what remains: 1 % of a magnitude of a few ohms up to the peak's tens.
      EXPECT_GT(fit.rmsError, 0.0) << what;
      EXPECT_LT(fit.rmsError, 0.03 * d.re * d.qms / d.qes) << what;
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

TEST(ImpedanceFit, SaysWhyThereIsNoFit) {
  const Driver& d = kDrivers[2];
  const Measurement m = Measure(d, {}, true, 3);
  struct Case {
    FitRange range;
    const char* message;
  };
  for (const Case& c :
       {Case{{100.0, 110.0}, "the fit range holds 4 points; at least 8 are needed"},
        Case{{5000.0, 6000.0}, "the fit range holds 6 points; at least 8 are needed"},
        Case{{100.0, 1000.0}, "no impedance peak inside the fit range"},
        Case{{10.0, 30.0}, "no impedance peak inside the fit range"}}) {
    const ImpedanceFit fit = FitImpedance(m, c.range);
    EXPECT_FALSE(fit.ok) << c.message;
    EXPECT_EQ(fit.message, c.message);
  }
  Measurement flat;
  flat.kind = MeasurementKind::Impedance;
  for (int i = 0; i < 20; ++i) flat.points.push_back({20.0 + i, 8.0 + 0.01 * (i % 3), 0.0});
  EXPECT_EQ(FitImpedance(flat).message, "no impedance peak inside the fit range");
}

TEST(FittedDriver, AddedMassAndClosedBoxMeasurementsGiveVas) {
  unsigned seed = 100;
  for (const Driver& d : kDrivers) {
    const ImpedanceFit free = FitImpedance(Measure(d, {}, true, seed++));
    ASSERT_TRUE(free.ok) << d.name;
    VasFact added{VasMethod::AddedMass, d.sd_cm2, std::round(d.mms_g), 0.0,
                  FitImpedance(Measure(d, {std::round(d.mms_g), 0.0}, true, seed++))};
    const double box = std::round(0.7 * d.Vas() * 10.0) / 10.0;
    VasFact boxed{VasMethod::ClosedBox, d.sd_cm2, 0.0, box,
                  FitImpedance(Measure(d, {0.0, box}, true, seed++))};
    for (const VasFact* fact : {&added, &boxed}) {
      const std::string what = std::string(d.name) + (fact == &added ? " added mass" : " box");
      const FittedDriver f = DriverFromFit(free, *fact);
      ASSERT_TRUE(f.ok) << what << ": " << f.message;
      EXPECT_LT(Off(*f.vasLitres, d.Vas()), 0.05) << what << " Vas " << *f.vasLitres;
      EXPECT_LT(Off(*f.massGrams, d.mms_g), 0.05) << what << " Mms " << *f.massGrams;
      EXPECT_EQ(f.coneAreaCm2, d.sd_cm2) << what;
    }
  }
}

TEST(FittedDriver, AKnownMassOrVasGivesTheOtherByTheWindowsCompletions) {
  const Driver& d = kDrivers[4];
  const ImpedanceFit free = FitImpedance(Measure(d, {}, true, 11));
  ASSERT_TRUE(free.ok);
  const FittedDriver byMass = DriverFromFit(free, {VasMethod::MovingMass, d.sd_cm2, 60.0});
  ASSERT_TRUE(byMass.ok) << byMass.message;
  const FittedDriver byVas =
      DriverFromFit(free, {VasMethod::KnownVas, d.sd_cm2, 0.0, *byMass.vasLitres});
  ASSERT_TRUE(byVas.ok) << byVas.message;
  EXPECT_NEAR(*byVas.massGrams, 60.0, 1e-9);
  EXPECT_LT(Off(*byMass.vasLitres, d.Vas()), 0.03);  // the fitted f(s) is within 1 %

  const FittedDriver none = DriverFromFit(free, {});
  EXPECT_TRUE(none.ok);
  EXPECT_FALSE(none.vasLitres || none.massGrams || none.coneAreaCm2);
}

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
  // The two measurements the wrong way round.
  const FittedDriver lighter = DriverFromFit(heavier, {VasMethod::AddedMass, 85.0, 8.0, 0, free});
  EXPECT_EQ(lighter.message.rfind("the added mass must lower f(s): ", 0), 0u) << lighter.message;
  const FittedDriver unboxed = DriverFromFit(boxed, {VasMethod::ClosedBox, 85.0, 0, 10.0, free});
  EXPECT_EQ(unboxed.message.rfind("the box must raise f(s) x Q(es): ", 0), 0u) << unboxed.message;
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
    EXPECT_DOUBLE_EQ(v[InductanceSlot], free.le * 1000.0 / free.re);
    EXPECT_EQ(v[MinImpedanceSlot], 1.0);
    // (BL)-squared / R from the mass and the electrical Q, as the engine reads it.
    const double w = 2.0 * kPi * free.fs;
    EXPECT_NEAR(w * v[MassSlot] / (v[BlSquaredSlot] * 1000.0), free.qes, 1e-9 * free.qes);
    if (f.vasLitres) {
      EXPECT_NEAR(PistonArea(design), 150.0, 1e-9);
      EXPECT_DOUBLE_EQ(v[VasSlot], 30.0);
      EXPECT_NEAR(v[MassSlot], *f.massGrams, 1e-9 * *f.massGrams);
    } else {
      EXPECT_EQ(v[MassSlot], massBefore);  // the mass governs; V(as) follows the new f(s)
      Design check = design;
      VasFromMass(check);
      EXPECT_DOUBLE_EQ(v[VasSlot], check.DriverData[VasSlot]);
    }
  }
}

}  // namespace
}  // namespace ducton
