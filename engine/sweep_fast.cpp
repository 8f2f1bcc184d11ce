// All 136 points advance through the ladder together, one element at a time, so the inner loops
// run over independent points and vectorise. Every division by an impedance of the network is
// done as a multiplication by its admittance.
#include <cmath>

#include "engine/sweep_steps.h"

namespace ducton {
namespace {

constexpr int N = kPoints;

struct Lanes {
  alignas(64) double re[N];
  alignas(64) double im[N];
};

struct PointTables {
  alignas(64) double w[N];  // sweep frequency
  alignas(64) double sqrtW[N];
  alignas(64) double invDk[N];  // ElementLength / DampingTable
};

void FillTables(const PipeModel& m, const SimSettings& s, PointTables& t) {
  double w = SweepOmega(s.HzStart, 1);
  for (int j = 0; j < N; ++j) {
    t.w[j] = w;
    w *= kGridStep;
  }
  for (int j = 0; j < N; ++j) t.sqrtW[j] = std::sqrt(t.w[j]);
  for (int j = 0; j < N; ++j) t.invDk[j] = m.ElementLength / m.DampingTable[j + 1];
}

// Damping conductance of element e at every point: 1/r, with the fixed 1e6 ohm when undamped.
void Conductance(const Design& d, const PointTables& t, int e, double* g) {
  const double damping = d.SectionDamping[e];
  const double scale = e == 1 ? 0.5 : 1.0;  // element 1 carries a doubled resistance
  if (damping == 0.0) {
    for (int j = 0; j < N; ++j) g[j] = scale * 1e-6;
    return;
  }
  const double c = scale * damping / d.SectionAreas[e];
  for (int j = 0; j < N; ++j) g[j] = c * t.invDk[j];
}

// I += V * (g + j*b): the shunt mass with its damping resistor.
void Shunt(const Design& d, const PipeModel& m, const PointTables& t, int e, const Lanes& v,
           Lanes& i) {
  alignas(64) double g[N];
  Conductance(d, t, e, g);
  const double mass = m.ElementMass[e];
  const double loaded = m.ElementMass[e] * m.MassLoading * d.SectionDamping[e];
  for (int j = 0; j < N; ++j) {
    const double b = mass * t.w[j] + loaded * t.sqrtW[j];
    i.re[j] += v.re[j] * g[j] - v.im[j] * b;
    i.im[j] += v.re[j] * b + v.im[j] * g[j];
  }
}

// V += I * j*x: the series compliance of elements 2..32.
void Series(const PipeModel& m, const PointTables& t, int e, const Lanes& i, Lanes& v) {
  const double c = m.ElementCompliance[e];
  for (int j = 0; j < N; ++j) {
    const double x = c * t.w[j];
    v.re[j] -= i.im[j] * x;
    v.im[j] += i.re[j] * x;
  }
}

// Closed stub: 17 series compliances, 16 shunt masses with their damping.
void Stub(const Design& d, const PipeModel& m, const PointTables& t, Lanes& a) {
  if (m.StubMass == 0.0) {
    for (int j = 0; j < N; ++j) a.re[j] = a.im[j] = 0.0;
    return;
  }
  alignas(64) double u[N], yg[N], yb[N];
  for (int j = 0; j < N; ++j) {
    u[j] = m.StubCompliance * t.w[j];
    yg[j] = d.PipeData[StubSlot] / (16.0 * m.DampingTable[j + 1]);
    yb[j] = m.StubMass * t.w[j];
    a.re[j] = 0.0;
    a.im[j] = u[j];
  }
  for (int n = 0; n < 16; ++n) {
    for (int j = 0; j < N; ++j) {
      // A in parallel with the shunt = A / (1 + A*Y)
      const double dr = 1.0 + a.re[j] * yg[j] - a.im[j] * yb[j];
      const double di = a.re[j] * yb[j] + a.im[j] * yg[j];
      const double inv = 1.0 / (dr * dr + di * di);
      const double pr = (a.re[j] * dr + a.im[j] * di) * inv;
      const double pi = (a.im[j] * dr - a.re[j] * di) * inv;
      a.re[j] = pr;
      a.im[j] = pi + u[j];
    }
  }
}

// Element 1's series branch: chamber compliance beside the doubled damping resistor, plus stub.
void FirstSeries(const Design& d, const PipeModel& m, const PointTables& t, Lanes& s) {
  Stub(d, m, t, s);
  alignas(64) double g[N];
  Conductance(d, t, 1, g);
  const double c = m.ElementCompliance[1];
  for (int j = 0; j < N; ++j) {
    const double x = c * t.w[j];
    const double inv = 1.0 / (1.0 + g[j] * g[j] * x * x);
    s.re[j] += g[j] * x * x * inv;
    s.im[j] += x * inv;
  }
}

void Ladder(const Design& d, const PipeModel& m, const PointTables& t, Lanes& i, Lanes& v) {
  for (int j = 0; j < N; ++j) {
    i.re[j] = 1.0;
    i.im[j] = 0.0;
    v.re[j] = m.ExitLoad[j + 1].re;
    v.im[j] = m.ExitLoad[j + 1].im;
  }
  for (int e = kElements; e >= 2; --e) {
    Shunt(d, m, t, e, v, i);
    Series(m, t, e, i, v);
  }
  Shunt(d, m, t, 1, v, i);
  Lanes s1;
  FirstSeries(d, m, t, s1);
  for (int j = 0; j < N; ++j) {
    const double vr = v.re[j] + i.re[j] * s1.re[j] - i.im[j] * s1.im[j];
    v.im[j] += i.re[j] * s1.im[j] + i.im[j] * s1.re[j];
    v.re[j] = vr;
  }
}

void DriverAndSource(const PipeModel& m, const PointTables& t, const Lanes& i, const Lanes& v,
                     SweepResults& r) {
  const double coilR = m.CoilResistance + m.ExtraResistance;
  for (int j = 0; j < N; ++j) {
    const double w = t.w[j];
    const double x = m.DriverMass * w - 1.0 / (m.DriverCompliance * w);
    const double i2r = v.re[j] * m.DriverResistance - v.im[j] * x + i.re[j];
    const double i2i = v.re[j] * x + v.im[j] * m.DriverResistance + i.im[j];
    const double coilX = m.CoilInductance * w;
    const double v2r = i2r * coilR - i2i * coilX + v.re[j];
    const double v2i = i2r * coilX + i2i * coilR + v.im[j];
    const double scale = m.SourceVoltage / (v2r * v2r + v2i * v2i);
    const double qr = v2r * scale, qi = -v2i * scale;
    const int k = j + 1;
    r.ThroatLoadImpedance[k] = ComplexDiv(Complex{v.re[j], v.im[j]}, Complex{i.re[j], i.im[j]});
    r.ThroatVoltage[k] = {v.re[j] * qr - v.im[j] * qi, v.re[j] * qi + v.im[j] * qr};
    r.SourceCurrent[k] = {i2r * qr - i2i * qi, i2r * qi + i2i * qr};
    r.ExitCurrent[k] = {qr, qi};
  }
}

}  // namespace

void SolveAllPoints(const Design& design, const PipeModel& model, const SimSettings& settings,
                    SweepResults& results) {
  PointTables t;
  FillTables(model, settings, t);
  Lanes i, v;
  Ladder(design, model, t, i, v);
  DriverAndSource(model, t, i, v, results);
}

}  // namespace ducton
