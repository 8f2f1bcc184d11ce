/*
 * Solves the network one grid point at a time in complex arithmetic, as the yardstick for the fast
 * sweep. For each point BuildElements turns the model's scalars and damping entry into branch
 * impedances, which SolvePoint then walks from exit to source. The model's exit loads and damping
 * table must be filled beforehand.
 */
#include <cmath>

#include "engine/sweep_steps.h"

namespace ducton {
namespace {

// The driver's admittance is r - j x, with x as below; its reciprocal (r + j x) / d is stored
// because SolvePoint divides voltages by branches.
void DriverBranches(const PipeModel& m, double w, PointNetwork& net) {
  net.CoilBranch = {m.CoilResistance + m.ExtraResistance, m.CoilInductance * w};
  const double r = m.DriverResistance;
  const double x = -m.DriverMass * w + 1.0 / (m.DriverCompliance * w);
  const double d = r * r + x * x;
  net.DriverBranch = {r / d, x / d};
}

Complex StubImpedance(const Design& design, const PipeModel& m, int k, double w) {
  if (m.StubMass == 0.0) return {0.0, 0.0};
  const Complex u{0.0, m.StubCompliance * w};
  const double rs = 16.0 * m.DampingTable[k] / design.PipeData[StubSlot];
  const Complex v = ParallelRX(rs, -m.StubMass * w);
  Complex a = u;
  for (int i = 0; i < 16; ++i) a = ComplexAdd(ComplexParallel(a, v), u);
  return a;
}

}  // namespace

void BuildElements(const Design& design, const PipeModel& model, int k, double w,
                   PointNetwork& net) {
  DriverBranches(model, w, net);
  const double dk = model.DampingTable[k] / model.ElementLength;
  for (int m = 1; m <= kElements; ++m) {
    const double damping = design.SectionDamping[m];
    // Zero damping would divide by zero, so a large resistance stands in for an open branch.
    double r = damping == 0.0 ? 1000000.0 : dk * design.SectionAreas[m] / damping;
    if (m == 1) {
      r = 2.0 * r;
      net.SeriesElement[1] =
          ComplexParallel(Complex{r, 0.0}, Complex{0.0, model.ElementCompliance[1] * w});
    } else {
      net.SeriesElement[m] = {0.0, model.ElementCompliance[m] * w};
    }
    // Multiplied by w below, the loading term grows as sqrt(w).
    const double s = model.MassLoading * damping / std::sqrt(w) + 1.0;
    net.ShuntElement[m] = ParallelRX(r, -model.ElementMass[m] * w * s);
  }
  net.StubImpedance = StubImpedance(design, model, k, w);
  net.SeriesElement[1] = ComplexAdd(net.SeriesElement[1], net.StubImpedance);
  // Left unset without a port; SolvePoint tests the same condition before dividing by it.
  if (model.PortMass != 0.0) net.PortShunt = {0.0, -1.0 / (model.PortMass * w)};
}

// The network is linear, so the walk assumes an exit current of 1 and rescales afterwards: if that
// needs v2 = 4 and the source gives 2, q = 0.5 scales every current and voltage. The throat
// impedance is a ratio and needs no scaling.
void SolvePoint(const PipeModel& model, const PointNetwork& net, int k, SweepResults& results) {
  Complex i{1.0, 0.0};
  Complex v = ComplexMul(i, model.ExitLoad[k]);
  // An end port's mass moves with the mouth's load (pipe_model.cpp says why).
  if (model.PortMass != 0.0) i = ComplexAdd(ComplexDiv(v, net.PortShunt), i);
  for (int m = kElements; m >= 1; --m) {
    i = ComplexAdd(ComplexDiv(v, net.ShuntElement[m]), i);
    v = ComplexAdd(ComplexMul(i, net.SeriesElement[m]), v);
  }
  results.ThroatLoadImpedance[k] = ComplexDiv(v, i);
  const Complex i2 = ComplexAdd(ComplexDiv(v, net.DriverBranch), i);
  const Complex v2 = ComplexAdd(ComplexMul(i2, net.CoilBranch), v);
  const Complex q = ComplexDiv(Complex{model.SourceVoltage, 0.0}, v2);
  results.ThroatVoltage[k] = ComplexMul(v, q);
  results.SourceCurrent[k] = ComplexMul(i2, q);
  results.ExitCurrent[k] = ComplexMul(Complex{1.0, 0.0}, q);
}

void SolveAllPointsReference(const Design& design, const PipeModel& model,
                             const SimSettings& settings, SweepResults& results) {
  PointNetwork net;
  double w = SweepOmega(settings.HzStart, 1);
  for (int k = 1; k <= kPoints; ++k) {
    BuildElements(design, model, k, w, net);
    SolvePoint(model, net, k, results);
    w *= kGridStep;
  }
}

}  // namespace ducton
