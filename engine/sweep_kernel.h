// The body of the fast sweep, compiled once for each instruction set by the file that includes
// it after defining LogLanes. Everything here has internal linkage, so the builds never mix.
//
// All 136 points advance through the ladder together, one element at a time: each element's
// shunt and series step is one loop over independent points, which the compiler vectorises.
// Divisions by impedances become multiplications by admittances, and the damping table is
// used through its inverse, 4 z0 / (ls + lf), which needs no division at all.

#include <cmath>

#include "engine/sweep_lanes.h"
#include "engine/sweep_steps.h"

namespace ducton {
namespace {

constexpr int N = kPoints;

struct PointTables {
  alignas(32) double tableW[N];  // table index k: one grid step below sweep point k
  alignas(32) double w[N];       // sweep point k
  alignas(32) double sqrtW[N];
  alignas(32) double invW[N];
  alignas(32) double losses[N];  // ls + lf, where DampingTable = 4 z0 / (ls + lf)
};

void FillOmegas(std::int32_t hzStart, PointTables& t) {
  const GridPowers& p = GridStepPowers();
  const double w0 = StartOmega(hzStart), root = std::sqrt(w0), inverse = 1.0 / w0;
  for (int j = 0; j < N; ++j) {
    t.tableW[j] = w0 * p.step[j];
    t.w[j] = w0 * p.step[j + 1];
    t.sqrtW[j] = root * p.root[j + 1];
    t.invW[j] = inverse * p.inverse[j + 1];
  }
}

void FillLosses(const LossConstants& c, PointTables& t, SweepLanes& out) {
  const double invWh = 1.0 / c.wh;
  for (int j = 0; j < N; ++j) {
    const double r = t.tableW[j] * invWh;
    t.losses[j] = 1.0 + r * r;
  }
  LogLanes(t.losses);
  const double fourZ0 = 4.0 * c.z0;
  for (int j = 0; j < N; ++j) {
    t.losses[j] = c.sigma * t.losses[j] + c.lf;
    out.damping[j] = fourZ0 / t.losses[j];
  }
}

void FillLoads(const Design& d, const PipeModel& m, const PointTables& t, SweepLanes& out) {
  const RadiationMasses mass = RadiationMass(d, m);
  // 1 / tableW = kGridStep / w
  const double ex = -kGridStep / mass.exit, co = -kGridStep / mass.cone;
  for (int j = 0; j < N; ++j) {
    const double inv = t.invW[j];
    out.exitIm[j] = ex * inv;
    out.coneIm[j] = co * inv;
  }
}

// One element's constants: conductance g = gScale * losses + gFloor, susceptance
// b = mass * w + loaded * sqrt(w), series reactance x = compliance * w.
struct ElementConstants {
  double gScale, gFloor, mass, loaded, compliance;
};

ElementConstants Element(const Design& d, const PipeModel& m, double invFourZ0, int e) {
  const double damping = d.SectionDamping[e];
  const double half = e == 1 ? 0.5 : 1.0;  // element 1 carries a doubled resistance
  ElementConstants c{0.0, half * 1e-6, m.ElementMass[e], m.ElementMass[e] * m.MassLoading * damping,
                     m.ElementCompliance[e]};
  if (damping != 0.0) {
    c.gScale = half * damping / d.SectionAreas[e] * m.ElementLength * invFourZ0;
    c.gFloor = 0.0;
  }
  return c;
}

struct Lanes {
  alignas(32) double re[N];
  alignas(32) double im[N];
};

// Closed stub: 17 series compliances and 16 shunt masses with their damping. Each step
// A <- A / (1 + A Y) + u is carried as a fraction P / Q, so only the end divides; Q is scaled
// back once half-way, so that long lossless stubs cannot overflow it.
void Stub(const Design& d, const PipeModel& m, const LossConstants& c, const PointTables& t,
          Lanes& a) {
  if (m.StubMass == 0.0) {
    for (int j = 0; j < N; ++j) a.re[j] = a.im[j] = 0.0;
    return;
  }
  const double gScale = d.PipeData[StubSlot] / (64.0 * c.z0);
  Lanes q;
  alignas(32) double u[N], yg[N], yb[N];  // series reactance, shunt conductance and susceptance
  for (int j = 0; j < N; ++j) {
    u[j] = m.StubCompliance * t.w[j];
    yg[j] = gScale * t.losses[j];
    yb[j] = m.StubMass * t.w[j];
    a.re[j] = 0.0;
    a.im[j] = u[j];
    q.re[j] = 1.0;
    q.im[j] = 0.0;
  }
  for (int n = 0; n < 16; ++n) {
    for (int j = 0; j < N; ++j) {
      const double qr = q.re[j] + a.re[j] * yg[j] - a.im[j] * yb[j];
      const double qi = q.im[j] + a.re[j] * yb[j] + a.im[j] * yg[j];
      q.re[j] = qr;
      q.im[j] = qi;
      a.re[j] -= u[j] * qi;
      a.im[j] += u[j] * qr;
    }
    if (n != 7) continue;
    for (int j = 0; j < N; ++j) {
      const double scale = 1.0 / (std::fabs(q.re[j]) + std::fabs(q.im[j]));
      q.re[j] *= scale;
      q.im[j] *= scale;
      a.re[j] *= scale;
      a.im[j] *= scale;
    }
  }
  for (int j = 0; j < N; ++j) {
    const double inv = 1.0 / (q.re[j] * q.re[j] + q.im[j] * q.im[j]);
    const double pr = a.re[j], pi = a.im[j];
    a.re[j] = (pr * q.re[j] + pi * q.im[j]) * inv;
    a.im[j] = (pi * q.re[j] - pr * q.im[j]) * inv;
  }
}

// Element 1's series branch: chamber compliance beside the doubled damping resistor, plus stub.
void AddFirstSeries(const ElementConstants& e1, const PointTables& t, Lanes& s) {
  for (int j = 0; j < N; ++j) {
    const double g = e1.gScale * t.losses[j] + e1.gFloor;
    const double x = e1.compliance * t.w[j];
    const double inv = 1.0 / (1.0 + g * g * x * x);
    s.re[j] += g * x * x * inv;
    s.im[j] += x * inv;
  }
}

// i += v (g + j b), then v += i j x, for every point; elements are taken four at a time, so
// that the currents and voltages pass through memory once per four elements.
constexpr int kFused = 1;
static_assert(kElements % kFused == 0, "whole groups of elements");

void ElementSteps(const ElementConstants* c, const PointTables& t, Lanes& i, Lanes& v) {
  for (int j = 0; j < N; ++j) {
    const double ls = t.losses[j], w = t.w[j], sw = t.sqrtW[j];
    double ir = i.re[j], ii = i.im[j], vr = v.re[j], vi = v.im[j];
    for (int e = 0; e < kFused; ++e) {
      const double g = c[e].gScale * ls + c[e].gFloor;
      const double b = c[e].mass * w + c[e].loaded * sw;
      ir += vr * g - vi * b;
      ii += vr * b + vi * g;
      const double x = c[e].compliance * w;
      vr -= ii * x;
      vi += ir * x;
    }
    i.re[j] = ir;
    i.im[j] = ii;
    v.re[j] = vr;
    v.im[j] = vi;
  }
}

// An end port's mass shunts the exit node beside the mouth's load (pipe_model.cpp says why):
// i += v j w M.
void EndPort(const PipeModel& m, const PointTables& t, Lanes& i, const Lanes& v) {
  if (m.PortMass == 0.0) return;
  for (int j = 0; j < N; ++j) {
    const double b = m.PortMass * t.w[j];
    i.re[j] -= v.im[j] * b;
    i.im[j] += v.re[j] * b;
  }
}

void Ladder(const Design& d, const PipeModel& m, const LossConstants& c, const PointTables& t,
            const SweepLanes& out, Lanes& i, Lanes& v) {
  for (int j = 0; j < N; ++j) {
    i.re[j] = 1.0;
    i.im[j] = 0.0;
    v.re[j] = m.ExitResistance;
    v.im[j] = out.exitIm[j];
  }
  EndPort(m, t, i, v);
  const double invFourZ0 = 1.0 / (4.0 * c.z0);
  ElementConstants elements[kElements];  // exit to throat
  for (int e = kElements; e >= 1; --e) elements[kElements - e] = Element(d, m, invFourZ0, e);
  ElementConstants e1 = elements[kElements - 1];
  elements[kElements - 1].compliance = 0.0;  // element 1's series branch follows, with the stub
  for (int e = 0; e < kElements; e += kFused) ElementSteps(elements + e, t, i, v);
  Lanes s1;
  Stub(d, m, c, t, s1);
  AddFirstSeries(e1, t, s1);
  for (int j = 0; j < N; ++j) {
    const double vr = v.re[j] + i.re[j] * s1.re[j] - i.im[j] * s1.im[j];
    v.im[j] += i.re[j] * s1.im[j] + i.im[j] * s1.re[j];
    v.re[j] = vr;
  }
}

void DriverAndSource(const PipeModel& m, const PointTables& t, const Lanes& i, const Lanes& v,
                     SweepLanes& out) {
  const double coilR = m.CoilResistance + m.ExtraResistance;
  const double invC = 1.0 / m.DriverCompliance;
  for (int j = 0; j < N; ++j) {
    const double w = t.w[j];
    const double x = m.DriverMass * w - invC * t.invW[j];
    const double i2r = v.re[j] * m.DriverResistance - v.im[j] * x + i.re[j];
    const double i2i = v.re[j] * x + v.im[j] * m.DriverResistance + i.im[j];
    const double coilX = m.CoilInductance * w;
    const double v2r = i2r * coilR - i2i * coilX + v.re[j];
    const double v2i = i2r * coilX + i2i * coilR + v.im[j];
    const double v2sq = v2r * v2r + v2i * v2i, isq = i.re[j] * i.re[j] + i.im[j] * i.im[j];
    const double scale = m.SourceVoltage / v2sq, invI = 1.0 / isq;
    const double qr = v2r * scale, qi = -v2i * scale;
    out.tlRe[j] = (v.re[j] * i.re[j] + v.im[j] * i.im[j]) * invI;
    out.tlIm[j] = (v.im[j] * i.re[j] - v.re[j] * i.im[j]) * invI;
    out.tvRe[j] = v.re[j] * qr - v.im[j] * qi;
    out.tvIm[j] = v.re[j] * qi + v.im[j] * qr;
    out.scRe[j] = i2r * qr - i2i * qi;
    out.scIm[j] = i2r * qi + i2i * qr;
    out.ecRe[j] = qr;
    out.ecIm[j] = qi;
  }
}

// |throat voltage|, |exit current|, |throat impedance|, |exit load| <= 1e30 and
// 1e-30 <= |source current|, |cone load| <= 1e30 (NaN fails every comparison). With the
// model's scalars within the same bounds, no graph value derived from these can exceed about
// 1e270, so none overflows (sweep_fast.cpp says why).
bool WithinBounds(const SweepLanes& o, double coneResistance) {
  constexpr double kHigh = 1e60, kLow = 1e-60;  // the bounds, squared
  const double rc2 = coneResistance * coneResistance;
  int bad = 0;
  for (int j = 0; j < N; ++j) {
    const double tv = o.tvRe[j] * o.tvRe[j] + o.tvIm[j] * o.tvIm[j];
    const double ec = o.ecRe[j] * o.ecRe[j] + o.ecIm[j] * o.ecIm[j];
    const double tl = o.tlRe[j] * o.tlRe[j] + o.tlIm[j] * o.tlIm[j];
    const double sc = o.scRe[j] * o.scRe[j] + o.scIm[j] * o.scIm[j];
    const double cl = rc2 + o.coneIm[j] * o.coneIm[j];
    const double ex = o.exitIm[j] * o.exitIm[j];
    bad |= !(tv <= kHigh) | !(ec <= kHigh) | !(tl <= kHigh) | !(ex <= kHigh);
    bad |= !(sc <= kHigh) | !(sc >= kLow) | !(cl <= kHigh) | !(cl >= kLow);
  }
  return bad == 0;
}

void SolveLanes(Design& d, const PipeModel& m, const SimSettings& s, SweepLanes& out) {
  PointTables t;
  FillOmegas(s.HzStart, t);
  const LossConstants c = Losses(d, m);
  FillLosses(c, t, out);
  FillLoads(d, m, t, out);
  Lanes i, v;
  Ladder(d, m, c, t, out, i, v);
  DriverAndSource(m, t, i, v, out);
  out.bounded = WithinBounds(out, m.ConeResistance);
}

}  // namespace
}  // namespace ducton
