#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/design_figures.h"
#include "engine/end_port.h"
#include "engine/graph_values.h"
#include "engine/sweep.h"
#include "engine/sweep_steps.h"
#include "tests/engine/swept_values.h"

namespace ducton {
namespace {

constexpr double kSpeedOfSound = 343.996;  // sqrt(142000 / 1.2), the model's air

double Norm(Complex a) { return a.re * a.re + a.im * a.im; }

double WorstRelativeDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double worst = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    worst = std::max(worst, std::fabs(a[i] - b[i]) / std::max(std::fabs(b[i]), 1e-30));
  }
  return worst;
}

TEST(EndPort, NoneUnlessTheAreaIsAboveWhatAnEmptyEntryStores) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double area, length;
  };
  const Case cases[] = {
      {"an old job's zero", 0, 0},
      {"an empty entry", kNoPortArea, 0.2},
      {"a negative area from a file", -12, 0.2},
      {"no port needs no length", 0, nan},
  };
  const Design plain = StartupDesign();
  const SweepResults before = Swept(plain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Design d = plain;
    d.PipeData[PortAreaSlot] = c.area;
    d.PipeData[PortLengthSlot] = c.length;
    EXPECT_FALSE(HasPort(d));
    const SweepResults r = Swept(d);
    EXPECT_TRUE(SameResults(r, before));
  }
}

TEST(EndPort, InnerCorrectionIsAFlangedEndsShrinkingToNoneAtTheLinesWidth) {
  const double port = 0.002, radius = std::sqrt(port / M_PI);
  EXPECT_NEAR(PortInnerCorrection(port, 1e12), 0.85 * radius, 1e-9);
  EXPECT_NEAR(PortInnerCorrection(port, 4 * port), 0.85 * radius * 0.5, 1e-15);
  EXPECT_EQ(PortInnerCorrection(port, port), 0.0);
  EXPECT_EQ(PortInnerCorrection(port, port / 2), 0.0);  // wider than the line's end
}

// A port as wide as the exit, ever shorter, is the open exit in the limit: no inner correction,
// and the mouth's load is the exit's own.
TEST(EndPort, APortOfTheExitsAreaTendsToThePlainExitAsItShortens) {
  struct Case {
    const char* name;
    TaperKinds taper;
    double stub;
    std::int32_t hz;
  };
  const Case cases[] = {
      {"start-up line", Linear, 0.0, 20},
      {"exponential with a stub at 10 Hz", Exponential, 0.3, 10},
      {"conic at 100 Hz", Conic, 0.0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Design plain = StartupDesign();
    plain.TaperKind = c.taper;
    plain.PipeData[StubSlot] = c.stub;
    SimSettings s;
    s.HzStart = c.hz;
    const SweepResults open = Swept(plain, s);
    const std::vector<double> exit = GraphValues(plain, s, open);
    double previous = std::numeric_limits<double>::infinity();
    for (double length : {1e-2, 1e-4, 1e-6, 1e-9}) {
      Design d = plain;
      d.PipeData[PortAreaSlot] = d.PipeData[ExitSlot];
      d.PipeData[PortLengthSlot] = length;
      const SweepResults r = Swept(d, s);
      const double difference = WorstRelativeDifference(GraphValues(d, s, r), exit);
      EXPECT_LT(difference, previous) << length;
      previous = difference;
    }
    EXPECT_LT(previous, 1e-6);
  }
}

// A line short against every wavelength of the band, wide and empty, is a box of 15 litres: with
// a port it is tuned where the box's compliance and the port's mass resonate. The line carries
// 32 element lengths on 31, 3 % more air than its volume, which tunes it 1.6 % lower.
struct Port {
  double areaSqCm, lengthM;
};

Design PortedBox(Port p) {
  Design d = StartupDesign();
  d.PipeData[LengthSlot] = 0.15;
  d.PipeData[ThroatSlot] = 1000;
  d.PipeData[ExitSlot] = 1000;
  // A coil's inductance would move the impedance's minimum below the tuning by a few per cent.
  d.DriverData[InductanceSlot] = 0;
  d.StuffingKind = Empty;
  ApplyStuffingPreset(d, Empty);
  d.PipeData[PortAreaSlot] = p.areaSqCm;
  d.PipeData[PortLengthSlot] = p.lengthM;
  ApplyTaper(d, d.TaperKind);
  ComputeTotalVolume(d);
  return d;
}

// c / 2 pi sqrt(S / (V Leff)), Leff the length with the inner correction (0.85 r, less by the
// ratio of the radii) and the outer one the mouth's radiation mass gives for one hemisphere.
double HelmholtzHz(Port p, double volumeL, double lineEndSqCm) {
  const double s = p.areaSqCm * 1e-4, radius = std::sqrt(s / M_PI);
  const double inner = 0.85 * radius * (1.0 - std::sqrt(p.areaSqCm / lineEndSqCm));
  const double outer = 0.4155 * std::sqrt(s);
  const double leff = p.lengthM + inner + outer;
  return kSpeedOfSound / (2.0 * M_PI) * std::sqrt(s / (volumeL * 1e-3 * leff));
}

// The impedance's lowest point between its two highest peaks, placed between grid points by a
// parabola through the lowest point and its neighbours in log frequency.
double ImpedanceMinimumHz(const SimSettings& s, const SweepResults& r) {
  const GraphSeries z = ImpedanceSeries(r);
  std::vector<int> peaks;
  for (int k = 2; k < z.last; ++k) {
    if (z.value[k] > z.value[k - 1] && z.value[k] >= z.value[k + 1]) peaks.push_back(k);
  }
  EXPECT_GE(peaks.size(), 2u);
  if (peaks.size() < 2) return 0.0;
  std::sort(peaks.begin(), peaks.end(), [&](int a, int b) { return z.value[a] > z.value[b]; });
  const int lo = std::min(peaks[0], peaks[1]), hi = std::max(peaks[0], peaks[1]);
  int k = lo;
  for (int j = lo; j <= hi; ++j) k = z.value[j] < z.value[k] ? j : k;
  const double a = z.value[k - 1], b = z.value[k], c = z.value[k + 1];
  const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);  // in grid steps
  return SweepHz(s.HzStart, k) * std::pow(kGridStep, offset);
}

