/*
 * Turns the text of each search and study option into a field of SearchOptions.
 * SearchOptionEntries pairs every option name with its help and a setter; the setter checks the
 * value, stores it and returns an empty text, or returns what is wrong with it. Numbers go through
 * ReadNumber first, and the setters then apply their own range. Checks that need several options
 * together are not made here.
 */
#include "tools/batch_search_options.h"

#include <cmath>
#include <functional>

#include "entry/number_text.h"
#include "entry/numbers.h"
#include "entry/pipe_variables.h"

namespace ducton {
namespace {

using Setter = std::function<std::string(SearchOptions&, const std::string&)>;

// The range is tested before the cast, so the conversion cannot overflow. A NaN differs from its
// own floor and is refused there; an infinity equals its floor but falls outside lo to hi.
std::optional<long long> Whole(const std::string& text, long long lo, long long hi) {
  const std::optional<double> v = ReadNumber(text);
  if (!v || *v != std::floor(*v) || *v < lo || *v > hi) return std::nullopt;
  return static_cast<long long>(*v);
}

// The member pointer lets one lambda serve several fields. It keeps unit as a bare pointer, so
// pass a literal or other text that lives as long as the table.
Setter Positive(std::optional<double> SearchOptions::*field, const char* unit) {
  return [field, unit](SearchOptions& o, const std::string& v) {
    const std::optional<double> n = ReadNumber(v);
    // Written as !(n > 0) rather than n <= 0 so that a NaN, for which every comparison is false,
    // is refused too.
    if (!n || !(*n > 0) || !std::isfinite(*n)) {
      return std::string("must be a positive number of ") + unit + ", not '" + v + "'";
    }
    o.*field = *n;
    return std::string();
  };
}

// Unlike Positive, zero is accepted here: a cap of 0 dB allows no deviation at all.
Setter Decibels(double SearchOptions::*field) {
  return [field](SearchOptions& o, const std::string& v) {
    const std::optional<double> n = ReadNumber(v);
    if (!n || !(*n >= 0) || !std::isfinite(*n))
      return "must be a number of dB >= 0, not '" + v + "'";
    o.*field = *n;
    return std::string();
  };
}

std::string SetMaxExitVelocity(SearchOptions& o, const std::string& v) {
  const std::optional<double> n = ReadNumber(v);
  if (!n || !(*n >= 0) || !std::isfinite(*n)) {
    return "must be a number of m/s >= 0 (0: no limit), not '" + v + "'";
  }
  o.maxExitVelocityMs = *n;
  return {};
}

std::string SetFront(SearchOptions& o, const std::string& v) {
  // A repeated --front replaces the earlier list instead of adding to it.
  o.frontCapsL.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = v.find(',', start);
    // For "20,30" the first pass finds the comma at 2 and reads "20", then start becomes 3. The
    // second finds none, and npos - start is still a huge length, which substr cuts at the end of
    // the text, giving "30".
    const std::optional<double> cap = ReadNumber(v.substr(start, comma - start));
    if (!cap || !(*cap > 0) || !std::isfinite(*cap)) {
      return "must be volumes in litres, VOL,VOL,..., not '" + v + "'";
    }
    o.frontCapsL.push_back(*cap);
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

std::string SetShard(SearchOptions& o, const std::string& v) {
  const std::size_t slash = v.find('/');
  // The count is read first because it bounds the index: "3/4" allows 0 to 3 and passes, while
  // "4/4" is refused. Without a slash both stay empty, and the shard is stored only when both are
  // good.
  const std::optional<long long> count =
      slash == std::string::npos ? std::nullopt : Whole(v.substr(slash + 1), 1, 1000000000);
  const std::optional<long long> index =
      count ? Whole(v.substr(0, slash), 0, *count - 1) : std::nullopt;
  if (!index) return "must be I/N with 0 <= I < N, not '" + v + "'";
  o.shard = {*index, *count};
  return {};
}

std::string SetOptimize(SearchOptions& o, const std::string& v) {
  if (v == "f3") o.optimize = Objective::LowestF3;
  if (v == "flat") o.optimize = Objective::Flattest;
  return o.optimize ? std::string() : "must be f3 or flat, not '" + v + "'";
}

std::string SetVary(SearchOptions& o, const std::string& v) {
  // SearchOptions::Any looks at this flag and not at the ranges, so it is the option's presence
  // that selects a search or study.
  o.varyGiven = true;
  return ParseRanges(v, o.vary);
}

std::string SetSeed(SearchOptions& o, const std::string& v) {
  // The upper bound is 2^32 - 1, the largest 32-bit unsigned value, so the cast below does not
  // wrap.
  const std::optional<long long> n = Whole(v, 0, 4294967295LL);
  if (n) o.seed = static_cast<unsigned>(*n);
  return n ? std::string() : "must be a whole number from 0 to 4294967295, not '" + v + "'";
}

std::string SetBudget(SearchOptions& o, const std::string& v) {
  const std::optional<long long> n = Whole(v, 1, kMostDesigns);
  if (n) o.budget = static_cast<long>(*n);
  return n ? std::string()
           : "must be a whole number of designs from 1 to " + std::to_string(kMostDesigns) +
                 ", not '" + v + "'";
}

std::string SetThreads(SearchOptions& o, const std::string& v) {
  // Zero is refused although the field uses it for every core; leaving the option out is how to
  // ask for that.
  const std::optional<long long> n = Whole(v, 1, 4096);
  if (n) o.threads = static_cast<int>(*n);
  return n ? std::string() : "must be a whole number from 1 to 4096, not '" + v + "'";
}

// The value is ignored, as the table entry declares that this option takes none.
std::string SetProgress(SearchOptions& o, const std::string&) {
  o.progress = true;
  return {};
}

// The default shown in the help comes from the constant itself, so the two cannot drift apart.
// Pass a long or a double: an int converts equally well to both overloads and the call would be
// ambiguous.
std::string WithDefault(const char* help, long value) {
  return std::string(help) + " (default " + std::to_string(value) + ")";
}

std::string WithDefault(const char* help, double value) {
  return std::string(help) + " (default " + ShortestText(value) + ")";
}

}  // namespace

// A const at namespace scope is normally private to its file; the extern declarations in the
// header are what let other files link to these two.
const char* const kSearchHeading = "Search and studies (the design's driver stays fixed):";
const char* const kSearchExitStatus =
    "Exit status of a search: 0 a design meets every limit, 4 none does (the\n"
    "nearest miss is saved and written instead, and named so on standard error).\n";

const std::vector<SearchOptionEntry>& SearchOptionEntries() {
  // Built on the first call and kept until the program ends, so references to the entries stay
  // valid.
  static const std::vector<SearchOptionEntry> entries = {
      {"optimize", "f3|flat",
       "search the --vary ranges for the lowest F3, or for the flattest level from "
       "--target-f3 to the band's top, within the limits; the best design goes to --save-job, "
       "its row to --figures",
       SetOptimize},
      {"vary", "NAME=LO:HI[:STEPS],...",
       VariedNamesText() +
           "; without --optimize a study of STEPS values each, one --figures row per design, the "
           "varied values first",
       SetVary},
      {"max-volume", "L", "total volume cap, litres",
       Positive(&SearchOptions::maxVolumeL, "litres")},
      {"max-peak", "DB",
       WithDefault("highest level above Lref, F3 to --peak-top", kDefaultMaxPeakDb),
       Decibels(&SearchOptions::maxPeakDb)},
      {"max-dip", "DB", WithDefault("deepest level below Lref in the band", kDefaultMaxDipDb),
       Decibels(&SearchOptions::maxDipDb)},
      {"max-exit-velocity", "M/S",
       WithDefault("fastest exit air (a port's, with one) at the Max SPL drive, up to the band's "
                   "top, m/s (5 % of the speed of sound; 0: no limit)",
                   kDefaultMaxExitVelocity),
       SetMaxExitVelocity},
      {"target-f3", "HZ", "where flat starts (default the start design's F3)",
       Positive(&SearchOptions::targetF3Hz, "Hz")},
      {"seed", "N", "the search's random seed (default 1): same seed, same result", SetSeed},
      {"budget", "N",
       WithDefault("designs the search evaluates at most, in up to 16 independent starts",
                   kDefaultBudget),
       SetBudget},
      {"progress", nullptr, "designs evaluated, best so far and time on standard error",
       SetProgress},
      {"front", "VOL,...",
       "the lowest-F3 search for each volume cap: one --figures row each, the cap first", SetFront},
      {"threads", "N",
       "a study's or a search's threads (default, and at most, every core); a search's result "
       "is the same for any number",
       SetThreads},
      {"shard", "I/N",
       "a study's part I of N (0 <= I < N): the parts' outputs, concatenated in order, are the "
       "whole study's",
       SetShard},
  };
  return entries;
}

}  // namespace ducton
