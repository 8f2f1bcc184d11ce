// --vary without --optimize: every design of the grid, streamed to --figures in row order.
#include <cstdio>
#include <memory>
#include <thread>

#include "search/study.h"
#include "tools/batch_search.h"

namespace ducton {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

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
      return std::string("a study needs the steps of every value: ") + VariableName(r.variable) +
             "=LO:HI:STEPS";
    }
  }
  return CheckRanges(c.design, c.search.vary);
}

}  // namespace

CommandOutcome RunStudyCommand(const SearchCommand& c) {
  const std::string fault = CheckStudy(c);
  if (!fault.empty()) return {2, fault};
  const bool toStdout = *c.figures == "-";
  std::unique_ptr<std::FILE, FileCloser> file(toStdout ? nullptr
                                                       : std::fopen(c.figures->c_str(), "wb"));
  std::FILE* out = toStdout ? stdout : file.get();
  if (!out) return {2, "cannot write figures file '" + *c.figures + "'"};
  StudyRun run;
  run.threads = Threads(c.search);
  run.shard = c.search.shard;
  run.sink = [out](const std::string& piece) {
    return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
  };
  StudyGrid grid{c.search.vary};
  const bool written = RunStudy(c.design, c.settings, grid, c.band, run);
  const bool flushed = std::fflush(out) == 0;
  const bool closed = toStdout || std::fclose(file.release()) == 0;
  if (written && flushed && closed) return {};
  return {2, toStdout ? std::string("cannot write the figures to standard output")
                      : "cannot write figures file '" + *c.figures + "'"};
}

}  // namespace ducton
