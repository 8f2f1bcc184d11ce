#include "tools/batch_options.h"

#include <functional>
#include <map>

#include "entry/numbers.h"
#include "tools/batch_figures.h"

namespace ducton {
namespace {

using Setter = std::function<std::string(BatchOptions&, const std::string&)>;

std::optional<int> OneOf(const std::string& text, std::initializer_list<int> allowed) {
  for (int v : allowed) {
    if (text == std::to_string(v)) return v;
  }
  return std::nullopt;
}

std::vector<std::string> SplitCommas(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    items.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

Setter FileName(std::optional<std::string> BatchOptions::*field) {
  return [field](BatchOptions& o, const std::string& v) {
    if (v.empty()) return std::string("needs a file name");
    o.*field = v;
    return std::string();
  };
}

const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"--job", FileName(&BatchOptions::job)},
      {"--values", FileName(&BatchOptions::values)},
      {"--save-job", FileName(&BatchOptions::saveJob)},
      {"--bmp", FileName(&BatchOptions::bmp)},
      {"--png", FileName(&BatchOptions::png)},
      {"--frd", FileName(&BatchOptions::frd)},
      {"--frd-cone", FileName(&BatchOptions::frdCone)},
      {"--frd-pipe", FileName(&BatchOptions::frdPipe)},
      {"--zma", FileName(&BatchOptions::zma)},
      {"--figures", FileName(&BatchOptions::figures)},
      {"--limits", FileName(&BatchOptions::limits)},
      {"--ref-band",
       [](BatchOptions& o, const std::string& v) {
         const std::optional<ReferenceBand> band = ParseReferenceBand(v);
         if (!band) return "must be LO:HI in Hz with 0 < LO < HI, not '" + v + "'";
         o.refBand = *band;
         return std::string();
       }},
      {"--re",
       [](BatchOptions& o, const std::string& v) {
         const std::optional<double> re = ReadNumber(v);
         if (!re || !(*re > 0)) return "must be a positive number of ohms, not '" + v + "'";
         o.re = *re;
         return std::string();
       }},
      {"--hz",
       [](BatchOptions& o, const std::string& v) {
         o.hz = OneOf(v, {10, 20, 100});
         return o.hz ? std::string() : "must be 10, 20 or 100, not '" + v + "'";
       }},
      {"--msec",
       [](BatchOptions& o, const std::string& v) {
         o.msec = OneOf(v, {10, 20, 40});
         return o.msec ? std::string() : "must be 10, 20 or 40, not '" + v + "'";
       }},
      {"--path",
       [](BatchOptions& o, const std::string& v) {
         o.path = ReadNumber(v);
         return o.path ? std::string() : "'" + v + "' is not a number";
       }},
      {"--draw",
       [](BatchOptions& o, const std::string& v) {
         o.draw = SplitCommas(v);
         o.drawGiven = true;
         return std::string();
       }},
  };
  return setters;
}

}  // namespace

ParsedOptions ParseBatchOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      parsed.options.help = true;
      continue;
    }
    if (TakeSearchOption(args, i, parsed.options.search, parsed.error)) {
      if (!parsed.error.empty()) return parsed;
      continue;
    }
    const auto it = Setters().find(name);
    if (it == Setters().end()) {
      parsed.error = "unknown option '" + name + "'";
      return parsed;
    }
    if (i + 1 >= args.size()) {
      parsed.error = "option " + name + " needs a value";
      return parsed;
    }
    const std::string problem = it->second(parsed.options, args[++i]);
    if (!problem.empty()) {
      parsed.error = "option " + name + " " + problem;
      return parsed;
    }
  }
  return parsed;
}

std::string BatchUsage() {
  return "Usage: ducton-batch [--job FILE.dcn] [--hz 10|20|100] [--msec 10|20|40]\n"
         "                    [--path METRES] [--values FILE.csv] [--save-job FILE.dcn]\n"
         "                    [--draw LIST] [--bmp FILE] [--png FILE]\n"
         "                    [--frd FILE] [--frd-cone FILE] [--frd-pipe FILE]\n"
         "                    [--zma FILE] [--re OHMS]\n"
         "                    [--figures FILE] [--limits FILE] [--ref-band LO:HI]\n"
         "Runs one sweep of the design (the start-up design without --job) and writes\n"
         "its results.\n"
         "  --job FILE       read the design from a job file\n"
         "  --hz N           lowest frequency of the grid: 10, 20 or 100 (default 20)\n"
         "  --msec N         group-delay scale: 10, 20 or 40 (default 20)\n"
         "  --path METRES    path-length difference, pipe exit minus cone (default 0)\n"
         "  --values FILE    the plotted points as CSV\n"
         "  --save-job FILE  the design after the sweep as a job file\n"
         "  --draw LIST      graph commands run in order from the start-up picture,\n"
         "                   comma separated: response, excursion, impedance, delay,\n"
         "                   conepipe, throat, bold, wipe, hz10, hz20, hz100, msec10,\n"
         "                   msec20, msec40\n"
         "  --bmp FILE       the graph picture as a 24-bit BMP\n"
         "  --png FILE       the graph picture as PNG\n"
         "  --frd FILE       the response (cone minus pipe) as an FRD file\n"
         "  --frd-cone FILE  the cone output alone as an FRD file\n"
         "  --frd-pipe FILE  the pipe output alone as an FRD file\n"
         "  --zma FILE       the electrical impedance in ohms as a ZMA file\n"
         "  --re OHMS        voice-coil DC resistance: scales --zma, and every export's\n"
         "                   comment lines name it (default 8)\n"
         "  --figures FILE   F3, F6, F10, Lref, peak, dip, volume, Max SPL and exit\n"
         "                   velocity as CSV, one row (\"-\": standard output)\n"
         "  --limits FILE    per grid point: level, excursion, Max SPL at the driver's\n"
         "                   limits and exit velocity as CSV (\"-\": standard output)\n"
         "  --ref-band LO:HI the figures' reference band in Hz (default 100:300)\n"
         "Every output FILE may be \"-\" for standard output. A write that fails leaves\n"
         "an old file as it was.\n"
         "Exit status: 0 done, 2 bad input, 3 the sweep could not solve the design.\n" +
         SearchUsage();
}

}  // namespace ducton
