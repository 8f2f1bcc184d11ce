/*
 * Turns a design into the element values of an electrical analog network, everything referred to
 * the throat. ComputeGeometry must run first, since PrepareModel builds on its areas and lengths;
 * PrepareModel then derives the scalars and, from them, the loads and damping at each grid
 * frequency. The design is not just read: zero or tiny values are repaired in place and the taper
 * is applied again. The path rotation depends on the settings alone, so it is kept apart and can
 * outlive a change of design.
 */
#include <cmath>

#include "engine/drivers.h"
#include "engine/end_port.h"
#include "engine/sweep_steps.h"

namespace ducton {
namespace {

double Sq(double v) { return v * v; }

using DriverValuesArray = std::array<double, kSlots>;

// Runs before the other steps of PrepareScalars, which read the cone diameter and area ratio set
// here.
void ConeAndThroat(const DriverValuesArray& driver, PipeScalars& m) {
  m.ConeDiameter = driver[DiameterSlot] * 0.001;
  m.ConeArea = m.ConeDiameter * m.ConeDiameter * kPi * 0.25;
  m.AreaRatio = m.ThroatArea / m.ConeArea;
  // The diameter of a circle with the throat's area.
  m.ThroatDiameter = std::sqrt(m.AreaRatio) * m.ConeDiameter;
}

// Both lines use one formula, since 0.003105 / d^2 equals 0.00244 / area for a circle; the area
// ratios then refer each resistance to the throat.
void RadiationResistances(PipeScalars& m) {
  const double dia = m.ConeDiameter, se = m.MouthArea, st = m.ThroatArea, n = m.AreaRatio;
  m.ConeResistance = 0.003105 / Sq(dia) / Sq(n);
  m.ExitResistance = 0.00244 * Sq(se / st) / se;
}

void RadiationLoads(const Design& d, double w0, PipeModel& m) {
  // Needs ConeDiameter, AreaRatio and ExitResistance, so the scalars must be complete by now.
  const RadiationMasses mass = RadiationMass(d, m);
  double w = w0;
  for (int k = 1; k <= kPoints; ++k) {
    m.ExitLoad[k] = {m.ExitResistance, -1.0 / (mass.exit * w)};
    m.ConeLoad[k] = {m.ConeResistance, -1.0 / (mass.cone * w)};
    w *= kGridStep;
  }
}

void DriverValues(const DriverValuesArray& driver, PipeScalars& m) {
  const double ws = 2.0 * kPi * driver[ResonanceSlot];
  const double n2 = Sq(m.AreaRatio);
  m.CoilResistance = 1.0 / (n2 * driver[BlSquaredSlot]);
  // Brings coil plus extra resistance up to the minimum impedance, which the slot holds as a
  // multiple of the coil resistance.
  m.ExtraResistance = driver[MinImpedanceSlot] * m.CoilResistance - m.CoilResistance;
  m.CoilInductance = driver[InductanceSlot] * m.CoilResistance * 0.001;
  m.DriverMass = n2 * driver[MassSlot] * 0.001;
  // Chosen from the mass so that the two resonate at ws whatever the area ratio.
  m.DriverCompliance = 1.0 / (Sq(ws) * m.DriverMass);
  m.DriverResistance = 1.0 / (driver[QmsSlot] / (m.DriverMass * ws));
}

void ElementValues(Design& d, PipeScalars& m) {
  // Refreshes SectionAreas, which are relative to the throat, before they are read here and in
  // PortValues.
  ApplyTaper(d, d.TaperKind);
  const double st = m.ThroatArea, dx = m.ElementLength;
  for (int e = 1; e <= kElements; ++e) {
    const double a = d.SectionAreas[e];
    m.ElementCompliance[e] = dx * a / (142000.0 * st);
    m.ElementMass[e] = 1.2 * st * dx / a;
  }
  const double td4 = Sq(Sq(m.ThroatDiameter));
  // The chamber's air is a further compliance at the throat; the fourth power of the diameter
  // stands for the throat area squared.
  m.ElementCompliance[1] += 1.169e-5 * (d.PipeData[ChamberSlot] * 0.001) / td4;
  double c = d.PipeData[SpeedSlot];
  if (c < 0.1) c = 0.1;
  // Inverts the preset's speed formula: a mass term of 6 is stored as speed 0.898 and comes back
  // as 6. The floor of 0.1 keeps a zero speed from dividing by zero.
  m.MassLoading = (1.0 / Sq(c) - 1.0) * 25.07;
}

// The port closes the line's end: its plug of air, Leff long with the inner end correction, is
// a mass, and in this mobility analog a mass is a shunt admittance j w M at its node, referred
// to the throat like the elements' masses (1.2 St dx / a with a = Sp / St). It moves with the
// air of the line's end, so it shunts the exit node beside the mouth's radiation load, which
// takes the exit load's place with the port's area: the same velocity, the forces adding, as a
// mass and a load in series do. The port has no stuffing, so no damping resistor and no speed
// factor.
void PortValues(const Design& d, PipeScalars& m) {
  // Leaves PortMass as the caller's model holds it, which is 0 in a new one.
  if (!HasPort(d)) return;
  const double st = m.ThroatArea, sp = m.MouthArea;
  const double lineEnd = d.SectionAreas[kElements] * st;
  const double length = d.PipeData[PortLengthSlot] + PortInnerCorrection(sp, lineEnd);
  m.PortMass = 1.2 * st * length / (sp / st);
}

void StubValues(const Design& d, PipeScalars& m) {
  // A sixteenth of the stub's length; the formulas below are those of a line element with the
  // throat's own area.
  const double a = d.PipeData[StubSlot] * 0.0625;
  if (a == 0.0) {
    m.StubCompliance = 0.0;
    m.StubMass = 0.0;
    return;
  }
  m.StubCompliance = a / (142000.0 * m.ThroatArea);
  m.StubMass = 1.2 * m.ThroatArea * a;
}

void DampingTable(Design& d, double w0, PipeModel& m) {
  const LossConstants c = Losses(d, m);
  double w = w0;
  for (int k = 1; k <= kPoints; ++k) {
    // Well above wh each octave adds 2 ln 2 times sigma, and with sigma at 0.722 times the slope
    // that is about the slope itself.
    const double ls = c.sigma * std::log(1.0 + Sq(w / c.wh));
    const double a = 4.0 * c.z0 / ls, b = 4.0 * c.z0 / c.lf;
    // Two resistances in parallel, so the losses add: the result is 4 z0 / (ls + lf).
    m.DampingTable[k] = a * b / (a + b);
    w *= kGridStep;
  }
}

}  // namespace

void ComputeGeometry(const Design& design, PipeScalars& model) {
  model.LineLength = design.PipeData[LengthSlot] - design.PipeData[StubSlot];
  // Written negated so that a NaN length is replaced too.
  if (!(model.LineLength > 0.0)) model.LineLength = 0.01;
  model.ElementLength = model.LineLength / 31.0;
  model.ThroatArea = design.PipeData[ThroatSlot] * 0.0001;
  model.ExitArea = design.PipeData[ExitSlot] * 0.0001;
  model.MouthArea = HasPort(design) ? design.PipeData[PortAreaSlot] * 0.0001 : model.ExitArea;
}

// ExitResistance must already be set for the same MouthArea. Two hemispheres reduce both masses to
// 0.707 of the value for one.
RadiationMasses RadiationMass(const Design& d, const PipeScalars& m) {
  const double h = 1.0 / std::sqrt(d.PipeData[HemispheresSlot]);
  const double dia = m.ConeDiameter, n = m.AreaRatio;
  return {Sq(n) * h * dia / (928.0 * 0.003105 / Sq(dia)),
          h * std::sqrt(m.MouthArea) / (822.0 * m.ExitResistance)};
}

// Takes the design by non-const reference because the losses floor is written back. The floors
// keep the damping finite: with sigma at 0, ls would be 0 and the parallel formula would give NaN.
LossConstants Losses(Design& d, const PipeScalars& m) {
  if (d.PipeData[LossesSlot] < 0.0001) d.PipeData[LossesSlot] = 0.0001;
  LossConstants c;
  c.lf = d.PipeData[LossesSlot];
  c.wh = 2.0 * kPi * d.PipeData[LowpassSlot];
  if (c.wh < 0.1) c.wh = 0.1;
  c.sigma = 0.722 * d.PipeData[SlopeSlot];
  if (c.sigma == 0.0) c.sigma = 0.0001;
  c.z0 = 0.003105 / Sq(m.ThroatDiameter);
  return c;
}

void PrepareScalars(Design& design, PipeScalars& model) {
  // Must precede EquivalentDriver, which copies the values; a zero would divide by zero in
  // CoilResistance.
  if (design.DriverData[BlSquaredSlot] == 0.0) design.DriverData[BlSquaredSlot] = 1e-6;
  const DriverValuesArray driver = EquivalentDriver(design);
  ConeAndThroat(driver, model);
  RadiationResistances(model);
  DriverValues(driver, model);
  ElementValues(design, model);
  PortValues(design, model);
  StubValues(design, model);
  // Makes the voltage squared over coil plus extra resistance equal 1, the drive of 1 W at minimum
  // impedance.
  model.SourceVoltage = std::sqrt(model.CoilResistance + model.ExtraResistance);
}

void PrepareModel(Design& design, const SimSettings& settings, PipeModel& model) {
  const double w0 = StartOmega(settings.HzStart);
  PrepareScalars(design, model);
  RadiationLoads(design, w0, model);
  DampingTable(design, w0, model);
}

// Compares exactly, as the table holds only for the very settings it was made with.
bool RotationKept(const SimSettings& settings, const SweepResults& results) {
  return results.rotationHzStart == settings.HzStart &&
         results.rotationPathDiff == settings.PathDiff;
}

// Takes over a finished table; the two settings must be stored with it, or RotationKept would
// judge by old ones.
void TakeRotation(const SimSettings& settings, const std::array<Complex, kPoints + 1>& rotation,
                  SweepResults& results) {
  results.PathRotation = rotation;
  results.rotationPathDiff = settings.PathDiff;
  results.rotationHzStart = settings.HzStart;
}

void ComputePathRotation(const SimSettings& settings, SweepResults& results) {
  // Leaves the old table and its settings together, so they still match each other.
  if (settings.PathDiff == 0.0) return;
  ComputePathRotation(settings, results.PathRotation);
  results.rotationPathDiff = settings.PathDiff;
  results.rotationHzStart = settings.HzStart;
}

void ComputePathRotation(const SimSettings& settings, std::array<Complex, kPoints + 1>& rotation) {
  if (settings.PathDiff == 0.0) return;
  const double w0 = StartOmega(settings.HzStart);
  // The delay at 340 m/s as an angle: 3.4 m at 100 rad/s gives -1 radian. It is proportional to
  // frequency, so it grows by the grid step.
  double theta = -settings.PathDiff / 340.0 * w0;
  for (int k = 1; k <= kPoints; ++k) {
    rotation[k] = {std::cos(theta), std::sin(theta)};
    theta *= kGridStep;
  }
}

}  // namespace ducton
