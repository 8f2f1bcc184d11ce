// --vary without --optimize: every design of the grid, in row order. The rows are streamed as
// they come, to standard output or through the safe save's stream into a file that takes its
// name only when the last row is on the disk: memory holds a window of rows, and a study that
// fails or is killed leaves an old file as it was and no temporary behind.
#include <algorithm>
#include <iostream>
#include <thread>

#include "files/safe_save.h"
#include "search/study.h"
#include "tools/batch_outputs.h"
#include "tools/batch_search.h"

namespace ducton {
namespace {

// As asked, or every core; never more than the cores.
int Threads(const SearchOptions& o) {
  const unsigned hardware = std::thread::hardware_concurrency();
  const int cores = hardware ? static_cast<int>(std::min(hardware, 1u << 20)) : 1;
  return o.threads > 0 ? std::min(o.threads, cores) : cores;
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
  if (!fault.empty()) return {kBadInput, fault};
  const std::string& path = *c.figures;
  SaveStream out;
  SaveResult written = out.Open(path, FileKinds::Any);
  if (!written.ok()) return {kInputOutputFailure, CannotWrite("figures file", path, written.error)};
  StudyRun run;
  run.threads = Threads(c.search);
  run.shard = c.search.shard;
  run.sink = [&out, &written](const std::string& piece) {
    written = out.Write(piece);
    return written.ok();
  };
  const StudyOutcome study = RunStudy(c.design, c.settings, StudyGrid{c.search.vary}, c.band, run);
  if (!study.threadError.empty()) {
    std::cerr << "ducton-batch: a study thread could not start (" << study.threadError
              << "): the study ran on " << study.threads << " thread"
              << (study.threads == 1 ? "" : "s") << '\n';
  }
  if (study.written) written = out.Commit();
  if (!written.ok()) return {kInputOutputFailure, CannotWrite("figures file", path, written.error)};
  return {};
}

}  // namespace ducton
