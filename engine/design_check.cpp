/*
 * Decides whether a design can be simulated and whether the outcome is usable, and answers with a
 * status that carries a one-sentence message. CheckDesign looks at the inputs, CheckResults at the
 * arrays and scalars of a finished sweep, and CheckGraphValues at the series built from that
 * sweep, which is also the order they suit. Each reports only the first fault it meets, and the
 * messages share one ending.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/end_port.h"
#include "engine/graph_values.h"
#include "engine/sweep_steps.h"

namespace ducton {
namespace {

const char kCannotSolve[] = ": the model cannot be solved.";

// NaN and infinity get words of their own, other values are printed with %g. A throat of 0 reads
// "Throat area is 0 sq cm: the model cannot be solved."; an empty unit adds no stray space.
std::string Fault(const std::string& name, double v, const char* unit) {
  if (std::isnan(v)) return name + " is not a number" + kCannotSolve;
  if (std::isinf(v)) return name + " is infinite" + kCannotSolve;
  char text[64];
  std::snprintf(text, sizeof text, "%g", v);
  return name + " is " + text + (*unit ? " " : "") + unit + kCannotSolve;
}

// The slots the model reads, with the name and unit a fault message gives them.
struct SlotRule {
  int slot;
  const char* name;
  const char* unit;
  // True refuses zero as well as negative values. Chamber and stub must stay false, since the
  // start design holds 0 in both.
  bool positive;  // else only finite
};

const SlotRule kDriverRules[] = {
    {DiameterSlot, "Piston diameter", "mm", true},
    {MassSlot, "Moving mass", "g", true},
    {ResonanceSlot, "Free air resonance", "Hz", true},
    {BlSquaredSlot, "(BL)-squared / R", "", true},
    {InductanceSlot, "Millihenries / R", "", false},
    {MinImpedanceSlot, "Min. impedance / R", "", true},
    {QmsSlot, "Q(ms)", "", true},
};

const SlotRule kPipeRules[] = {
    {ChamberSlot, "Coupling chamber volume", "liters", false},
    {LengthSlot, "Total pipe length", "m", false},
    {StubSlot, "Stub length", "m", false},
    {ThroatSlot, "Throat area", "sq cm", true},
    {ExitSlot, "Exit area", "sq cm", true},
    {LowpassSlot, "Damping lopass", "Hz", false},
    {SlopeSlot, "Damping slope", "", false},
    {LossesSlot, "Damping losses", "", false},
    {SpeedSlot, "Speed coefficient", "", false},
    {HemispheresSlot, "Radiation hemispheres", "", true},
};

// The finite test is needed for both kinds: infinity would pass v > 0 on its own.
bool Usable(double v, bool positive) { return std::isfinite(v) && (!positive || v > 0.0); }

template <std::size_t N, std::size_t S>
std::string CheckSlots(const SlotRule (&rules)[N], const std::array<double, S>& data) {
  // Table order decides which fault is named when several slots are bad.
  for (const SlotRule& rule : rules) {
    const double v = data[rule.slot];
    if (!Usable(v, rule.positive)) return Fault(rule.name, v, rule.unit);
  }
  return {};
}

// No port needs no length; a port area that is no number is a fault, not "no port".
std::string CheckPort(const Design& d) {
  const double area = d.PipeData[PortAreaSlot], length = d.PipeData[PortLengthSlot];
  if (!std::isfinite(area)) return Fault("Port area", area, "sq cm");
  // Written as a negated "finite and not negative", so a NaN length is refused too, while a length
  // of 0 passes.
  if (HasPort(d) && !(std::isfinite(length) && length >= 0.0)) {
    return Fault("Port length", length, "m");
  }
  return {};
}

std::string CheckElements(const Design& d) {
  // Starts at 1 because element 0 is unused and may hold 0, which the area test would refuse.
  for (int m = 1; m <= kElements; ++m) {
    if (!Usable(d.SectionAreas[m], true)) {
      return Fault("The area of section " + std::to_string(m), d.SectionAreas[m], "");
    }
    if (!Usable(d.SectionDamping[m], false)) {
      return Fault("The damping of section " + std::to_string(m), d.SectionDamping[m], "");
    }
  }
  return {};
}

bool Finite(Complex c) { return std::isfinite(c.re) && std::isfinite(c.im); }

struct ResultArray {
  // Points into the caller's SweepResults, so no array is copied; the entry must not outlive it.
  const std::array<Complex, kPoints + 1>* values;
  const char* name;
};

// Turns point k into its frequency, so the message names a place on the graph rather than an
// index.
std::string NotFinite(const char* what, std::int32_t hzStart, int k) {
  char text[160];
  std::snprintf(text, sizeof text, "The %s at %.5g Hz is not a finite number%s", what,
                SweepHz(hzStart, k), kCannotSolve);
  return text;
}

struct NamedSeries {
  GraphSeries series;
  const char* name;
};

}  // namespace

SweepStatus CheckDesign(const Design& design, const SimSettings& settings) {
  std::string fault = CheckSlots(kDriverRules, design.DriverData);
  // Each later check runs only while no fault is held, so the driver's faults come before the
  // pipe's, and those before the port's and the sections'.
  if (fault.empty()) fault = CheckSlots(kPipeRules, design.PipeData);
  if (fault.empty()) fault = CheckPort(design);
  if (fault.empty()) fault = CheckElements(design);
  if (fault.empty() && !(settings.HzStart > 0)) {
    fault = Fault("The lowest frequency", settings.HzStart, "Hz");
  }
  if (fault.empty() && !std::isfinite(settings.PathDiff)) {
    fault = Fault("The path length difference", settings.PathDiff, "m");
  }
  return {fault.empty(), fault};
}

// Scans points 1..kPoints of each array in turn, so the point named is the lowest bad one of the
// first bad array.
SweepStatus CheckResults(const SweepResults& results, const SimSettings& settings) {
  const PipeModel& m = results.model;
  const ResultArray arrays[] = {
      {&results.ThroatVoltage, "throat voltage"},
      {&results.SourceCurrent, "source current"},
      {&results.ExitCurrent, "exit current"},
      {&results.ThroatLoadImpedance, "throat impedance"},
      {&m.ExitLoad, "exit radiation load"},
      {&m.ConeLoad, "cone radiation load"},
  };
  for (const ResultArray& a : arrays) {
    for (int k = 1; k <= kPoints; ++k) {
      if (!Finite((*a.values)[k])) return {false, NotFinite(a.name, settings.HzStart, k)};
    }
  }
  const double scalars[] = {m.ConeResistance, m.ExitResistance, m.CoilResistance, m.SourceVoltage,
                            m.AreaRatio};
  for (double v : scalars) {
    // Zero is refused along with NaN and infinity because the figures divide by several of these,
    // such as ExitResistance and ConeResistance.
    if (!std::isfinite(v) || v == 0.0) {
      return {false,
              std::string("A radiation or driver resistance is out of range") + kCannotSolve};
    }
  }
  return {};
}

// Finite sweep results can still give an unusable graph: an output of exactly 0 has a level of
// 4.343 ln 0, minus infinity. The series are all built before the first one is tested.
SweepStatus CheckGraphValues(const Design& design, const SimSettings& settings,
                             const SweepResults& results) {
  const NamedSeries graphs[] = {
      {ResponseSeries(design, settings, results, Rows::Skipped), "response"},
      {ExcursionSeries(settings, results, Rows::Skipped), "cone excursion"},
      {ImpedanceSeries(results, Rows::Skipped), "impedance"},
      {GroupDelaySeries(settings, results, Rows::Skipped), "group delay"},
      {ConeSeries(design, settings, results, Rows::Skipped), "cone output"},
      {PipeSeries(design, settings, results, Rows::Skipped), "pipe output"},
      {ThroatSeries(results, Rows::Skipped), "throat impedance"},
  };
  for (const NamedSeries& g : graphs) {
    // Each series sets its own last point, so the scan stops there and not at kPoints.
    for (int k = 1; k <= g.series.last; ++k) {
      if (!std::isfinite(g.series.value[k])) {
        return {false, NotFinite(g.name, settings.HzStart, k)};
      }
    }
  }
  return {};
}

}  // namespace ducton
