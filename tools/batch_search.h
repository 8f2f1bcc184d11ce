#pragma once
// The batch tool's search, front and study commands.

#include <optional>
#include <string>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "files/job_file.h"
#include "tools/batch_search_options.h"

namespace ducton {

constexpr int kNoDesignMeetsTheLimits = 4;

struct SearchCommand {
  const Design& design;
  const SimSettings& settings;
  const JobDescription& job;
  const SearchOptions& search;
  ReferenceBand band;
  std::optional<std::string> figures, saveJob;  // "-": standard output
};

struct CommandOutcome {
  int code = 0;
  std::string message;  // for standard error, when not empty
};

CommandOutcome RunOptimizeCommand(const SearchCommand& c);
CommandOutcome RunStudyCommand(const SearchCommand& c);

}  // namespace ducton
