#pragma once
// Command line of ducton-batch. Every option is one entry of a table (BatchOptionSections),
// from which the parser, --help and the check for an output are made. The man page
// (tools/ducton-batch.1.in) and the bash completion (tools/ducton-batch.bash) list the same
// options; a test holds them to --help.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/design_figures.h"
#include "files/response_export.h"
#include "tools/batch_fit.h"
#include "tools/batch_outputs.h"
#include "tools/batch_search_options.h"

namespace ducton {

struct BatchOptions {
  bool help = false;
  bool version = false;
  std::optional<std::string> job, values, saveJob, bmp, png;
  std::optional<std::string> frd, frdCone, frdPipe, zma;  // curve exports
  std::optional<std::string> figures, limits;
  ReferenceBand refBand;
  // The coils' DC resistance: scales the impedance only. Not given, it is one coil's (a fit's R(e)
  // or the default), combined as the design's drivers are wired.
  double re = kDefaultDcResistance;
  bool reGiven = false;  // else a fit's R(e) takes its place
  std::optional<int> hz, msec;
  std::optional<double> path;  // metres
  std::vector<std::string> draw;
  bool drawGiven = false;
  SearchOptions search;
  std::vector<std::string> overlays;  // measured curves on the pictures, at most kMaxOverlays
  double overlayShiftDb = 0.0;        // of every response overlay
  FitOptions fit;
  std::optional<std::string> buildSheet;  // the folder of the build sheet's files
  std::optional<double> widthMm, panelMm;
  std::optional<int> runs;
  bool outputGiven = false;  // at least one option that writes something
};

// One option: its long name (without the dashes), the value it takes (nullptr: none), its
// help line, whether it writes an output, and how its value goes into BatchOptions (the
// returned text says what is wrong with the value, empty when it is good).
struct BatchOptionEntry {
  const char* name;
  const char* valueName;
  const char* help;
  bool output;
  std::function<std::string(BatchOptions&, const std::string&)> set;
  char letter = 0;          // a one-letter name as well: "-h"
  bool repeatable = false;  // every value counts, in order, not only the last
  std::optional<std::string> BatchOptions::*file = nullptr;  // the output file it names
};

// The options under one heading of --help (nullptr: the first, unnamed list).
struct BatchOptionSection {
  const char* heading;
  std::vector<BatchOptionEntry> entries;
};

const std::vector<BatchOptionSection>& BatchOptionSections();

struct ParsedOptions {
  BatchOptions options;
  std::string error;  // empty when the command line is good
};

// args without the program name; "--opt value" and "--opt=value" alike, the last of a
// repeated option counts unless the option is repeatable.
ParsedOptions ParseBatchOptions(const std::vector<std::string>& args);
std::string BatchUsage();
std::string BatchVersion();  // "ducton-batch 1.0"
// The output files the options name, in the table's order, each with its option.
std::vector<OutputFileName> OutputFileNames(const BatchOptions& o);
// "--values, --save-job, ...": what the no-output message offers.
std::string OutputOptionNames();

}  // namespace ducton
