#include "tools/batch_search_options.h"

#include <cmath>
#include <functional>
#include <map>

#include "entry/numbers.h"

namespace ducton {
namespace {

using Setter = std::function<std::string(SearchOptions&, const std::string&)>;

std::optional<long long> Whole(const std::string& text, long long lo, long long hi) {
  const std::optional<double> v = ReadNumber(text);
  if (!v || *v != std::floor(*v) || *v < lo || *v > hi) return std::nullopt;
  return static_cast<long long>(*v);
}

Setter Positive(std::optional<double> SearchOptions::*field, const char* unit) {
  return [field, unit](SearchOptions& o, const std::string& v) {
    const std::optional<double> n = ReadNumber(v);
    if (!n || !(*n > 0) || !std::isfinite(*n)) {
      return std::string("must be a positive number of ") + unit + ", not '" + v + "'";
    }
    o.*field = *n;
    return std::string();
  };
}

Setter Decibels(double SearchOptions::*field) {
  return [field](SearchOptions& o, const std::string& v) {
    const std::optional<double> n = ReadNumber(v);
    if (!n || !(*n >= 0) || !std::isfinite(*n))
      return "must be a number of dB >= 0, not '" + v + "'";
    o.*field = *n;
    return std::string();
  };
}

std::string SetFront(SearchOptions& o, const std::string& v) {
  o.front.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = v.find(',', start);
    const std::optional<double> cap = ReadNumber(v.substr(start, comma - start));
    if (!cap || !(*cap > 0) || !std::isfinite(*cap)) {
      return "must be volumes in litres, VOL,VOL,..., not '" + v + "'";
    }
    o.front.push_back(*cap);
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

std::string SetShard(SearchOptions& o, const std::string& v) {
  const std::size_t slash = v.find('/');
  const std::optional<long long> count =
      slash == std::string::npos ? std::nullopt : Whole(v.substr(slash + 1), 1, 1000000000);
  const std::optional<long long> index =
      count ? Whole(v.substr(0, slash), 0, *count - 1) : std::nullopt;
  if (!index) return "must be I/N with 0 <= I < N, not '" + v + "'";
  o.shard = {*index, *count};
  return {};
}

const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"--optimize",
       [](SearchOptions& o, const std::string& v) {
         if (v == "f3") o.optimize = Objective::LowestF3;
         if (v == "flat") o.optimize = Objective::Flattest;
         return o.optimize ? std::string() : "must be f3 or flat, not '" + v + "'";
       }},
      {"--vary",
       [](SearchOptions& o, const std::string& v) {
         o.varyGiven = true;
         return ParseRanges(v, o.vary);
       }},
      {"--max-volume", Positive(&SearchOptions::maxVolume, "litres")},
      {"--target-f3", Positive(&SearchOptions::targetF3, "Hz")},
      {"--max-peak", Decibels(&SearchOptions::maxPeak)},
      {"--max-dip", Decibels(&SearchOptions::maxDip)},
      {"--seed",
       [](SearchOptions& o, const std::string& v) {
         const std::optional<long long> n = Whole(v, 0, 4294967295LL);
         if (n) o.seed = static_cast<unsigned>(*n);
         return n ? std::string() : "must be a whole number from 0 to 4294967295, not '" + v + "'";
       }},
      {"--budget",
       [](SearchOptions& o, const std::string& v) {
         const std::optional<long long> n = Whole(v, 1, 1000000000);
         if (n) o.budget = static_cast<long>(*n);
         return n ? std::string() : "must be a whole number of designs >= 1, not '" + v + "'";
       }},
      {"--front", SetFront},
      {"--threads",
       [](SearchOptions& o, const std::string& v) {
         const std::optional<long long> n = Whole(v, 1, 4096);
         if (n) o.threads = static_cast<int>(*n);
         return n ? std::string() : "must be a whole number from 1 to 4096, not '" + v + "'";
       }},
      {"--shard", SetShard},
  };
  return setters;
}

}  // namespace

bool TakeSearchOption(const std::vector<std::string>& args, std::size_t& i, SearchOptions& o,
                      std::string& error) {
  const std::string& name = args[i];
  if (name == "--progress") {
    o.progress = true;
    return true;
  }
  const auto it = Setters().find(name);
  if (it == Setters().end()) return false;
  if (i + 1 >= args.size()) {
    error = "option " + name + " needs a value";
    return true;
  }
  const std::string problem = it->second(o, args[++i]);
  if (!problem.empty()) error = "option " + name + " " + problem;
  return true;
}

std::string SearchUsage() {
  return "Search and studies (the design's driver stays fixed):\n"
         "  --optimize f3|flat  search the --vary ranges for the lowest F3, or for the\n"
         "                   flattest level from --target-f3 to the band's top, within\n"
         "                   the limits; the best design goes to --save-job, its row\n"
         "                   to --figures\n"
         "  --vary NAME=LO:HI[:STEPS],...  chamber (l), length (m), stub (m),\n"
         "                   throat (sq cm), exit (sq cm), density (g/l, listed\n"
         "                   stuffing), taper (0-2); without --optimize a study of\n"
         "                   STEPS values each, one --figures row per design, the\n"
         "                   varied values first\n"
         "  --max-volume L   total volume cap, litres\n"
         "  --max-peak DB    highest level above Lref, F3 to band top (default 1)\n"
         "  --max-dip DB     deepest level below Lref in the band (default 3)\n"
         "  --target-f3 HZ   where flat starts (default the start design's F3)\n"
         "  --seed N         the search's random seed (default 1): same seed, same result\n"
         "  --budget N       designs the search evaluates at most (default 50000)\n"
         "  --progress       designs evaluated, best so far and time on standard error\n"
         "  --front VOL,...  the lowest-F3 search for each volume cap: one --figures\n"
         "                   row each, the cap first\n"
         "  --threads N      a study's threads (default every core)\n"
         "  --shard I/N      a study's part I of N (0 <= I < N): the parts' outputs,\n"
         "                   concatenated in order, are the whole study's\n"
         "Exit status of a search: 0 a design meets every limit, 4 none does (the\n"
         "nearest miss is saved and written instead, and named so on standard error).\n";
}

}  // namespace ducton
