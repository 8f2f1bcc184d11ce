/*
 * Turns the complex results of one sweep into curves for the graphs. Each level curve takes a base
 * row, fills its values point by point as squared magnitudes and has them mapped so that 10 dB is
 * 56 rows. The group delay instead keeps signed seconds and places its own rows. The results are
 * only read, so a sweep must have filled them first.
 */
#include <cmath>

#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "engine/plot_frame.h"

namespace ducton {
namespace {

double Norm(Complex a) { return a.re * a.re + a.im * a.im; }

// Maps every value of a level series onto its rows.
GraphSeries LevelRows(GraphSeries g, Rows rows) {
  if (rows == Rows::Skipped) return g;
  for (int k = 1; k <= g.last; ++k) g.row[k] = LevelRow(g.base, g.value[k]);
  return g;
}

}  // namespace

GraphSeries ResponseSeries(const Design& d, const SimSettings& s, const SweepResults& r,
                           Rows rows) {
  GraphSeries g;
  g.base = ResponseReference(d, s).yR;
  const double rx = r.model.ExitResistance;
  // Dividing the squared output by Rx gives a power; a power of 1 lands on yR, the row that stands
  // for RefDb.
  for (int k = 1; k <= g.last; ++k) g.value[k] = Norm(ResponseOutput(r, s, k)) / rx;
  return LevelRows(g, rows);
}

GraphSeries ExcursionSeries(const SimSettings& s, const SweepResults& r, Rows rows) {
  GraphSeries g;
  g.base = 124;
  g.last = kPoints;
  double w = StartOmega(s.HzStart);
  for (int k = 1; k <= g.last; ++k) {
    // Velocity over w is displacement; 1414.214 is 1000 times sqrt 2, from rms metres to peak
    // millimetres.
    const double x = 1414.214 * ComplexAbs(r.ThroatVoltage[k]) / w;
    // The throat's motion times throat area over cone area is the cone's. A peak of 1 mm lands on
    // row 124; 10 mm squares to 100, which is 20 dB or 112 rows higher, on the frame's top row 12.
    const double cone = x * r.model.AreaRatio;
    g.value[k] = cone * cone;
    w *= kGridStep;
  }
  return LevelRows(g, rows);
}

GraphSeries ImpedanceSeries(const SweepResults& r, Rows rows) {
  GraphSeries g;
  g.base = kFrameBottom;
  for (int k = 1; k <= g.last; ++k) {
    // Relative to the coil resistance: a ratio of 1 lies on the bottom row 348, a ratio of 10 on
    // row 236.
    const double z =
        r.model.SourceVoltage / (r.model.CoilResistance * ComplexAbs(r.SourceCurrent[k]));
    g.value[k] = z * z;
  }
  return LevelRows(g, rows);
}

GraphSeries GroupDelaySeries(const SimSettings& s, const SweepResults& r, Rows rows) {
  GraphSeries g;
  g.base = kDashedRow;
  // 224 rows lie between the dashed row 236 and the top row 12, so a delay of MsecScale
  // milliseconds just reaches the top.
  const double rowsPerSecond = 224000.0 / s.MsecScale;
  double wa = StartOmega(s.HzStart);
  double wb = wa * kGridStep;
  double p = 0.0;
  for (int k = 1; k <= g.last; ++k) {
    const double phi = DelayPhase(r, s, k);
    // The first point has no earlier phase to compare with, so its delay comes out as 0.
    if (k == 1) p = phi;
    // Undoes the wrap of a falling phase: with p = -3.1 and phi = 3.1, p becomes 3.1832 and the
    // difference 0.0832 instead of -6.2.
    if (phi > 2.5 && p < -2.5) p = p + 6.2832;
    // wa and wb equal SweepOmega(k - 1) and SweepOmega(k) here.
    const double tau = (p - phi) / (wb - wa);
    g.value[k] = tau;
    if (rows == Rows::Mapped) g.row[k] = ClampRow(kDashedRow - std::nearbyint(tau * rowsPerSecond));
    wa *= kGridStep;
    wb *= kGridStep;
    p = phi;
  }
  return g;
}

GraphSeries ConeSeries(const Design& d, const SimSettings& s, const SweepResults& r, Rows rows) {
  GraphSeries g;
  g.base = ResponseReference(d, s).yR;
  for (int k = 1; k <= g.last; ++k) g.value[k] = Norm(ConeOutput(r, k)) / r.model.ConeResistance;
  return LevelRows(g, rows);
}

GraphSeries PipeSeries(const Design& d, const SimSettings& s, const SweepResults& r, Rows rows) {
  GraphSeries g;
  g.base = ResponseReference(d, s).yR;
  for (int k = 1; k <= g.last; ++k) g.value[k] = Norm(PipeOutput(r, s, k)) / r.model.ExitResistance;
  return LevelRows(g, rows);
}

GraphSeries ThroatSeries(const SweepResults& r, Rows rows) {
  GraphSeries g;
  g.base = kDashedRow;
  const double rc = r.model.ConeResistance;
  for (int k = 1; k <= g.last; ++k) {
    const Complex z{r.ThroatLoadImpedance[k].re / rc, r.ThroatLoadImpedance[k].im / rc};
    g.value[k] = Norm(z);
  }
  return LevelRows(g, rows);
}

}  // namespace ducton
