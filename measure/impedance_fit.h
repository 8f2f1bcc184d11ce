#pragma once
// The driver's free-air values fitted to its measured impedance:
//   Z(f) = Re + j w Le + (BL)^2 / (Rms + j w Mms + 1 / (j w Cms)),
// written as Re + j w Le + Res / (1 + j Qms (f / fs - fs / f)) with Res = (BL)^2 / Rms, since
// the impedance alone cannot tell BL, Mms and Cms apart. Least squares on the complex values,
// relative to the measured impedance (so that the peak does not outweigh the rest), or on the
// magnitudes alone when the file has no phase.

#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "files/measurement_file.h"

namespace ducton {

struct FitRange {
  double lo = 0.0, hi = std::numeric_limits<double>::infinity();  // Hz, both ends included
};

// Fewer points than this do not pin five values down, nor does a range narrower than this
// (highest over lowest frequency): the peak alone cannot tell R(e) from the motional part.
constexpr int kMinFitPoints = 8;
constexpr double kMinFitSpan = 2.0;
// An RMS error above this share of the measurement's RMS impedance means the model does not
// describe the measurement: 1 % of noise leaves about 1 %.
constexpr double kMostRmsErrorShare = 0.1;

struct ImpedanceFit {
  bool ok = false;
  std::string message;  // why there is no fit
  double re = 0, fs = 0, qms = 0, qes = 0, qts = 0;
  double le = 0;        // henries
  double res = 0;       // the motional resistance at fs, (BL)^2 / Rms, ohms
  double rmsError = 0;  // ohms: of the complex values, or of the magnitudes without a phase
  int points = 0;       // measured points in the range
  // A fit that worked but may be wrong: a value on its bound, or a large RMS error.
  std::vector<std::string> warnings;
};

// The measurement's points within `range`; the resonance must lie inside it.
ImpedanceFit FitImpedance(const Measurement& m, FitRange range = {});

std::complex<double> FittedImpedance(const ImpedanceFit& fit, double hz);

}  // namespace ducton