// The throat's load (a mobility) crosses zero where the box blocks the cone: closer to the
// tuning than the impedance's minimum, so it holds the end corrections to within a per cent.
double BlockedHz(const SimSettings& s, const SweepResults& r) {
  for (int k = 1; k < kPoints; ++k) {
    const double a = r.ThroatLoadImpedance[k].im, b = r.ThroatLoadImpedance[k + 1].im;
    if (a < 0.0 && b >= 0.0) return SweepHz(s.HzStart, k) * std::pow(kGridStep, a / (a - b));
  }
  return 0.0;
}

// The box with its port, swept from 10 Hz, and its tuning by the formula.
struct SweptBox {
  explicit SweptBox(Port p) : design(PortedBox(p)) {
    settings.HzStart = 10;
    results = Swept(design, settings);
    tuningHz = HelmholtzHz(p, design.PipeData[VolumeSlot], design.PipeData[ExitSlot]);
  }
  Design design;
  SimSettings settings;
  SweepResults results;
  double tuningHz;
};

::testing::Message Named(Port p) {
  return ::testing::Message() << p.areaSqCm << " sq cm, " << p.lengthM << " m";
}

const Port kTunedPorts[] = {{8, 0.2}, {30, 0.3}, {20, 0.1}};  // 27, 42 and 54 Hz

TEST(EndPort, TunesAShortWideLineWhereItsPortAndVolumeResonate) {
  for (const Port& p : kTunedPorts) {
    SCOPED_TRACE(Named(p));
    const SweptBox b(p);
    const double found = ImpedanceMinimumHz(b.settings, b.results);
    EXPECT_NEAR(found / b.tuningHz, 1.0, 0.03) << found << " Hz against " << b.tuningHz << " Hz";
    const double modelVolume = b.design.PipeData[VolumeSlot] * 32.0 / 31.0;
    const double modelTuning = HelmholtzHz(p, modelVolume, b.design.PipeData[ExitSlot]);
    EXPECT_NEAR(BlockedHz(b.settings, b.results) / modelTuning, 1.0, 0.01);
  }
}

// Far below the tuning the box's air is stiff against the port's: what the cone moves, the port
// moves (U port = U cone / (1 - (f / fb)^2)), and the exit velocity figure is that over the
// port's area.
TEST(EndPort, WellBelowTuningThePortMovesWhatTheConeMoves) {
  for (const Port& p : {Port{20, 0.1}, Port{40, 0.1}, Port{50, 0.05}}) {  // 54, 73 and 97 Hz
    SCOPED_TRACE(Named(p));
    const SweptBox b(p);
    const SweepResults& r = b.results;
    int checked = 0;
    for (int k = 1; SweepHz(b.settings.HzStart, k) <= b.tuningHz / 5.0; ++k, ++checked) {
      const Complex port = ComplexMul(r.ExitCurrent[k], r.model.ExitLoad[k]);
      const Complex ratio = ComplexDiv(port, r.ThroatVoltage[k]);  // both times the throat area
      EXPECT_NEAR(ratio.re, 1.0, 0.05) << k;
      EXPECT_NEAR(ratio.im, 0.0, 0.05) << k;
      const double coneVolumeVelocity = ComplexAbs(r.ThroatVoltage[k]) * r.model.ThroatArea;
      const double portVelocity = std::sqrt(2.0) * coneVolumeVelocity / (p.areaSqCm * 1e-4);
      EXPECT_NEAR(ExitVelocityAt1W(r, k) / portVelocity, 1.0, 0.05) << k;
    }
    EXPECT_GT(checked, 0);
  }
}

// The mouth radiates what leaves the port: the pipe output is the port's radiated power, on the
// exit's scale (the radiation resistance of the port's own area).
TEST(EndPort, TheMouthIsThePortsArea) {
  Design d = PortedBox({20, 0.1});
  const SweepResults r = Swept(d);
  Design wide = d;
  wide.PipeData[PortAreaSlot] = 0;
  wide.PipeData[ExitSlot] = d.PipeData[PortAreaSlot];  // a plain exit of the port's area
  const SweepResults plain = Swept(wide);
  EXPECT_EQ(r.model.ExitResistance, plain.model.ExitResistance);
  for (int k : {1, 60, 136}) EXPECT_EQ(Norm(r.model.ExitLoad[k]), Norm(plain.model.ExitLoad[k]));
}

}  // namespace
}  // namespace ducton
