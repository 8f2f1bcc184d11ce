#pragma once
// Command line of ducton-batch.

#include <optional>
#include <string>
#include <vector>

#include "engine/design_figures.h"
#include "files/response_export.h"
#include "tools/batch_search_options.h"

namespace ducton {

struct BatchOptions {
  bool help = false;
  std::optional<std::string> job, values, saveJob, bmp, png;
  std::optional<std::string> frd, frdCone, frdPipe, zma;  // curve exports
  std::optional<std::string> figures, limits;
  ReferenceBand refBand;
  double re = kDefaultDcResistance;  // voice-coil DC resistance: scales the impedance only
  std::optional<int> hz, msec;
  std::optional<double> path;  // metres
  std::vector<std::string> draw;
  bool drawGiven = false;
  SearchOptions search;
};

struct ParsedOptions {
  BatchOptions options;
  std::string error;  // empty when the command line is good
};

ParsedOptions ParseBatchOptions(const std::vector<std::string>& args);
std::string BatchUsage();

}  // namespace ducton
