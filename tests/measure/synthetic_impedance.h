#pragma once
// Impedances of made-up drivers, the way they arise from the physical values, measured with a
// little noise: what the fit must get back.

#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>

#include "engine/frequency_grid.h"
#include "files/measurement_file.h"

namespace ducton {

constexpr double kRhoC2Litres = 1.3872e8;  // 1000 rho c^2: compliance to litres

// A driver by its physical values, the way its impedance arises.
struct Driver {
  const char* name;
  double re, leMh, sdCm2, mmsG, fs, qms, qes;

  double Omega() const { return 2.0 * kPi * fs; }
  double Mms() const { return mmsG * 1e-3; }
  double Cms() const { return 1.0 / (Omega() * Omega() * Mms()); }
  double Rms() const { return Omega() * Mms() / qms; }
  double Bl2() const { return Omega() * Mms() * re / qes; }
  double SdSquareMetres() const { return sdCm2 * 1e-4; }
  double Vas() const { return SdSquareMetres() * SdSquareMetres() * Cms() * kRhoC2Litres; }
  double Qts() const { return qms * qes / (qms + qes); }
};

inline const Driver kDrivers[] = {
    {"3 inch", 3.2, 0.05, 28, 2.5, 90, 3.0, 0.9},   {"5 inch", 5.6, 0.35, 85, 8, 55, 4.2, 0.45},
    {"6.5 inch", 6.0, 0.6, 132, 16, 38, 2.5, 0.38}, {"8 inch", 6.4, 0.9, 220, 28, 30, 5.5, 0.42},
    {"10 inch", 3.6, 1.1, 330, 60, 24, 7.0, 0.35},  {"12 inch", 5.3, 1.6, 480, 95, 22, 4.5, 0.5},
    {"15 inch", 5.5, 2.2, 855, 160, 18, 8.0, 0.3},
};

struct Load {
  double addedMassG = 0;  // glued to the cone
  double boxLitres = 0;   // a closed box behind it; 0 is free air
};

inline std::complex<double> Impedance(const Driver& d, const Load& load, double hz) {
  const double w = 2.0 * kPi * hz;
  double cms = d.Cms();
  if (load.boxLitres > 0) {
    const double sd = d.SdSquareMetres();
    const double box = load.boxLitres / (sd * sd * kRhoC2Litres);
    cms = cms * box / (cms + box);
  }
  const std::complex<double> j(0.0, 1.0);
  const std::complex<double> mechanical =
      d.Rms() + j * w * (d.Mms() + load.addedMassG * 1e-3) + 1.0 / (j * w * cms);
  return d.re + j * w * d.leMh * 1e-3 + d.Bl2() / mechanical;
}

// 10 Hz to 20 kHz in 1/24 octave (or finer), with 1 % of noise on the magnitude and 1 degree
// on the phase.
inline Measurement Measure(const Driver& d, const Load& load, bool phase, unsigned seed,
                           int perOctave = 24) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  Measurement m;
  m.kind = MeasurementKind::Impedance;
  m.hasPhase = phase;
  for (int i = 0; i <= 11 * perOctave; ++i) {
    const double hz = 10.0 * std::pow(2.0, i / static_cast<double>(perOctave));
    const std::complex<double> z = Impedance(d, load, hz);
    const double magnitude = std::abs(z) * (1.0 + 0.01 * noise(random));
    const double degrees = std::arg(z) * 180.0 / kPi + noise(random);
    m.points.push_back({hz, magnitude, phase ? degrees : 0.0});
  }
  return m;
}

// As a measurement program writes it: a header, tab-separated columns, four decimals.
inline std::string ZmaText(const Measurement& m) {
  std::ostringstream text;
  text << "* synthetic\nHz\tohms\tdeg\n";
  text.precision(4);
  text << std::fixed;
  for (const MeasuredPoint& p : m.points) {
    text << p.hz << "\t" << p.magnitude;
    if (m.hasPhase) text << "\t" << p.phaseDegrees;
    text << "\n";
  }
  return text.str();
}

}  // namespace ducton
