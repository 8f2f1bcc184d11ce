// ducton-batch's command line, its arguments split at NUL bytes: a refused line says why; an
// accepted one holds only values the tool can use, and a small study it asks for writes a CSV
// whose every value is a finite number, one row per design.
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

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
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
  for (double cap : s.front) FUZZ_REQUIRE(cap > 0 && std::isfinite(cap));
  FUZZ_REQUIRE(!s.maxVolume || (*s.maxVolume > 0 && std::isfinite(*s.maxVolume)));
  FUZZ_REQUIRE(s.maxPeak >= 0 && std::isfinite(s.maxPeak));
  FUZZ_REQUIRE(s.maxDip >= 0 && std::isfinite(s.maxDip));
  FUZZ_REQUIRE(0 <= s.shard.index && s.shard.index < s.shard.count);
}

bool SmallStudy(const SearchOptions& s) {
  if (!s.varyGiven || s.optimize || !s.front.empty()) return false;
  for (const VariableRange& r : s.vary) {
    if (r.steps < 1) return false;  // the tool refuses it: a study needs the steps
  }
  return StudyGrid{s.vary}.Count() <= kMaxDesigns;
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
  std::string header = StudyHeader(grid);
  if (!header.empty() && header.back() == '\n') header.pop_back();
  const std::size_t columns = Split(header, ',').size();
  std::vector<std::string> lines = Split(rows, '\n');
  FUZZ_REQUIRE(lines.back().empty());  // every row ends its line
  lines.pop_back();
  FUZZ_REQUIRE(static_cast<long long>(lines.size()) == grid.Count());
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = Split(line, ',');
    FUZZ_REQUIRE(fields.size() == columns);
    for (const std::string& field : fields) FUZZ_REQUIRE(field.empty() || FiniteNumber(field));
  }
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
