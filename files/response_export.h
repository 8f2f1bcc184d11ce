#pragma once
// FRD and ZMA export of the swept curves: '*' comment lines, then one line per grid point
// (frequency in Hz, magnitude, phase in degrees), tab-separated, '.' as decimal separator.

#include <string>

#include "engine/design.h"
#include "engine/sweep.h"
#include "files/job_file.h"

namespace ducton {

enum class ExportKind { Response, Cone, Pipe, Impedance };

constexpr double kDefaultDcResistance = 8.0;  // ohms

// Magnitude: dB on the response graph's scale for the three FRD kinds, ohms for the impedance.
struct ExportPoint {
  double hz = 0, magnitude = 0, phaseDegrees = 0;
};

struct ExportText {
  bool ok = false;
  std::string text;     // the whole file when ok
  std::string message;  // why not, otherwise
};

// `re` is the DC resistance in ohms; it scales the impedance only. Fails (no text) when a value
// is not a finite number, so no file holds "nan" or "inf", and for a design without results.
ExportText ExportFileText(ExportKind kind, const Design& d, const SimSettings& s,
                          const SweepResults& r, const JobDescription& job, double re);

// Fixed notation with `decimals` digits whatever the locale; "-0.0000" is written "0.0000".
std::string ExportNumber(double v, int decimals);

// "frd" or "zma"
const char* ExportSuffix(ExportKind kind);

}  // namespace ducton
