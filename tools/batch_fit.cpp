/*
 * Fits a driver to a measured impedance file and turns the result into a CSV header and row.
 * RunFit fits the first file, gathers the one extra fact, fits the second file if there is one,
 * and derives the driver from them; the first failure ends it with error set and csv empty.
 * CheckFitOptions has to pass before that, since RunFit reads the first file's name without
 * testing that it is there.
 */
#include "tools/batch_fit.h"

#include <cmath>

#include "entry/completion.h"
#include "entry/number_text.h"

namespace ducton {
namespace {

// A measured impedance, fitted over the range; the error and the warnings name the file.
std::string Fitted(const std::string& path, const FitRange& range, ImpedanceFit& fit,
                   FitOutcome& out) {
  const std::string file = "impedance file '" + path + "': ";
  const MeasurementRead read =
      ReadNamedMeasurement(path, FileKinds::Any, MeasurementKind::Impedance);
  out.unreadable = read.unreadable;
  if (!read.ok) return file + read.message;
  fit = FitImpedance(read.measurement, range);
  if (!fit.ok) return file + fit.message;
  for (const std::string& w : fit.warnings) out.warnings.push_back(file + w);
  return {};
}

// CheckFitOptions lets through at most one of the three facts, so the order of the tests decides
// nothing. With none given, the method stays at its default.
VasFact Fact(const FitOptions& o, const Design& design) {
  VasFact fact;
  fact.coneAreaCm2 = PistonArea(design);
  if (o.addedMassG) {
    fact.method = VasMethod::AddedMass;
    fact.grams = *o.addedMassG;
  } else if (o.boxLitres) {
    fact.method = VasMethod::ClosedBox;
    fact.litres = *o.boxLitres;
  } else if (o.vasLitres) {
    fact.method = VasMethod::KnownVas;
    fact.litres = *o.vasLitres;
  }
  return fact;
}

std::string CsvRow(const FittedDriver& d) {
  const ImpedanceFit& f = d.fit;
  std::string row;
  // The values follow the order of kFitCsvHeader, and the two must change together. The inductance
  // goes from henries to millihenries: 0.0005 is printed as 0.5.
  for (double v : {f.re, f.fs, f.qms, f.qes, f.qts, f.le * 1000.0, d.vasLitres.value_or(NAN),
                   d.massGrams.value_or(NAN), f.rmsError}) {
    if (!row.empty()) row += ',';
    if (std::isfinite(v)) AppendSignificant(row, v);  // an unknown value is an empty field
  }
  return row;
}

}  // namespace

const char kFitCsvHeader[] = "re_ohm,fs_hz,qms,qes,qts,le_mh,vas_l,mms_g,rms_error_ohm";

std::string CheckFitOptions(const FitOptions& o) {
  // Each has_value() adds 0 or 1, so --added-mass together with --vas gives 2 and is refused
  // below.
  const int facts = o.addedMassG.has_value() + o.boxLitres.has_value() + o.vasLitres.has_value();
  if (!o.zma && (facts > 0 || o.zma2 || o.range))
    return "--added-mass, --box-volume, --vas, --fit-zma2 and --fit-range need --fit-zma";
  if (facts > 1) return "give one of --added-mass, --box-volume and --vas";
  const bool second = o.addedMassG || o.boxLitres;
  if (second && !o.zma2) return "--added-mass and --box-volume need --fit-zma2";
  if (o.zma2 && !second) return "--fit-zma2 needs --added-mass or --box-volume";
  return {};
}

FitOutcome RunFit(const FitOptions& o, const Design& design) {
  FitOutcome out;
  const FitRange range = o.range ? FitRange{o.range->lo, o.range->hi} : FitRange{};
  ImpedanceFit free;
  out.error = Fitted(*o.zma, range, free, out);
  if (!out.error.empty()) return out;
  VasFact fact = Fact(o, design);
  if (o.zma2) {
    // The second fit goes straight into the fact, and its warnings join those of the first file in
    // out.
    out.error = Fitted(*o.zma2, range, fact.second, out);
    if (!out.error.empty()) return out;
  }
  out.driver = DriverFromFit(free, fact);
  if (!out.driver.ok) {
    out.error = "no V(as): " + out.driver.message;
    return out;
  }
  out.csv = std::string(kFitCsvHeader) + "\n" + CsvRow(out.driver) + "\n";
  return out;
}

}  // namespace ducton
