// ducton-batch's command line, its arguments split at NUL bytes: a refused line says why; an
// accepted one holds only values the tool can use, and a small study it asks for writes a CSV
// whose every value is a finite number, one row per design.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "search/search_space.h"
#include "search/study.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tools/batch_options.h"

using namespace ducton;
using namespace ducton::fuzz;

namespace {

constexpr std::size_t kMaxArguments = 24;
constexpr long long kMaxDesigns = 6;  // a study of more is not run: each design is a sweep

std::vector<std::string> Arguments(const std::string& bytes) {
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= bytes.size() && args.size() < kMaxArguments) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    args.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

bool FiniteNumber(const std::string& field) {
  char* end = nullptr;
  const double v = std::strtod(field.c_str(), &end);
  return !field.empty() && *end == '\0' && std::isfinite(v);
}

void RequireUsable(const BatchOptions& o) {
  FUZZ_REQUIRE(o.re > 0 && std::isfinite(o.re));
  FUZZ_REQUIRE(!o.path || std::isfinite(*o.path));
  FUZZ_REQUIRE(!o.hz || *o.hz == 10 || *o.hz == 20 || *o.hz == 100);
  FUZZ_REQUIRE(!o.msec || *o.msec == 10 || *o.msec == 20 || *o.msec == 40);
  FUZZ_REQUIRE(std::isfinite(o.refBand.lo) && std::isfinite(o.refBand.hi));
  FUZZ_REQUIRE(0 < o.refBand.lo && o.refBand.lo < o.refBand.hi);
  const SearchOptions& s = o.search;
  for (const VariableRange& r : s.vary) {
    FUZZ_REQUIRE(std::isfinite(r.lo) && std::isfinite(r.hi) && r.lo <= r.hi);
    FUZZ_REQUIRE(r.steps >= 0 && r.steps <= 1000000);
  }
  for (double cap : s.frontCapsL) FUZZ_REQUIRE(cap > 0 && std::isfinite(cap));
  FUZZ_REQUIRE(!s.maxVolumeL || (*s.maxVolumeL > 0 && std::isfinite(*s.maxVolumeL)));
  FUZZ_REQUIRE(s.maxPeakDb >= 0 && std::isfinite(s.maxPeakDb));
  FUZZ_REQUIRE(s.maxDipDb >= 0 && std::isfinite(s.maxDipDb));
  FUZZ_REQUIRE(0 <= s.shard.index && s.shard.index < s.shard.count);
}

bool SmallStudy(const SearchOptions& s) {
  if (!s.varyGiven || s.optimize || !s.frontCapsL.empty()) return false;
  for (const VariableRange& r : s.vary) {
    if (r.steps < 1) return false;  // the tool refuses it: a study needs the steps
  }
  return StudyGrid{s.vary}.Count() <= kMaxDesigns;
}

// A row's fields, each a finite number or empty; returns how many there are.
std::size_t RequireFiniteFields(const std::string& row) {
  std::size_t fields = 0;
  for (std::size_t start = 0, end = 0; end <= row.size(); ++end) {
    if (end < row.size() && row[end] != ',') continue;
    const std::string field = row.substr(start, end - start);
    FUZZ_REQUIRE(field.empty() || FiniteNumber(field));
    ++fields;
    start = end + 1;
  }
  return fields;
}

void RunSmallStudy(const BatchOptions& o) {
  const Design design = StartupDesign();
  if (!CheckRanges(design, o.search.vary).empty()) return;
  SimSettings settings;
  if (o.hz) settings.HzStart = *o.hz;
  if (o.msec) settings.MsecScale = *o.msec;
  if (o.path) settings.PathDiff = *o.path;
  const StudyGrid grid{o.search.vary};
  std::string rows;
  AppendStudyRows(design, settings, grid, o.refBand, 0, grid.Count(), rows);
  const std::string header = StudyHeader(grid);
  const auto columns = 1 + std::count(header.begin(), header.end(), ',');
  FUZZ_REQUIRE(rows.empty() || rows.back() == '\n');  // every row ends its line
  long long count = 0;
  for (std::size_t start = 0; start < rows.size(); ++count) {
    const std::size_t end = rows.find('\n', start);
    FUZZ_REQUIRE(RequireFiniteFields(rows.substr(start, end - start)) ==
                 static_cast<std::size_t>(columns));
    start = end + 1;
  }
  FUZZ_REQUIRE(count == grid.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const ParsedOptions parsed = ParseBatchOptions(Arguments(Bytes(data, size)));
  if (!parsed.error.empty()) return 0;  // refused, with its reason
  RequireUsable(parsed.options);
  if (SmallStudy(parsed.options.search)) RunSmallStudy(parsed.options);
  return 0;
}
