#pragma once
// A parameter study: every design of a grid of pipe values, one CSV row each, in a fixed order
// (the first varied value changes slowest), on several threads and in shards.

#include <functional>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "search/search_space.h"

namespace ducton {

constexpr long long kMaxStudyDesigns = 1000000000000LL;  // 10^12

struct StudyGrid {
  std::vector<VariableRange> vary;  // steps >= 1 each
  // The designs, or kMaxStudyDesigns + 1 for a grid larger than that.
  long long Count() const;
  // The values of design `index` (0-based, in row order), one per varied value.
  void ValuesAt(long long index, double* values) const;
};

// Shard `index` of `count` (0-based) takes one contiguous run of the rows, so that the shards'
// outputs, concatenated in shard order, are the whole study's output byte for byte. Only
// shard 0 writes the header.
struct StudyShard {
  long long index = 0, count = 1;
};
struct RowRange {
  long long first = 0, end = 0;
};
RowRange ShardRows(long long total, StudyShard shard);

// The header line: the varied values' names, then the figures' columns. The varied values are
// written in their shortest exact form, the figures with 17 significant digits.
std::string StudyHeader(const StudyGrid& grid);
// The rows of designs [first, end) with their line ends, appended to `out`.
void AppendStudyRows(const Design& base, const SimSettings& settings, const StudyGrid& grid,
                     ReferenceBand band, long long first, long long end, std::string& out);

struct StudyRun {
  // At most; no more run than the rows have chunks to share.
  int threads = 1;
  StudyShard shard;
  // Receives the output piece by piece, in order; false stops the study (a write failed).
  std::function<bool(const std::string&)> sink;
};
struct StudyOutcome {
  bool written = true;  // false: the sink refused a piece
  // A thread that cannot start leaves its share to the others, down to the calling thread
  // alone: the rows stay the same. Then `threads` is fewer than asked for, and the reason says
  // why ("Resource temporarily unavailable").
  int threads = 1;
  std::string threadError;
};
StudyOutcome RunStudy(const Design& base, const SimSettings& settings, const StudyGrid& grid,
                      ReferenceBand band, const StudyRun& run);

}  // namespace ducton
