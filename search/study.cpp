#include "search/study.h"

#include <cmath>
#include <memory>
#include <thread>

#include "search/figures_csv.h"

namespace ducton {
namespace {

double GridValue(const VariableRange& r, long long step) {
  if (r.steps <= 1) return r.lo;
  const double v = r.lo + (r.hi - r.lo) * static_cast<double>(step) / (r.steps - 1);
  return r.variable == PipeVariable::Taper ? std::round(v) : v;
}

constexpr long long kRowsPerThreadPiece = 4096;

}  // namespace

long long StudyGrid::Count() const {
  long long n = 1;
  for (const VariableRange& r : vary) n *= std::max(1, r.steps);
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
    header += VariableName(r.variable);
    header += ',';
  }
  return header + kFiguresCsvHeader + '\n';
}

void AppendStudyRows(const Design& base, const SimSettings& settings, const StudyGrid& grid,
                     ReferenceBand band, long long first, long long end, std::string& out) {
  auto results = std::make_unique<SweepResults>();
  std::vector<double> values(grid.vary.size());
  Design d = base;
  for (long long index = first; index < end; ++index) {
    grid.ValuesAt(index, values.data());
    for (std::size_t i = 0; i < values.size(); ++i) {
      SetVariable(d, grid.vary[i].variable, values[i]);
      AppendNumber(out, values[i]);
      out += ',';
    }
    FinishDesign(d);
    if (Recompute(d, settings, *results).ok) {
      AppendFiguresFields(out, ComputeDesignFigures(d, settings, *results, band));
    } else {
      AppendEmptyFiguresFields(out);
    }
    out += '\n';
  }
}

bool RunStudy(const Design& base, const SimSettings& settings, const StudyGrid& grid,
              ReferenceBand band, const StudyRun& run) {
  const RowRange rows = ShardRows(grid.Count(), run.shard);
  if (run.shard.index == 0 && !run.sink(StudyHeader(grid))) return false;
  const int threads = std::max(1, run.threads);
  std::vector<std::string> pieces(threads);
  for (long long first = rows.first; first < rows.end;) {
    const long long end = std::min(rows.end, first + kRowsPerThreadPiece * threads);
    const long long per = (end - first + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      const long long a = std::min(end, first + t * per), b = std::min(end, a + per);
      pieces[t].clear();
      if (t == 0 || a >= b) continue;  // piece 0 is this thread's own
      workers.emplace_back(
          [&, t, a, b] { AppendStudyRows(base, settings, grid, band, a, b, pieces[t]); });
    }
    AppendStudyRows(base, settings, grid, band, first, std::min(end, first + per), pieces[0]);
    for (std::thread& w : workers) w.join();
    for (const std::string& piece : pieces) {
      if (!piece.empty() && !run.sink(piece)) return false;
    }
    first = end;
  }
  return true;
}

}  // namespace ducton
