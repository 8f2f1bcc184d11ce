/*
 * Builds the complete text of a curve file in memory; writing it to disk is left to the caller.
 * ExportFileText first refuses input that cannot give a curve, then has ExportValues fill 135
 * points from the sweep results, turns them into lines and puts the header in front. Levels come
 * from the graph series, phases from the complex outputs, and the impedance from the source
 * current. A single value that is not finite refuses the whole file, so the fill functions may
 * pass such values on without handling them.
 */
#include "files/response_export.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "entry/number_text.h"

namespace ducton {
namespace {

constexpr double kDegreesPerRadian = 180.0 / kPi;

// Grid points count from 1, as in the sweep arrays, so the array has one extra element and each
// loop runs from 1 to 135 inclusive.
constexpr int kExportPoints = 135;
using ExportCurve = std::array<ExportPoint, kExportPoints + 1>;  // points 1..135, 0 unused

double Degrees(Complex c) { return ComplexArg(c) * kDegreesPerRadian; }

// The graph plots a value that is not above 0 as 2e-8; the export reads the same level.
double ScaleDb(double refDb, double v) {
  // The negated test is also true for NaN, which would come out as a plausible low level, about 67
  // dB under refDb; FillLevels therefore keeps NaN away from here.
  if (!(v > 0.0)) v = 2e-8;
  return refDb + 10.0 + 10.0 * std::log10(v);
}

// Series value as magnitude; NaN is kept so that the caller refuses the curve.
void FillLevels(ExportCurve& curve, const GraphSeries& g, double refDb) {
  for (int k = 1; k <= kExportPoints; ++k) {
    const double v = g.value[k];
    curve[k].magnitude = std::isnan(v) ? v : ScaleDb(refDb, v);
  }
}

// Voltage over current is the model's impedance; dividing by the model's coil resistance and
// multiplying by `re` rescales it to the given DC resistance. With a coil of 5 ohms, a modelled 20
// ohms and `re` = 8, the result is 8 * 20 / 5 = 32 ohms. A zero current gives no finite magnitude,
// so the export is refused.
void FillImpedance(ExportCurve& curve, const SweepResults& r, double re) {
  const double v = r.model.SourceVoltage;
  for (int k = 1; k <= kExportPoints; ++k) {
    const Complex i = r.SourceCurrent[k];
    curve[k].magnitude = re * v / (r.model.CoilResistance * ComplexAbs(i));
    // The phase is that of voltage over current, so `re` has no effect on it.
    curve[k].phaseDegrees = Degrees(ComplexDiv(Complex{v, 0.0}, i));
  }
}

// A job line holding a line break would end the comment early and corrupt the data.
std::string OneLine(std::string text) {
  // Characters are replaced one for one, so a CR LF pair becomes two spaces.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

const char* KindTitle(ExportKind kind) {
  switch (kind) {
    case ExportKind::Response:
      return "Acoustic response (cone minus pipe), FRD";
    case ExportKind::Cone:
      return "Cone output, FRD";
    case ExportKind::Pipe:
      return "Pipe output, FRD";
    case ExportKind::Impedance:
      return "Electrical impedance, ZMA";
  }
  // Reached only by a value outside the enum; an empty string keeps the std::string built in
  // Header valid, which a null pointer would not.
  return "";
}

// The radiation load in hemispheres: one is a large baffle, two free air.
std::string SpaceText(double hemispheres) {
  if (hemispheres == 1.0) return "half space";
  if (hemispheres == 2.0) return "full space";
  return ShortestText(hemispheres) + " hemispheres";
}

std::string Header(ExportKind kind, const Design& d, const SimSettings& s,
                   const JobDescription& job, double re) {
  std::string h = "* Ducton\n* " + std::string(KindTitle(kind)) + "\n";
  for (const std::string& line : job.lines) h += "* Job: " + OneLine(line) + "\n";
  if (kind != ExportKind::Impedance) {
    h += "* Level: dB SPL at 1 W, 1 m, " + SpaceText(d.PipeData[HemispheresSlot]) + "\n";
  }
  // The ends of the range come from the same grid function as the data lines, so the header cannot
  // disagree with them, apart from showing two decimals instead of four.
  h += "* Range: " + ExportNumber(SweepHz(s.HzStart, 1), 2) + " - " +
       ExportNumber(SweepHz(s.HzStart, kExportPoints), 2) + " Hz, " +
       std::to_string(kExportPoints) + " points, path difference: " + ShortestText(s.PathDiff) +
       " m\n";
  // Named in every file of a set exported together; it scales only the impedance, which
  // refuses a bad one before this point.
  if (re > 0.0 && std::isfinite(re)) {
    h += "* DC resistance: " + ShortestText(re) + " ohms" +
         (kind == ExportKind::Impedance ? "" : " (used by the impedance only)") + "\n";
  }
  h += kind == ExportKind::Impedance ? "* Hz\tohms\tdegrees\n" : "* Hz\tdB\tdegrees\n";
  return h;
}

// Just above -180 degrees rounds to "-180.0000"; the same angle is written as +180 to stay in
// range.
std::string PhaseText(double degrees) {
  // The comparison is made on the rounded text because the number itself may still be in range:
  // -179.99997 becomes "-180.0000" only at four decimals.
  const std::string text = ExportNumber(degrees, 4);
  return text == "-180.0000" ? "180.0000" : text;
}

bool Finite(const ExportPoint& p) {
  return std::isfinite(p.hz) && std::isfinite(p.magnitude) && std::isfinite(p.phaseDegrees);
}

ExportCurve ExportValues(ExportKind kind, const Design& d, const SimSettings& s,
                         const SweepResults& r, double re) {
  ExportCurve curve{};
  for (int k = 1; k <= kExportPoints; ++k) curve[k].hz = SweepHz(s.HzStart, k);
  const double refDb = ResponseReference(d, s).RefDb;
  switch (kind) {
    // The level and the phase come from separate functions, so both calls in a case must name the
    // same output.
    case ExportKind::Response:
      FillLevels(curve, ResponseSeries(d, s, r), refDb);
      for (int k = 1; k <= kExportPoints; ++k)
        curve[k].phaseDegrees = Degrees(ResponseOutput(r, s, k));
      break;
    case ExportKind::Cone:
      FillLevels(curve, ConeSeries(d, s, r), refDb);
      for (int k = 1; k <= kExportPoints; ++k) curve[k].phaseDegrees = Degrees(ConeOutput(r, k));
      break;
    case ExportKind::Pipe:
      FillLevels(curve, PipeSeries(d, s, r), refDb);
      for (int k = 1; k <= kExportPoints; ++k) curve[k].phaseDegrees = Degrees(PipeOutput(r, s, k));
      break;
    case ExportKind::Impedance:
      FillImpedance(curve, r, re);
      break;
  }
  return curve;
}

}  // namespace

const char* ExportSuffix(ExportKind kind) { return kind == ExportKind::Impedance ? "zma" : "frd"; }

std::string ExportNumber(double v, int decimals) {
  std::string text = FixedDecimalsText(v, decimals);
  // The sign goes only when nothing but zeros and the point follow it: -0.00001 at four decimals
  // becomes "0.0000", while "-0.5000" keeps its sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

ExportText ExportFileText(ExportKind kind, const Design& d, const SimSettings& s,
                          const SweepResults& r, const JobDescription& job, double re) {
  ExportText out;
  // Tested before anything reads the sweep arrays.
  if (!r.solved) {
    out.message = "This design has no results: its frequency sweep failed; nothing exported";
    return out;
  }
  // Only the impedance depends on `re`, so a bad value does not stop the other kinds; the negated
  // form also catches NaN.
  if (kind == ExportKind::Impedance && !(re > 0.0 && std::isfinite(re))) {
    out.message = "The DC resistance must be a positive number";
    return out;
  }
  const ExportCurve curve = ExportValues(kind, d, s, r, re);
  std::string body;
  for (int k = 1; k <= kExportPoints; ++k) {
    const ExportPoint& p = curve[k];
    // The lines gathered so far are dropped with `body`, so a refused export leaves `text` empty
    // and names the first bad frequency.
    if (!Finite(p)) {
      out.message = "No valid value at " + ExportNumber(p.hz, 2) + " Hz; nothing exported";
      return out;
    }
    body += ExportNumber(p.hz, 4) + "\t" + ExportNumber(p.magnitude, 4) + "\t" +
            PhaseText(p.phaseDegrees) + "\n";
  }
  out.ok = true;
  out.text = Header(kind, d, s, job, re) + body;
  return out;
}

}  // namespace ducton
