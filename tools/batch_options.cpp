/*
 * Turns command-line words into a BatchOptions by way of one table of options in sections.
 * ParseBatchOptions gives the table's entries to Qt's parser, which splits the words, and then
 * runs the setter of each option that was given. A setter stores its value and returns an empty
 * string, or returns the end of a sentence that ApplyTable puts after the option's name. The help
 * text and the lists of output options are made from the same table, so a new entry reaches them
 * without further code.
 */
#include "tools/batch_options.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "entry/number_text.h"
#include "entry/numbers.h"
#include "graph/overlays.h"
#include "tools/batch_figures.h"

namespace ducton {
namespace {

using Setter = std::function<std::string(BatchOptions&, const std::string&)>;

// The indent in front of the help text counts towards this width.
constexpr std::size_t kHelpWidth = 79;

// Compares the text and not the number, so "20" is taken while "020" and "20.0" are not.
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
    // At the last item comma is npos, and the oversized length makes substr run to the end. Empty
    // items are kept: "bold,,wipe" gives three items, and an empty list gives one empty item.
    items.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// Builds the setter for any file-name option; the member pointer says which field it fills. The
// name is stored as typed, "-" included.
Setter FileName(std::optional<std::string> BatchOptions::*field) {
  return [field](BatchOptions& o, const std::string& v) {
    if (v.empty()) return std::string("needs a file name");
    o.*field = v;
    return std::string();
  };
}

// The value is ignored, because an entry without a value name is given to the parser as a plain
// switch.
Setter Flag(bool BatchOptions::*field) {
  return [field](BatchOptions& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}

std::string SetRe(BatchOptions& o, const std::string& v) {
  const std::optional<double> re = ReadNumber(v);
  // Written as a negated comparison so that a NaN is refused along with zero and negative numbers.
  if (!re || !(*re > 0)) return "must be a positive number of ohms, not '" + v + "'";
  o.re = *re;
  // Tells a resistance the user typed from the default, even when both are the same number.
  o.reGiven = true;
  return {};
}

// A positive number of `unit` into a FitOptions field.
Setter Positive(std::optional<double> FitOptions::*field, const char* unit) {
  // The closure keeps the pointer unit and not a copy of its text, so the callers pass string
  // literals, which last as long as the program.
  return [field, unit](BatchOptions& o, const std::string& v) {
    const std::optional<double> n = ReadNumber(v);
    if (!n || !(*n > 0) || !std::isfinite(*n))
      return "must be a positive number of " + std::string(unit) + ", not '" + v + "'";
    o.fit.*field = *n;
    return std::string();
  };
}

// The same as FileName, except that the field lies in the fit part of the options.
Setter FitFile(std::optional<std::string> FitOptions::*field) {
  return [field](BatchOptions& o, const std::string& v) {
    if (v.empty()) return std::string("needs a file name");
    o.fit.*field = v;
    return std::string();
  };
}

std::string SetFitRange(BatchOptions& o, const std::string& v) {
  // A band that cannot be read leaves range empty, so the stored value itself tells whether the
  // text was good.
  o.fit.range = ParseReferenceBand(v);
  return o.fit.range ? std::string() : "must be LO:HI in Hz with 0 < LO < HI, not '" + v + "'";
}

std::string AddOverlayFile(BatchOptions& o, const std::string& v) {
  if (v.empty()) return "needs a file name";
  // Runs once for each --overlay, and tests the count before adding, so kMaxOverlays files are
  // taken and the next one is refused.
  if (o.overlays.size() >= kMaxOverlays)
    return "takes " + std::to_string(kMaxOverlays) + " files at most";
  o.overlays.push_back(v);
  return {};
}

std::string SetOverlayShift(BatchOptions& o, const std::string& v) {
  // Any number will do, zero and negative ones included, since the shift may go either way.
  const std::optional<double> shift = ReadNumber(v);
  if (!shift) return NoNumberReason(v);
  o.overlayShiftDb = *shift;
  return {};
}

std::string SetHz(BatchOptions& o, const std::string& v) {
  // A refused value leaves hz empty, and the message is made from that.
  o.hz = OneOf(v, {10, 20, 100});
  return o.hz ? std::string() : "must be 10, 20 or 100, not '" + v + "'";
}

std::string SetMsec(BatchOptions& o, const std::string& v) {
  o.msec = OneOf(v, {10, 20, 40});
  return o.msec ? std::string() : "must be 10, 20 or 40, not '" + v + "'";
}

std::string SetPath(BatchOptions& o, const std::string& v) {
  // The sign is not checked: the path is a difference, exit minus cone, and is negative when the
  // cone's path is the longer.
  o.path = ReadNumber(v);
  return o.path ? std::string() : NoNumberReason(v);
}

std::string SetRefBand(BatchOptions& o, const std::string& v) {
  const std::optional<ReferenceBand> band = ParseReferenceBand(v);
  if (!band) return "must be LO:HI in Hz with 0 < LO < HI, not '" + v + "'";
  // Only the two ends are copied, so a peak_top already held in refBand is kept.
  o.refBand.lo = band->lo;
  o.refBand.hi = band->hi;
  return {};
}

std::string SetPeakTop(BatchOptions& o, const std::string& v) {
  const std::optional<double> top = ReadNumber(v);
  if (!top || !(*top > 0) || !std::isfinite(*top)) {
    return "must be a positive number of Hz, not '" + v + "'";
  }
  o.refBand.peak_top = *top;
  return {};
}

// Peak is judged from F3 up, over the whole band at least.
std::string CheckPeakTop(const BatchOptions& o) {
  // A peak_top of 0.0 means that the option was not given. With the band 100:300, a top of 300
  // passes and 200 is refused.
  if (o.refBand.peak_top == 0.0 || o.refBand.peak_top >= o.refBand.hi) return {};
  return "option --peak-top must be at least the reference band's top, " +
         ShortestText(o.refBand.hi) + " Hz";
}

std::string SetDraw(BatchOptions& o, const std::string& v) {
  // The list is only split here; the names are not compared with the known commands.
  o.draw = SplitCommas(v);
  o.drawGiven = true;
  return {};
}

// An option that writes the file it names.
BatchOptionEntry OutputFile(const char* name, const char* valueName, const char* help,
                            std::optional<std::string> BatchOptions::*field) {
  // The field is passed twice: inside the setter, which fills it, and as the entry's last member,
  // through which OutputFileNames finds the name again.
  return {name, valueName, help, true, FileName(field), 0, false, field};
}

// Like Positive, but for a field of BatchOptions itself and with the unit fixed.
Setter Millimetres(std::optional<double> BatchOptions::*field) {
  return [field](BatchOptions& o, const std::string& v) {
    const std::optional<double> mm = ReadNumber(v);
    if (!mm || !(*mm > 0) || !std::isfinite(*mm))
      return "must be a positive number of millimetres, not '" + v + "'";
    o.*field = mm;
    return std::string();
  };
}

std::string SetRuns(BatchOptions& o, const std::string& v) {
  o.runs = OneOf(v, {1, 2, 3, 4, 5, 6});
  return o.runs ? std::string() : "must be 1 to 6, not '" + v + "'";
}

// The build sheet's options.
std::vector<BatchOptionEntry> BuildSheetOptions() {
  // build-sheet is marked as an output but carries no field pointer, because it names a folder.
  // OutputOptionNames therefore lists it and OutputFileNames leaves it out.
  return {
      {"build-sheet", "DIR",
       "the folded line's build sheet in the folder: NAME.svg (side view), NAME-cutlist.csv, "
       "NAME.scad (OpenSCAD model) and NAME-report.pdf (design report); NAME is the job's base "
       "name, \"design\" without --job",
       true, FileName(&BatchOptions::buildSheet)},
      {"width", "MM", "the line's inside width (default: a square throat)", false,
       Millimetres(&BatchOptions::widthMm)},
      {"panel", "MM", "panel thickness (default 18)", false, Millimetres(&BatchOptions::panelMm)},
      {"runs", "N",
       "vertical runs the line is folded into, 1 to 6 (default: the cabinet nearest 2.5 times "
       "as high as deep)",
       false, SetRuns},
  };
}

// One entry per option, in the order --help lists them and their values are checked.
std::vector<BatchOptionEntry> SweepOptions() {
  return {
      {"job", "FILE.dcn", "read the design from a job file", false, FileName(&BatchOptions::job)},
      {"hz", "N", "lowest grid frequency: 10, 20 or 100 (default 20)", false, SetHz},
      {"msec", "N", "group-delay scale: 10, 20 or 40 (default 20)", false, SetMsec},
      {"path", "METRES", "path-length difference, exit minus cone (default 0)", false, SetPath},
      OutputFile("values", "FILE.csv", "the plotted points as CSV", &BatchOptions::values),
      OutputFile("save-job", "FILE.dcn", "the design after the sweep as a job file",
                 &BatchOptions::saveJob),
      {"draw", "LIST",
       "graph commands run in order from the start-up picture, comma separated (see below)", false,
       SetDraw},
      OutputFile("bmp", "FILE", "the graph picture as a 24-bit BMP", &BatchOptions::bmp),
      OutputFile("png", "FILE", "the graph picture as PNG", &BatchOptions::png),
      OutputFile("frd", "FILE", "the response (cone minus pipe) as an FRD file",
                 &BatchOptions::frd),
      OutputFile("frd-cone", "FILE", "the cone output alone as an FRD file",
                 &BatchOptions::frdCone),
      OutputFile("frd-pipe", "FILE", "the pipe output alone as an FRD file",
                 &BatchOptions::frdPipe),
      OutputFile("zma", "FILE", "the electrical impedance in ohms as a ZMA file",
                 &BatchOptions::zma),
      {"re", "OHMS",
       "the voice coils' DC resistance together: scales --zma, and every export's comment "
       "lines name it (default 8 per coil, in series or parallel as the job's drivers are)",
       false, SetRe},
      OutputFile("figures", "FILE",
                 "F3, F6, F10, Lref, peak, dip, volume, Max SPL and exit velocity as CSV, one row",
                 &BatchOptions::figures),
      OutputFile("limits", "FILE",
                 "per grid point: level, excursion, Max SPL at the driver's limits and exit "
                 "velocity as CSV",
                 &BatchOptions::limits),
      {"ref-band", "LO:HI", "the figures' reference band in Hz (default 100:300)", false,
       SetRefBand},
      {"peak-top", "HZ",
       "Peak is judged from F3 up to HZ (default 500 or the band's top, whichever is higher)",
       false, SetPeakTop},
      {"help", nullptr, "show this help and exit", false, Flag(&BatchOptions::help), 'h'},
      {"version", nullptr, "show the version and exit", false, Flag(&BatchOptions::version), 'v'},
  };
}

std::vector<BatchOptionEntry> MeasurementOptions() {
  // fit-zma is marked as an output although it names a file to read, because the fit prints a CSV
  // row. Of these options, overlay alone may be repeated.
  return {
      {"overlay", "FILE",
       "a measured response (.frd) or impedance (.zma, in ohms over --re) drawn dashed under the "
       "--draw commands' response or impedance curves, until a wipe; up to 4, in order",
       false, AddOverlayFile, 0, true},
      {"overlay-shift", "DB", "level shift of every .frd overlay (default 0)", false,
       SetOverlayShift},
      {"fit-zma", "FILE.zma",
       "fit the driver's free-air values to a measured impedance, print re_ohm, fs_hz, qms, "
       "qes, qts, le_mh, vas_l, mms_g and rms_error_ohm as CSV, and give the design that "
       "driver; its R(e) replaces --re",
       true, FitFile(&FitOptions::zma)},
      {"fit-range", "LO:HI", "the frequencies the fit takes, in Hz (default all)", false,
       SetFitRange},
      {"added-mass", "G",
       "V(as) and the moving mass from --fit-zma2 measured with G grams added to the cone and the "
       "design's cone area",
       false, Positive(&FitOptions::addedMassG, "grams")},
      {"box-volume", "L",
       "V(as) and the moving mass from --fit-zma2 measured in a closed box of L litres", false,
       Positive(&FitOptions::boxLitres, "litres")},
      {"fit-zma2", "FILE.zma", "the second impedance, for --added-mass or --box-volume", false,
       FitFile(&FitOptions::zma2)},
      {"vas", "L", "V(as) known, in litres: gives the moving mass with the design's cone area",
       false, Positive(&FitOptions::vasLitres, "litres")},
  };
}

// The search's own options, which set BatchOptions::search.
std::vector<BatchOptionEntry> SearchSection() {
  std::vector<BatchOptionEntry> entries;
  for (const SearchOptionEntry& e : SearchOptionEntries()) {
    // The setter is copied into the closure, which is called long after this loop. It works on the
    // search part of the options, so the closure hands it o.search.
    auto set = e.set;
    entries.push_back({e.name, e.valueName, e.help.c_str(), false,
                       [set](BatchOptions& o, const std::string& v) { return set(o.search, v); }});
  }
  return entries;
}

QCommandLineOption ParserOption(const BatchOptionEntry& e) {
  QStringList names{QString::fromLatin1(e.name)};
  if (e.letter) names.prepend(QString(QLatin1Char(e.letter)));
  // Qt takes an option with a value name as one that needs a value, and one with an empty value
  // name as a switch.
  return QCommandLineOption(names, QString::fromUtf8(e.help),
                            e.valueName ? QString::fromLatin1(e.valueName) : QString());
}

void AddTable(QCommandLineParser& parser) {
  // After a single dash each letter is an option of its own, so -hv means -h and -v, and the long
  // names need two dashes.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  for (const BatchOptionSection& section : BatchOptionSections())
    for (const BatchOptionEntry& e : section.entries) parser.addOption(ParserOption(e));
}

// Qt's words, in the style of the rest of the messages.
std::string QtError(const QCommandLineParser& parser) {
  // Makes "Unknown option 'x'." into "unknown option 'x'": the full stop goes, and adding 32 turns
  // an ASCII capital into its small letter.
  std::string text = parser.errorText().toStdString();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

std::string ApplyTable(const QCommandLineParser& parser, BatchOptions& o) {
  // Options are applied in the table's order and not in that of the command line, so with two bad
  // values the message is about the one that stands first in the table.
  for (const BatchOptionSection& section : BatchOptionSections()) {
    for (const BatchOptionEntry& e : section.entries) {
      const QString name = QString::fromLatin1(e.name);
      if (!parser.isSet(name)) continue;
      // For an option that is not repeatable, value() gives the last one typed: --hz 10 --hz 100
      // sets 100.
      const QStringList values =
          e.repeatable ? parser.values(name) : QStringList{parser.value(name)};
      for (const QString& value : values) {
        const std::string problem = e.set(o, value.toStdString());
        // Joins the name and the setter's words, as in "option --hz must be 10, 20 or 100, not
        // '30'".
        if (!problem.empty()) return "option --" + std::string(e.name) + " " + problem;
      }
      // Stays true once one option marked as an output has been applied.
      o.outputGiven = o.outputGiven || e.output;
    }
  }
  return {};
}

// Gives "-h, --help" for an entry with a letter and "--hz N" for one that takes a value.
std::string OptionNames(const BatchOptionEntry& e) {
  std::string names = e.letter ? std::string("-") + e.letter + ", " : std::string();
  names += "--" + std::string(e.name);
  return e.valueName ? names + " " + e.valueName : names;
}

// Words wrapped to the help's width, each line after the first indented to `column`.
std::string Wrapped(const std::string& text, std::size_t column) {
  std::string out, line;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // The 1 is the space before the word. A word too long for the width gets a line to itself,
    // since an empty line takes whatever comes.
    if (!line.empty() && column + line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n" + std::string(column, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

// "  --name VALUE   help", the help of every option of a section starting in one column.
std::string SectionHelp(const BatchOptionSection& section) {
  std::size_t column = 0;
  for (const BatchOptionEntry& e : section.entries)
    column = std::max(column, OptionNames(e).size() + 4);
  // The 4 above is two spaces of indent and two of gap. In the first section the longest entry,
  // --save-job FILE.dcn, has 19 characters, so its help starts after 23. The cap keeps one long
  // name from squeezing the help of all the others.
  column = std::min<std::size_t>(column, 26);
  std::string text = section.heading ? std::string(section.heading) + "\n" : "Options:\n";
  for (const BatchOptionEntry& e : section.entries) {
    const std::string names = "  " + OptionNames(e);
    // "--hz N" takes 8 characters with its indent and is padded by 15 to reach 23. Names that
    // leave no gap of two spaces before the column have their help start on the next line.
    text += names.size() + 2 <= column ? names + std::string(column - names.size(), ' ')
                                       : names + "\n" + std::string(column, ' ');
    text += Wrapped(e.help, column);
  }
  return text;
}

}  // namespace

const std::vector<BatchOptionSection>& BatchOptionSections() {
  // Built on the first call and shared from then on, so the references handed out stay good. The
  // order here is the order of the help and of applying the values; the section without a heading
  // is shown as "Options:".
  static const std::vector<BatchOptionSection> sections = {{nullptr, SweepOptions()},
                                                           {"Measurements:", MeasurementOptions()},
                                                           {"Build sheet:", BuildSheetOptions()},
                                                           {kSearchHeading, SearchSection()}};
  return sections;
}

ParsedOptions ParseBatchOptions(const std::vector<std::string>& args) {
  QCommandLineParser parser;
  AddTable(parser);
  // Qt's parser takes the first word as the program's name and skips it, so one is put before the
  // caller's arguments.
  QStringList arguments{QStringLiteral("ducton-batch")};
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  ParsedOptions parsed;
  // Errors are looked for in three steps: what Qt cannot parse, words that belong to no option,
  // then the values. After an error in a value, options may be partly filled, so error has to be
  // read first.
  if (!parser.parse(arguments)) {
    parsed.error = QtError(parser);
  } else if (!parser.positionalArguments().isEmpty()) {
    parsed.error = "unexpected argument '" + parser.positionalArguments().first().toStdString() +
                   "': every value follows its option";
  } else {
    parsed.error = ApplyTable(parser, parsed.options);
    // Compares two options with each other, so it has to wait until the whole table has been
    // applied.
    if (parsed.error.empty()) parsed.error = CheckPeakTop(parsed.options);
  }
  return parsed;
}

std::string BatchUsage() {
  std::string text =
      "Usage: ducton-batch [options]\n"
      "Runs one sweep of the design (the start-up design without --job) and writes\n"
      "its results.\n";
  for (const BatchOptionSection& section : BatchOptionSections())
    text += "\n" + SectionHelp(section);
  // The --draw names are written out here by hand, so a command added to the table in
  // tools/batch_draw.cpp has to be added to this text as well.
  return text +
         "\n"
         "--draw commands: response, excursion, impedance, delay, conepipe, throat,\n"
         "bold, wipe, hz10, hz20, hz100, msec10, msec20, msec40.\n"
         "Options take their value as \"--opt value\" or \"--opt=value\". At least one\n"
         "option that writes something is needed. Every output FILE may be \"-\" for\n"
         "standard output, or a pipe or FIFO, which get the bytes as they are made and\n"
         "take several outputs in turn; two outputs may not name one file. A\n"
         "file is replaced only when it is whole, and the files of one run only when\n"
         "all of them can be: a write that fails leaves the old files as they were.\n"
         "Exit status: 0 done, 2 bad input, 3 the sweep could not solve the design,\n"
         "5 a file could not be read or written.\n" +
         kSearchExitStatus;
}

std::string BatchVersion() { return std::string("ducton-batch ") + DUCTON_VERSION; }

std::vector<OutputFileName> OutputFileNames(const BatchOptions& o) {
  std::vector<OutputFileName> files;
  for (const BatchOptionSection& section : BatchOptionSections()) {
    for (const BatchOptionEntry& e : section.entries) {
      // Two tests are needed: the entry must have a field for an output file, and that field must
      // hold a name, which it does only when the option was given.
      if (e.file && o.*e.file) files.push_back({"--" + std::string(e.name), *(o.*e.file)});
    }
  }
  return files;
}

std::string OutputOptionNames() {
  std::string names;
  for (const BatchOptionSection& section : BatchOptionSections()) {
    for (const BatchOptionEntry& e : section.entries) {
      // Goes by the output mark and not by the field, so it also names --build-sheet and
      // --fit-zma. It lists what the table offers, whatever options were given.
      if (!e.output) continue;
      if (!names.empty()) names += ", ";
      names += "--" + std::string(e.name);
    }
  }
  return names;
}

}  // namespace ducton
