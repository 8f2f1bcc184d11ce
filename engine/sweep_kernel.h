// The body of the fast sweep, compiled once for each instruction set by the file that includes
// it after defining Vec (its vector of doubles), kBlock (vectors per block) and LogLanes.
// Everything here has internal linkage, so the builds never mix.
//
// After one pass for the damping table, the points go through the network a block of vectors at
// a time, and a block stays in registers from the exit to the source: the ladder, the stub and
// chamber, the driver and the bounds. Divisions by impedances become multiplications by
// admittances, and the damping table is used through its inverse, 4 z0 / (ls + lf), which needs
// no division at all. Each value is written as one expression in the same order in every build,
// so builds that fuse multiply-adds alike give the same bits whatever their vector width.

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/sweep_lanes.h"
#include "engine/sweep_steps.h"

namespace ducton {
namespace {

constexpr int N = kPoints;
constexpr int kWidth = static_cast<int>(sizeof(Vec) / sizeof(double));
static_assert(N % kWidth == 0, "whole vectors");
using Mask = decltype(Vec{} < Vec{});

Vec Load(const double* p) {
  Vec v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(double* p, Vec v) { std::memcpy(p, &v, sizeof v); }

Vec Splat(double x) {
  Vec v;
  for (int l = 0; l < kWidth; ++l) v[l] = x;
  return v;
}

Vec Abs(Vec v) {
  Mask bits;
  std::memcpy(&bits, &v, sizeof v);
  bits &= 0x7fffffffffffffffLL;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// ls + lf for every point, where DampingTable = 4 z0 / (ls + lf).
void FillLosses(std::int32_t hzStart, const LossConstants& c, double* losses, SweepLanes& out) {
  const GridPowers& p = GridStepPowers();
  const double w0 = StartOmega(hzStart), invWh = 1.0 / c.wh;
  for (int j = 0; j < N; j += kWidth) {
    const Vec r = w0 * Load(p.step + j) * invWh;  // table index j + 1: one step below the point
    Store(losses + j, 1.0 + r * r);
  }
  LogLanes(losses);
  const double fourZ0 = 4.0 * c.z0;
  for (int j = 0; j < N; j += kWidth) {
    const Vec ls = c.sigma * Load(losses + j) + c.lf;
    Store(losses + j, ls);
    Store(out.damping + j, fourZ0 / ls);
  }
}

// One element's constants: conductance g = gScale * losses + gFloor, susceptance
// b = mass * w + loaded * sqrt(w), series reactance x = compliance * w.
struct ElementConstants {
  double gScale, gFloor, mass, loaded, compliance;
};

ElementConstants Element(const Design& d, const PipeScalars& m, double invFourZ0, int e) {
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

// What every block reads: the model, the tables' constants and the elements, exit to throat.
struct Network {
  const PipeScalars* m;
  double w0, root, inverse;   // w0 and its square root and inverse
  double exitMass, coneMass;  // -kGridStep / radiation mass: 1 / tableW = kGridStep / w
  double stubScale;           // the stub's conductance per unit of ls + lf
  const double* losses;
  ElementConstants elements[kElements];
  ElementConstants first;  // element 1 whole; in `elements` its series branch is left out
};

Network Prepare(Design& d, const PipeScalars& m, const LossConstants& c, const double* losses,
                std::int32_t hzStart) {
  Network n;
  n.m = &m;
  n.w0 = StartOmega(hzStart);
  n.root = std::sqrt(n.w0);
  n.inverse = 1.0 / n.w0;
  const RadiationMasses mass = RadiationMass(d, m);
  n.exitMass = -kGridStep / mass.exit;
  n.coneMass = -kGridStep / mass.cone;
  n.stubScale = d.PipeData[StubSlot] / (64.0 * c.z0);
  n.losses = losses;
  const double invFourZ0 = 1.0 / (4.0 * c.z0);
  for (int e = kElements; e >= 1; --e) n.elements[kElements - e] = Element(d, m, invFourZ0, e);
  n.first = n.elements[kElements - 1];
  n.elements[kElements - 1].compliance = 0.0;  // element 1's series branch follows, with the stub
  return n;
}

// A block of points: where each vector sits on the grid, and the current and voltage at its
// node of the ladder.
template <int B>
struct Block {
  Vec w[B], sqrtW[B], invW[B], losses[B], exitIm[B];
  Vec ir[B], ii[B], vr[B], vi[B];
};

template <int B>
void StartBlock(const Network& n, int j, Block<B>& k) {
  const GridPowers& p = GridStepPowers();
  for (int b = 0; b < B; ++b, j += kWidth) {
    k.w[b] = n.w0 * Load(p.step + j + 1);
    k.sqrtW[b] = n.root * Load(p.root + j + 1);
    k.invW[b] = n.inverse * Load(p.inverse + j + 1);
    k.losses[b] = Load(n.losses + j);
    k.exitIm[b] = n.exitMass * k.invW[b];
    k.ir[b] = Splat(1.0);
    k.ii[b] = Splat(0.0);
    k.vr[b] = Splat(n.m->ExitResistance);
    k.vi[b] = k.exitIm[b];
  }
}

// An end port's mass shunts the exit node beside the mouth's load (pipe_model.cpp says why):
// i += v j w M.
template <int B>
void EndPort(const PipeScalars& m, Block<B>& k) {
  if (m.PortMass == 0.0) return;
  for (int b = 0; b < B; ++b) {
    const Vec y = m.PortMass * k.w[b];
    k.ir[b] -= k.vi[b] * y;
    k.ii[b] += k.vr[b] * y;
  }
}

// i += v (g + j b), then v += i j x, every element from the exit to the throat.
template <int B>
void Elements(const Network& n, Block<B>& k) {
  for (const ElementConstants& c : n.elements) {
    for (int b = 0; b < B; ++b) {
      const Vec g = c.gScale * k.losses[b] + c.gFloor;
      const Vec y = c.mass * k.w[b] + c.loaded * k.sqrtW[b];
      k.ir[b] += k.vr[b] * g - k.vi[b] * y;
      k.ii[b] += k.vr[b] * y + k.vi[b] * g;
      const Vec x = c.compliance * k.w[b];
      k.vr[b] -= k.ii[b] * x;
      k.vi[b] += k.ir[b] * x;
    }
  }
}

template <int B>
struct Impedance {
  Vec re[B], im[B];
};

// Closed stub: 17 series compliances and 16 shunt masses with their damping. Each step
// A <- A / (1 + A Y) + u is carried as a fraction P / Q, so only the end divides; Q is scaled
// back once half-way, so that long lossless stubs cannot overflow it.
template <int B>
void Stub(const Network& n, const Block<B>& k, Impedance<B>& a) {
  const PipeScalars& m = *n.m;
  if (m.StubMass == 0.0) {
    for (int b = 0; b < B; ++b) a.re[b] = a.im[b] = Splat(0.0);
    return;
  }
  Vec u[B], yg[B], yb[B];  // series reactance, shunt conductance and susceptance
  Impedance<B> q;
  for (int b = 0; b < B; ++b) {
    u[b] = m.StubCompliance * k.w[b];
    yg[b] = n.stubScale * k.losses[b];
    yb[b] = m.StubMass * k.w[b];
    a.re[b] = Splat(0.0);
    a.im[b] = u[b];
    q.re[b] = Splat(1.0);
    q.im[b] = Splat(0.0);
  }
  for (int s = 0; s < 16; ++s) {
    for (int b = 0; b < B; ++b) {
      const Vec qr = q.re[b] + a.re[b] * yg[b] - a.im[b] * yb[b];
      const Vec qi = q.im[b] + a.re[b] * yb[b] + a.im[b] * yg[b];
      q.re[b] = qr;
      q.im[b] = qi;
      a.re[b] -= u[b] * qi;
      a.im[b] += u[b] * qr;
    }
    if (s != 7) continue;
    for (int b = 0; b < B; ++b) {
      const Vec scale = 1.0 / (Abs(q.re[b]) + Abs(q.im[b]));
      q.re[b] *= scale;
      q.im[b] *= scale;
      a.re[b] *= scale;
      a.im[b] *= scale;
    }
  }
  for (int b = 0; b < B; ++b) {
    const Vec inv = 1.0 / (q.re[b] * q.re[b] + q.im[b] * q.im[b]);
    const Vec pr = a.re[b], pi = a.im[b];
    a.re[b] = (pr * q.re[b] + pi * q.im[b]) * inv;
    a.im[b] = (pi * q.re[b] - pr * q.im[b]) * inv;
  }
}

// Element 1's series branch: chamber compliance beside the doubled damping resistor, plus stub;
// then its step v += i s.
template <int B>
void FirstSeries(const Network& n, Block<B>& k) {
  Impedance<B> s;
  Stub(n, k, s);
  const ElementConstants& e1 = n.first;
  for (int b = 0; b < B; ++b) {
    const Vec g = e1.gScale * k.losses[b] + e1.gFloor;
    const Vec x = e1.compliance * k.w[b];
    const Vec inv = 1.0 / (1.0 + g * g * x * x);
    s.re[b] += g * x * x * inv;
    s.im[b] += x * inv;
    const Vec vr = k.vr[b] + k.ir[b] * s.re[b] - k.ii[b] * s.im[b];
    k.vi[b] += k.ir[b] * s.im[b] + k.ii[b] * s.re[b];
    k.vr[b] = vr;
  }
}

// |throat voltage|, |exit current|, |throat impedance|, |exit load| <= 1e30 and
// 1e-30 <= |source current|, |cone load| <= 1e30 (NaN fails every comparison). With the
// model's scalars within the same bounds, no graph value derived from these can exceed about
// 1e270, so none overflows (sweep_fast.cpp says why).
struct Outputs {
  Vec tlRe, tlIm, tvRe, tvIm, scRe, scIm, ecRe, ecIm, coneIm;
};

[[gnu::always_inline]] inline Mask OutOfBounds(const Outputs& o, Vec exitIm,
                                               double coneResistance) {
  constexpr double kHigh = 1e60, kLow = 1e-60;  // the bounds, squared
  const double rc2 = coneResistance * coneResistance;
  const Vec tv = o.tvRe * o.tvRe + o.tvIm * o.tvIm;
  const Vec ec = o.ecRe * o.ecRe + o.ecIm * o.ecIm;
  const Vec tl = o.tlRe * o.tlRe + o.tlIm * o.tlIm;
  const Vec sc = o.scRe * o.scRe + o.scIm * o.scIm;
  const Vec cl = rc2 + o.coneIm * o.coneIm;
  const Vec ex = exitIm * exitIm;
  Mask bad = ~(tv <= kHigh) | ~(ec <= kHigh) | ~(tl <= kHigh) | ~(ex <= kHigh);
  return bad | ~(sc <= kHigh) | ~(sc >= kLow) | ~(cl <= kHigh) | ~(cl >= kLow);
}

[[gnu::always_inline]] inline void StoreOutputs(const Outputs& o, Vec exitIm, int j,
                                                SweepLanes& out) {
  Store(out.tlRe + j, o.tlRe);
  Store(out.tlIm + j, o.tlIm);
  Store(out.tvRe + j, o.tvRe);
  Store(out.tvIm + j, o.tvIm);
  Store(out.scRe + j, o.scRe);
  Store(out.scIm + j, o.scIm);
  Store(out.ecRe + j, o.ecRe);
  Store(out.ecIm + j, o.ecIm);
  Store(out.coneIm + j, o.coneIm);
  Store(out.exitIm + j, exitIm);
}

// The driver's branch and the coil, then the scale that makes the source voltage its own.
template <int B>
Mask DriverAndSource(const Network& n, const Block<B>& k, int j, SweepLanes& out) {
  const PipeScalars& m = *n.m;
  const double coilR = m.CoilResistance + m.ExtraResistance;
  const double invC = 1.0 / m.DriverCompliance;
  Mask bad{};
  for (int b = 0; b < B; ++b, j += kWidth) {
    const Vec w = k.w[b], ir = k.ir[b], ii = k.ii[b], vr = k.vr[b], vi = k.vi[b];
    const Vec x = m.DriverMass * w - invC * k.invW[b];
    const Vec i2r = vr * m.DriverResistance - vi * x + ir;
    const Vec i2i = vr * x + vi * m.DriverResistance + ii;
    const Vec coilX = m.CoilInductance * w;
    const Vec v2r = i2r * coilR - i2i * coilX + vr;
    const Vec v2i = i2r * coilX + i2i * coilR + vi;
    const Vec v2sq = v2r * v2r + v2i * v2i, isq = ir * ir + ii * ii;
    const Vec scale = m.SourceVoltage / v2sq, invI = 1.0 / isq;
    const Vec qr = v2r * scale, qi = -v2i * scale;
    Outputs o;
    o.tlRe = (vr * ir + vi * ii) * invI;
    o.tlIm = (vi * ir - vr * ii) * invI;
    o.tvRe = vr * qr - vi * qi;
    o.tvIm = vr * qi + vi * qr;
    o.scRe = i2r * qr - i2i * qi;
    o.scIm = i2r * qi + i2i * qr;
    o.ecRe = qr;
    o.ecIm = qi;
    o.coneIm = n.coneMass * k.invW[b];
    bad |= OutOfBounds(o, k.exitIm[b], m.ConeResistance);
    StoreOutputs(o, k.exitIm[b], j, out);
  }
  return bad;
}

template <int B>
Mask SolveBlock(const Network& n, int j, SweepLanes& out) {
  Block<B> k;
  StartBlock(n, j, k);
  EndPort(*n.m, k);
  Elements(n, k);
  FirstSeries(n, k);
  return DriverAndSource(n, k, j, out);
}

bool AnyLane(Mask bad) {
  long long any = 0;
  for (int l = 0; l < kWidth; ++l) any |= bad[l];
  return any != 0;
}

void SolveLanes(Design& d, const PipeScalars& m, const SimSettings& s, SweepLanes& out) {
  alignas(64) double losses[N];
  const LossConstants c = Losses(d, m);
  FillLosses(s.HzStart, c, losses, out);
  const Network n = Prepare(d, m, c, losses, s.HzStart);
  constexpr int kPerBlock = kBlock * kWidth, kWhole = N / kPerBlock * kPerBlock;
  constexpr int kRest = (N - kWhole) / kWidth;  // vectors in a last, smaller block
  Mask bad{};
  for (int j = 0; j < kWhole; j += kPerBlock) bad |= SolveBlock<kBlock>(n, j, out);
  if constexpr (kRest > 0) bad |= SolveBlock<kRest>(n, kWhole, out);
  out.bounded = !AnyLane(bad);
}

// The even and odd lanes of the complex values whose real parts are re and imaginary parts im.
template <std::size_t... L>
void StoreComplex(Vec re, Vec im, Complex* to, std::index_sequence<L...>) {
  constexpr int h = kWidth / 2;
  const Vec low = __builtin_shufflevector(re, im, (L % 2 ? kWidth + L / 2 : L / 2)...);
  const Vec high = __builtin_shufflevector(re, im, (L % 2 ? kWidth + h + L / 2 : h + L / 2)...);
  std::memcpy(static_cast<void*>(to), &low, sizeof low);  // Complex is trivially copyable
  std::memcpy(static_cast<void*>(to + h), &high, sizeof high);
}

void StoreComplex(const double* re, const double* im, Complex* to) {
  StoreComplex(Load(re), Load(im), to, std::make_index_sequence<kWidth>());
}

void TakeLanes(const SweepLanes& l, const PipeScalars& m, SweepResults& r) {
  static_cast<PipeScalars&>(r.model) = m;
  const Vec exitRe = Splat(m.ExitResistance), coneRe = Splat(m.ConeResistance);
  const auto seq = std::make_index_sequence<kWidth>();
  for (int j = 0; j < N; j += kWidth) {
    StoreComplex(exitRe, Load(l.exitIm + j), &r.model.ExitLoad[j + 1], seq);
    StoreComplex(coneRe, Load(l.coneIm + j), &r.model.ConeLoad[j + 1], seq);
    std::memcpy(&r.model.DampingTable[j + 1], l.damping + j, sizeof(Vec));
    StoreComplex(l.tvRe + j, l.tvIm + j, &r.ThroatVoltage[j + 1]);
    StoreComplex(l.scRe + j, l.scIm + j, &r.SourceCurrent[j + 1]);
    StoreComplex(l.ecRe + j, l.ecIm + j, &r.ExitCurrent[j + 1]);
    StoreComplex(l.tlRe + j, l.tlIm + j, &r.ThroatLoadImpedance[j + 1]);
  }
}

}  // namespace
}  // namespace ducton
