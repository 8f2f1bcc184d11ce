#pragma once
// Command line of ducton-batch. Every option is one entry of the option table in
// batch_options.cpp: its name, value, help text, whether it writes an output, and how it
// sets BatchOptions. The man page (tools/ducton-batch.1) and the bash completion
// (tools/ducton-batch.bash) list the same options; a test holds them to --help.

#include <optional>
#include <string>
#include <vector>

#include "files/response_export.h"

namespace ducton {

struct BatchOptions {
  bool help = false;
  bool version = false;
  std::optional<std::string> job, values, saveJob, bmp, png;
  std::optional<std::string> frd, frdCone, frdPipe, zma;  // curve exports
  double re = kDefaultDcResistance;  // voice-coil DC resistance: scales the impedance only
  std::optional<int> hz, msec;
  std::optional<double> path;  // metres
  std::vector<std::string> draw;
  bool drawGiven = false;
  bool outputGiven = false;  // at least one option that writes something
};

struct ParsedOptions {
  BatchOptions options;
  std::string error;  // empty when the command line is good
};

// args without the program name; "--opt value" and "--opt=value" alike, the last of a
// repeated option counts.
ParsedOptions ParseBatchOptions(const std::vector<std::string>& args);
std::string BatchUsage();
std::string BatchVersion();  // "ducton-batch 1.0"
// "--values, --save-job, ...": what the no-output message offers.
std::string OutputOptionNames();

}  // namespace ducton
