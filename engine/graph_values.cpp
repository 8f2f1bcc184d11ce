/*
 * Derives the cone's and the pipe's radiated outputs from the sweep's voltages and currents,
 * combines them into what is heard, and maps levels to canvas rows. The response and the delay
 * phase share the same two outputs, so a change to either output moves both graphs.
 */
#include "engine/graph_values.h"

#include <cmath>

#include "engine/frequency_grid.h"
#include "engine/plot_frame.h"

namespace ducton {
// The throat voltage over the cone's load is the current through it; times Rc, it is the voltage
// across the resistive part alone.
Complex ConeOutput(const SweepResults& r, int k) {
  const double rc = r.model.ConeResistance;
  const Complex t = ComplexDiv(r.ThroatVoltage[k], r.model.ConeLoad[k]);
  return {t.re * rc, t.im * rc};
}

Complex PipeOutput(const SweepResults& r, const SimSettings& s, int k) {
  const double rx = r.model.ExitResistance;
  const Complex p{r.ExitCurrent[k].re * rx, r.ExitCurrent[k].im * rx};
  // With no path difference the rotation table is not read, so it may be stale or empty then.
  if (s.PathDiff != 0.0) return ComplexMul(p, r.PathRotation[k]);
  return p;
}

namespace {

// s = sqrt(Rx / Rc) brings the cone's output to the pipe's scale.
Complex ScaledConeOutput(const SweepResults& r, int k) {
  // Keeps the power unchanged: the scaled output squared over Rx equals the unscaled one squared
  // over Rc.
  const double w = std::sqrt(r.model.ExitResistance / r.model.ConeResistance);
  const Complex c = ConeOutput(r, k);
  return {c.re * w, c.im * w};
}

}  // namespace

Complex ResponseOutput(const SweepResults& r, const SimSettings& s, int k) {
  return ComplexSub(ScaledConeOutput(r, k), PipeOutput(r, s, k));
}

// The operands are swapped against ResponseOutput, which turns the phase by half a cycle and
// leaves its slope, the delay, alone.
double DelayPhase(const SweepResults& r, const SimSettings& s, int k) {
  return ComplexArg(ComplexSub(PipeOutput(r, s, k), ScaledConeOutput(r, k)));
}

ResponseRef ResponseReference(const Design& d, const SimSettings& s) {
  ResponseRef ref;
  ref.RefDb = 4.34 * std::log(1.0 / d.PipeData[HemispheresSlot]) + 102.0;
  // Puts TopDb on the frame's top row at 5.6 rows per dB: RefDb 102 with TopDb 100 gives 12 - 11 =
  // 1, which may lie outside the frame.
  ref.yR = RoundHalfEven(kFrameTop - std::nearbyint((ref.RefDb - s.TopDb) * 5.6));
  return ref;
}

int ClampRow(double y) {
  // NaN and huge values must be caught before the cast to int, which is undefined for them.
  if (std::isnan(y) || y > kFrameBottom) return kFrameBottom;
  if (y < kFrameTop) return kFrameTop;
  return static_cast<int>(y);
}

int LevelRow(int base, double v) {
  if (!(v > 0.0)) v = 2e-8;
  const double d = std::log(v) * 4.343;
  return ClampRow(base - std::nearbyint(5.6 * d));
}

}  // namespace ducton
