// --vary without --optimize: every design of the grid, in row order. Standard output gets the
// rows as they come; a file gets them whole through the safe save, so that a failed write
// leaves an old file as it was.
#include <cstdio>
#include <thread>

#include "files/safe_save.h"
#include "search/study.h"
#include "tools/batch_search.h"

namespace ducton {
namespace {

int Threads(const SearchOptions& o) {
  if (o.threads > 0) return o.threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores ? static_cast<int>(cores) : 1;
}

std::string CheckStudy(const SearchCommand& c) {
  if (!c.figures) return "a study writes its rows to --figures FILE|-";
  if (c.saveJob) return "--save-job takes one design, and a study has many";
  for (const VariableRange& r : c.search.vary) {
    if (r.steps < 1) {
      return std::string("a study needs the steps of every value: ") + RowOf(r.variable).name +
             "=LO:HI:STEPS";
    }
  }
  if (StudyGrid{c.search.vary}.Count() > kMaxStudyDesigns) {
    return "a study of more than 10^12 designs is refused: use fewer steps";
  }
  return CheckRanges(c.design, c.search.vary);
}

}  // namespace

CommandOutcome RunStudyCommand(const SearchCommand& c) {
  const std::string fault = CheckStudy(c);
  if (!fault.empty()) return {2, fault};
  StudyRun run;
  run.threads = Threads(c.search);
  run.shard = c.search.shard;
  StudyGrid grid{c.search.vary};
  if (*c.figures != "-") {
    std::string whole;
    run.sink = [&whole](const std::string& piece) {
      whole += piece;
      return true;
    };
    RunStudy(c.design, c.settings, grid, c.band, run);
    const std::string written = WriteSearchOutput(*c.figures, whole, "figures file");
    return written.empty() ? CommandOutcome{} : CommandOutcome{2, written};
  }
  run.sink = [](const std::string& piece) {
    return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  };
  const bool written = RunStudy(c.design, c.settings, grid, c.band, run);
  if (written && std::fflush(stdout) == 0) return {};
  return {2, "cannot write the figures to standard output"};
}

}  // namespace ducton
