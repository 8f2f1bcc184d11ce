/*
 * Checks what is derived from a design before a frequency is solved: the taper's section areas,
 * the total volume, the stuffing presets, the model's tables and the elements of one frequency's
 * network. Data flows in that order, from the design's slots into a PipeModel and from there into
 * a PointNetwork, and the tests recompute the expected numbers by hand from the slots. The
 * start-up design is the common base, changed one or a few slots at a time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sweep.h"
#include "engine/sweep_steps.h"

namespace ducton {
namespace {

TEST(Startup, HoldsTheStartValuesWithLinearTaperAndVolume) {
  const Design d = StartupDesign();
  EXPECT_EQ(d.DriverData, kDriverDataStart);
  for (int i = 0; i < kSlots; ++i) {
    // Slot 12 is the computed volume: the table starts it at 25.52, but the design holds 360 *
    // 0.625 * 1.65 * 0.1 = 37.125 litres.
    if (i == 12) continue;
    EXPECT_EQ(d.PipeData[i], kPipeDataStart[i]) << i;
  }
  EXPECT_EQ(kDriverDataStart[3], 8.76);
  EXPECT_EQ(kPipeDataStart[12], 25.52);
  EXPECT_EQ(kPipeDataStart[11], 1.0);
  EXPECT_NEAR(d.PipeData[12], 37.125, 1e-12);
  for (int i = 1; i <= kElements; ++i) {
    // 32 sections have 31 gaps, so section 1 has the throat's area and section 32 the exit's, 90 /
    // 360 = 0.25.
    EXPECT_NEAR(d.SectionAreas[i], 1.0 - 0.75 * (i - 1) / 31.0, 1e-15) << i;
    EXPECT_EQ(d.SectionDamping[i], 1.0);
  }
  EXPECT_EQ(d.SectionAreas[1], 1.0);
  EXPECT_NEAR(d.SectionAreas[32], 0.25, 1e-15);
  EXPECT_EQ(d.TaperKind, Linear);
  EXPECT_EQ(d.StuffingKind, AcoustaStuf);
  EXPECT_EQ(d.texts.manufacturer, "None");
  EXPECT_EQ(d.texts.model, "Default");
  EXPECT_EQ(d.texts.description, std::string("10") + '"' + " woofer");
}

struct TaperCase {
  std::int32_t kind;
  double throat, exit;
  int element;
  double area;
};

TEST(Taper, ComputedTapersFollowThroatAndExit) {
  const TaperCase cases[] = {
      {Linear, 360, 90, 2, 1.0 - 0.75 / 31},
      {Linear, 360, 90, 32, 0.25},
      {Conic, 360, 90, 16, std::pow(1.0 - 0.5 * 15 / 31, 2)},
      {Conic, 100, 400, 32, 4.0},
      {Exponential, 360, 90, 16, 0.5113},
      {Exponential, 360, 90, 32, 0.25},
      {Linear, 200, 200, 17, 1.0},
      {Conic, 200, 200, 9, 1.0},
      {Exponential, 200, 200, 30, 1.0},
  };
  // Areas are relative to the throat. A conic line is linear in diameter, so its areas are
  // squares; an exponential one is a power of the ratio: 0.25^(15/31) = 0.5113 at section 16.
  for (const TaperCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " element " << c.element);
    Design d = StartupDesign();
    d.PipeData[3] = c.throat;
    d.PipeData[4] = c.exit;
    ApplyTaper(d, c.kind);
    EXPECT_EQ(d.SectionAreas[1], 1.0);
    EXPECT_NEAR(d.SectionAreas[c.element], c.area, 5e-5);
  }
}

TEST(Taper, SpecialAndUnusableRatiosLeaveAreasAlone) {
  Design d = StartupDesign();
  // The linear taper would give 0.806 here, so a 3.0 that survives shows that nothing was
  // recomputed.
  d.SectionAreas[9] = 3.0;
  const auto areas = d.SectionAreas;
  ApplyTaper(d, Special);
  EXPECT_EQ(d.SectionAreas, areas);
  ApplyTaper(d, 17);
  EXPECT_EQ(d.SectionAreas, areas);
  // An exit area of 0 would turn the exponential profile into NaN for good.
  d.PipeData[4] = 0.0;
  ApplyTaper(d, Exponential);
  EXPECT_EQ(d.SectionAreas, areas);
}

TEST(TotalVolume, AddsChamberStubAndMeanLineArea) {
  Design d = StartupDesign();
  d.PipeData[0] = 5;
  d.PipeData[2] = 0.5;
  ComputeTotalVolume(d);
  // Square centimetres times metres times 0.1 are litres: 5 for the chamber, 18 for the stub at
  // the throat's area and 25.875 for the line at its mean area, 48.875 in total.
  EXPECT_NEAR(d.PipeData[12], 5 + 0.5 * 360 * 0.1 + 360 * 0.625 * 1.15 * 0.1, 1e-12);
  d.PipeData[0] = 0;
  d.PipeData[2] = d.PipeData[1];  // all stub: the line part is 0
  ComputeTotalVolume(d);
  EXPECT_NEAR(d.PipeData[12], 1.65 * 360 * 0.1, 1e-12);
}

struct PresetCase {
  std::int32_t kind;
  double density, lowpass, slope, losses, speed;
};

TEST(Stuffing, PresetsFollowTheDensity) {
  const PresetCase cases[] = {
      {AcoustaStuf, 8, 10, 0.5, 5.0625, 0.97497},
      {AcoustaStuf, 24, 10, 0.5, 18.0625, 0.93006},
      {AcoustaStuf, 24.01, 10, 0.5, 18.4115, 0.93004},
      {Fiberglass, 8, 25, 2.5, 11.2986, 0.81363},
      {Fiberglass, 20, 25, 2.5, 70.005, 0.66279},
      {Microfiber, 16, 10, 1.0, 60.1962, 0.78129},
      {Microfiber, 17, 10, 1.0, 67.86, 0.77195},
      {Polyester, 8, 10, 0.5, 5.6094, 0.97497},
      {Polyester, 30, 10, 0.5, 27.467, 0.91476},
      {Wool, 24, 15, 2.0, 16.0, 0.82237},
      {Wool, 25, 15, 2.0, 17.515, 0.81688},
      {Empty, 8, 10, 0, 0.1, 1.0},
  };
  // Densities 24 and 24.01 of the first stuffing lie on either side of a change of formula: the
  // losses jump by 0.349 for 0.01 of density, and 24 itself belongs to the lower side.
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " density " << c.density);
    Design d = StartupDesign();
    d.PipeData[10] = c.density;
    ApplyStuffingPreset(d, c.kind);
    EXPECT_EQ(d.PipeData[5], c.lowpass);
    EXPECT_EQ(d.PipeData[6], c.slope);
    EXPECT_NEAR(d.PipeData[7], c.losses, 5e-4);
    EXPECT_NEAR(d.PipeData[8], c.speed, 5e-6);
    EXPECT_EQ(d.PipeData[10], c.density);
  }
  Design d = StartupDesign();
  const auto before = d.PipeData;
  // An unlisted kind must leave hand-entered stuffing values as they are.
  ApplyStuffingPreset(d, Unlisted);
  EXPECT_EQ(d.PipeData, before);
}

// The geometry must come first, as the rest of the model is built on it. The design is passed by
// reference because preparing it can write a repaired value back.
PipeModel Prepared(Design& d, SimSettings s = {}) {
  PipeModel m;
  ComputeGeometry(d, m);
  PrepareModel(d, s, m);
  return m;
}

TEST(Model, MassLoadingFromTheSpeedCoefficient) {
  struct Case {
    double speed, loading;
  };
  // The loading is 25.07 * (1 / speed^2 - 1): 75.21 at 0.5. Below 0.1 the speed is floored, so
  // 0.05 gives the same 25.07 * 99 = 2481.93 as 0.1.
  const Case cases[] = {{1.0, 0.0}, {0.05, 2481.93}, {0.1, 2481.93}, {0.5, 75.21}};
  for (const Case& c : cases) {
    Design d = StartupDesign();
    d.PipeData[8] = c.speed;
    EXPECT_NEAR(Prepared(d).MassLoading, c.loading, 1e-9) << c.speed;
    EXPECT_EQ(d.PipeData[8], c.speed);  // the floor is not written back
  }
  // A preset's speed coefficient gives its own mass-loading term back.
  Design d = StartupDesign();
  d.PipeData[10] = 12;
  ApplyStuffingPreset(d, Fiberglass);
  EXPECT_NEAR(Prepared(d).MassLoading, 1.6 * 12, 1e-9);
}

TEST(Model, StartupGeometryLoadsAndDriver) {
  Design d = StartupDesign();
  const PipeModel m = Prepared(d);
  const double cone = kPi * 0.133 * 0.133 / 4;
  // The throat's area over the cone's. Driver values are carried to the throat by its square,
  // multiplying the mass and dividing the resistances.
  const double n = 0.036 / cone;
  EXPECT_DOUBLE_EQ(m.LineLength, 1.65);
  EXPECT_DOUBLE_EQ(m.ElementLength, 1.65 / 31);
  EXPECT_DOUBLE_EQ(m.AreaRatio, n);
  EXPECT_DOUBLE_EQ(m.ThroatDiameter, std::sqrt(0.036 / kPi * 4));
  EXPECT_DOUBLE_EQ(m.ConeResistance, 0.003105 / (0.133 * 0.133) / (n * n));
  EXPECT_DOUBLE_EQ(m.ExitResistance, 0.00244 * 0.0625 / 0.009);
  // Table index k is one grid step below sweep point k.
  const double w24 = TableOmega(20, 24);
  const double mx = std::sqrt(0.009) / (822 * m.ExitResistance);
  EXPECT_DOUBLE_EQ(m.ExitLoad[24].im, -1 / (mx * w24));
  EXPECT_DOUBLE_EQ(m.ConeLoad[1].re, m.ConeResistance);
  EXPECT_DOUBLE_EQ(m.CoilResistance, 1 / (n * n * 8.76));
  EXPECT_DOUBLE_EQ(m.SourceVoltage, std::sqrt(1.1 * m.CoilResistance));
  const double ws = 2 * kPi * 45;
  EXPECT_DOUBLE_EQ(m.DriverMass, n * n * 0.016);
  EXPECT_DOUBLE_EQ(m.DriverResistance, m.DriverMass * ws / 3.5);
  // Mass and compliance together must give back the free air resonance of 45 Hz.
  EXPECT_DOUBLE_EQ(1 / (m.DriverCompliance * m.DriverMass), ws * ws);
  EXPECT_EQ(m.StubMass, 0.0);
  EXPECT_EQ(m.StubCompliance, 0.0);
}

TEST(Model, DampingTableIsFourZ0OverTheLosses) {
  Design d = StartupDesign();
  d.PipeData[5] = 0.001;  // hinge floored to 0.1 rad/s
  d.PipeData[6] = 0.0;    // slope floored to 0.0001
  d.PipeData[7] = 0.0;    // losses repaired to 0.0001
  const PipeModel m = Prepared(d);
  EXPECT_EQ(d.PipeData[7], 0.0001);
  const double z0 = 0.003105 / (m.ThroatDiameter * m.ThroatDiameter);
  for (int k : {1, 70, 136}) {
    const double w = TableOmega(20, k);
    // The losses grow as slope * ln(1 + (w / hinge)^2), with both floors in place.
    const double ls = 0.0001 * std::log(1 + (w / 0.1) * (w / 0.1));
    EXPECT_NEAR(m.DampingTable[k], 4 * z0 / (0.0001 + ls), 1e-12 * m.DampingTable[k]) << k;
  }
}

TEST(Model, StubSectionsAndLineLengthFloor) {
  Design d = StartupDesign();
  d.PipeData[2] = 0.16;
  PipeModel m = Prepared(d);
  // The 0.16 m stub is cut into 16 sections, so 0.01 m is the length of one.
  EXPECT_DOUBLE_EQ(m.StubCompliance, 0.01 / (142000 * 0.036));
  EXPECT_DOUBLE_EQ(m.StubMass, 1.2 * 0.036 * 0.01);
  EXPECT_DOUBLE_EQ(m.LineLength, 1.49);
  d.PipeData[2] = d.PipeData[1];
  m = Prepared(d);
  // A stub as long as the pipe leaves no line; the floor of 0.01 m keeps the element length above
  // zero, since other values are divided by it.
  EXPECT_EQ(m.LineLength, 0.01);
  EXPECT_DOUBLE_EQ(m.ElementLength, 0.01 / 31);
}

TEST(Model, ChamberAddsToTheFirstElementOnly) {
  Design d = StartupDesign();
  const PipeModel plain = Prepared(d);
  d.PipeData[0] = 10;
  const PipeModel chamber = Prepared(d);
  const double td4 = std::pow(plain.ThroatDiameter, 4);
  // 10 litres are 0.01 cubic metres. The second element is compared exactly below, so the chamber
  // must not leak into it.
  EXPECT_NEAR(chamber.ElementCompliance[1] - plain.ElementCompliance[1], 1.169e-5 * 0.01 / td4,
              1e-12 * chamber.ElementCompliance[1]);
  EXPECT_EQ(chamber.ElementCompliance[2], plain.ElementCompliance[2]);
  const double dx = 1.65 / 31;
  EXPECT_DOUBLE_EQ(plain.ElementCompliance[32], dx * d.SectionAreas[32] / (142000 * 0.036));
  EXPECT_DOUBLE_EQ(plain.ElementMass[32], 1.2 * 0.036 * dx / d.SectionAreas[32]);
}

TEST(Elements, UndampedElementsUseOneMegohm) {
  Design d = StartupDesign();
  // Zero damping selects the fixed resistance, which avoids a division by the section's damping.
  for (int m = 1; m <= kElements; ++m) d.SectionDamping[m] = 0.0;
  const PipeModel model = Prepared(d);
  PointNetwork net;
  const double w = SweepOmega(20, 10);
  BuildElements(d, model, 10, w, net);
  for (int m : {1, 2, 32}) {
    // 1e6 in parallel with the mass, no speed factor: admittance 1e-6 + j w M.
    const Complex y = ComplexDiv(Complex{1, 0}, net.ShuntElement[m]);
    // The first element has half the conductance of the others, 2 megohms instead of 1.
    EXPECT_NEAR(y.re, m == 1 ? 5e-7 : 1e-6, 1e-18) << m;
    EXPECT_NEAR(y.im, model.ElementMass[m] * w, 1e-12 * y.im) << m;
  }
  // Chamber branch of element 1: 2 Mohm beside its compliance.
  const Complex z = ComplexDiv(Complex{1, 0}, net.SeriesElement[1]);
  EXPECT_NEAR(z.re, 5e-7, 1e-18);
  EXPECT_NEAR(z.im, -1 / (model.ElementCompliance[1] * w), 1e-12 * std::fabs(z.im));
  EXPECT_EQ(net.StubImpedance.re, 0.0);
  EXPECT_EQ(net.StubImpedance.im, 0.0);
}

TEST(Elements, DampedElementsAndStub) {
  Design d = StartupDesign();
  d.SectionDamping[5] = 2.0;
  d.PipeData[2] = 0.16;
  const PipeModel model = Prepared(d);
  PointNetwork net;
  const int k = 40;
  const double w = SweepOmega(20, k);
  BuildElements(d, model, k, w, net);
  const double dk = model.DampingTable[k] / model.ElementLength;
  // Damping divides the resistance, so 2.0 halves it; it also scales the mass loading in the next
  // line, which falls with the square root of the frequency.
  const double r = dk * d.SectionAreas[5] / 2.0;
  const double s = model.MassLoading * 2.0 / std::sqrt(w) + 1;
  const Complex y = ComplexDiv(Complex{1, 0}, net.ShuntElement[5]);
  EXPECT_NEAR(y.re, 1 / r, 1e-12 / r);
  EXPECT_NEAR(y.im, model.ElementMass[5] * w * s, 1e-12 * y.im);
  EXPECT_DOUBLE_EQ(net.SeriesElement[7].im, model.ElementCompliance[7] * w);
  EXPECT_EQ(net.SeriesElement[7].re, 0.0);
  // The stub's 16 sections approach a closed line; a short one is nearly its total compliance.
  EXPECT_NE(net.StubImpedance.im, 0.0);
  // The total counts 17 compliances for 16 sections, and the 5 % leaves room for the effect of the
  // stub's masses.
  EXPECT_NEAR(net.StubImpedance.im, 17 * model.StubCompliance * w, 0.05 * net.StubImpedance.im);
}

}  // namespace
}  // namespace ducton
