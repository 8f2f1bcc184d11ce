#include "search/study.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "entry/number_text.h"
#include "search/figures_csv.h"
#include "search/ordered_chunks.h"

namespace ducton {
namespace {

double GridValue(const VariableRange& r, long long step) {
  if (r.steps <= 1) return r.lo;
  double v = r.lo + (r.hi - r.lo) * static_cast<double>(step) / (r.steps - 1);
  // A wide range's span times the step can pass what a double holds.
  if (!std::isfinite(v)) v = r.lo + (r.hi - r.lo) * (static_cast<double>(step) / (r.steps - 1));
  v = std::clamp(v, r.lo, r.hi);
  return r.variable == PipeVariable::Taper ? std::round(v) : v;
}

constexpr long long kRowsPerChunk = 256;
constexpr int kChunksPerThread = 4;  // held at once

}  // namespace

long long StudyGrid::Count() const {
  long long n = 1;
  for (const VariableRange& r : vary) {
    const long long steps = std::max(1, r.steps);
    if (n > kMaxStudyDesigns / steps) return kMaxStudyDesigns + 1;
    n *= steps;
  }
  return n;
}

void StudyGrid::ValuesAt(long long index, double* values) const {
  for (std::size_t i = vary.size(); i-- > 0;) {
    const long long steps = std::max(1, vary[i].steps);
    values[i] = GridValue(vary[i], index % steps);
    index /= steps;
  }
}

RowRange ShardRows(long long total, StudyShard shard) {
  const long long base = total / shard.count, extra = total % shard.count;
  const long long first = shard.index * base + std::min(shard.index, extra);
  return {first, first + base + (shard.index < extra ? 1 : 0)};
}

std::string StudyHeader(const StudyGrid& grid) {
  std::string header;
  for (const VariableRange& r : grid.vary) {
    header += RowOf(r.variable).name;
    header += ',';
  }
  return header + FiguresCsvHeader() + '\n';
}

namespace {

// A variable's last value and its text: the outer variables of a grid keep theirs for many rows.
struct ValueText {
  bool written = false;
  double value = 0.0;
  char text[kNumberTextRoom] = {};
  int length = 0;
};

char* WriteValue(char* p, double v, ValueText& last) {
  if (!last.written || std::memcmp(&v, &last.value, sizeof v) != 0) {
    last = {true, v, {}, 0};
    last.length = static_cast<int>(WriteShortest(last.text, v) - last.text);
  }
  return std::copy(last.text, last.text + last.length, p);
}

}  // namespace

void AppendStudyRows(const Design& base, const SimSettings& settings, const StudyGrid& grid,
                     ReferenceBand band, long long first, long long end, std::string& out) {
  auto results = std::make_unique<SweepResults>();
  const std::size_t count = grid.vary.size();
  std::vector<double> values(count);
  std::vector<VariableSetting> row(count);
  std::vector<ValueText> valueTexts(count);
  // A row is written whole into `line` and appended once.
  std::vector<char> line(count * (kNumberTextRoom + 1) +
                         static_cast<std::size_t>(FiguresFieldsRoom()) + 1);
  // Every row starts from the base, so that a row does not depend on the rows before it; the
  // texts play no part.
  Design blank = base;
  blank.texts = {};
  SimSettings unused = settings;
  for (long long index = first; index < end; ++index) {
    grid.ValuesAt(index, values.data());
    for (std::size_t i = 0; i < count; ++i) row[i] = {grid.vary[i].variable, values[i]};
    Design d = blank;
    SetVariables(d, unused, row.data(), count);
    char* p = line.data();
    // The values the design holds: a stub beyond the line is cut to its length.
    for (std::size_t i = 0; i < count; ++i) {
      p = WriteValue(p, VariableValue(d, settings, row[i].variable), valueTexts[i]);
      *p++ = ',';
    }
    if (Recompute(d, settings, *results).ok) {
      p = WriteFiguresFields(p, ComputeDesignFigures(d, settings, *results, band));
    } else {
      p = WriteEmptyFiguresFields(p);
    }
    *p++ = '\n';
    out.append(line.data(), p);
  }
}

// Rows are computed in small chunks that the threads take as they come free; a few chunks per
// thread are held at once and written in row order.
StudyOutcome RunStudy(const Design& base, const SimSettings& settings, const StudyGrid& grid,
                      ReferenceBand band, const StudyRun& run) {
  const RowRange rows = ShardRows(grid.Count(), run.shard);
  if (run.shard.index == 0 && !run.sink(StudyHeader(grid))) return {false, 1, {}};
  OrderedChunks work;
  work.count = (rows.end - rows.first + kRowsPerChunk - 1) / kRowsPerChunk;
  work.threads =
      static_cast<int>(std::max(1LL, std::min<long long>(std::max(1, run.threads), work.count)));
  work.slots = work.threads * kChunksPerThread;
  work.compute = [&](long long chunk, std::string& out) {
    const long long first = rows.first + chunk * kRowsPerChunk;
    AppendStudyRows(base, settings, grid, band, first, std::min(rows.end, first + kRowsPerChunk),
                    out);
  };
  work.sink = run.sink;
  const OrderedOutcome done = RunOrderedChunks(work);
  return {done.written, done.threads, done.threadError};
}

}  // namespace ducton
