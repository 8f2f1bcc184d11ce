#pragma once
// ducton-batch --fit-zma: the driver fitted to a measured impedance, with V(as) from one more
// fact, printed as one CSV row and put into the design as the driver window would take it.

#include <optional>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "measure/fitted_driver.h"

namespace ducton {

struct FitOptions {
  std::optional<std::string> zma, zma2;
  std::optional<double> addedMassG, boxLitres, vasLitres;
  std::optional<ReferenceBand> range;
};

extern const char kFitCsvHeader[];  // re_ohm,fs_hz,...,rms_error_ohm, without the line end

// What is wrong with the combination of options; empty when it is good.
std::string CheckFitOptions(const FitOptions& o);

struct FitOutcome {
  std::string error;        // empty when the fit worked
  bool unreadable = false;  // a file could not be read
  FittedDriver driver;
  std::string csv;                    // header and row
  std::vector<std::string> warnings;  // a fit that worked but may be wrong, naming the file
};

// The cone area comes from the design's piston diameter.
FitOutcome RunFit(const FitOptions& o, const Design& design);

}  // namespace ducton
