// Writes the fuzz targets' seed corpus with the program's own writers:
// make_seeds FOLDER fills FOLDER/<target>/ with a few small files each.
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/design.h"
#include "engine/sweep.h"
#include "entry/numbers.h"
#include "files/cp1252.h"
#include "files/job_file.h"
#include "files/response_export.h"
#include "files/safe_save.h"
#include "files/speaker_database.h"
#include "graph/canvas_files.h"
#include "graph/graph_commands.h"

using namespace ducton;
namespace fs = std::filesystem;

namespace {

// Set once in main, before the seed functions run; Put and BitmapSeeds build their paths from it.
fs::path root;

// A failed save ends the program with status 1, so a run that returns 0 has had each of its saves
// report success.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(root / target);
  const SaveResult saved = SafeSave((root / target / name).string(), bytes);
  if (!saved.ok()) {
    std::fprintf(stderr, "cannot write %s/%s: %s\n", target.c_str(), name.c_str(),
                 saved.error.c_str());
    std::exit(1);
  }
}

// A design away from the startup values: its own section areas (103.5 for section 1, then 3.5 more
// per section) and texts with characters outside ASCII.
Design SpecialDesign() {
  Design d = StartupDesign();
  d.TaperKind = Special;
  d.StuffingKind = Unlisted;
  for (int i = 1; i <= kElements; ++i) d.SectionAreas[i] = 100.0 + 3.5 * i;
  d.PipeData[1] = 12.5;
  // The design's texts are UTF-8, so the first is converted from code page bytes while the second
  // is spelled in UTF-8 directly. The second literal is split after \xA9 because the b and e that
  // follow are hex digits and would be taken into the escape.
  d.texts = {Cp1252ToUtf8("M\xFCller & S\xF6hne"),
             "W\xC3\xA9"
             "ber 8\xE2\x82\xAC",
             "-"};
  return d;
}

void JobSeeds() {
  Put("job_file", "startup.dcn", WriteJobText(StartupDesign(), {}));
  JobDescription job;
  job.lines = {"Special taper, unlisted stuffing", "second line", ""};
  Put("job_file", "special.dcn", WriteJobText(SpecialDesign(), job));
  Design small = StartupDesign();
  small.DriverData[6] = 1e-9;
  // Negative zero compares equal to 0.0, so only its sign bit or its printed sign tells the two
  // apart.
  small.PipeData[3] = -0.0;
  Put("job_file", "extremes.dcn", WriteJobText(small, job));
}

void DatabaseSeeds() {
  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  Put("speaker_database", "cleared.dta", WriteSpeakerDatabase(db));
  const Design d = SpecialDesign();
  // Records are numbered from 1, as the database target walks them. The row number added to the
  // model keeps the three records distinct.
  for (int row = 1; row <= 3; ++row) {
    db.rows[row].manufacturer = d.texts.manufacturer;
    db.rows[row].model = d.texts.model + std::to_string(row);
    // Exactly 31 characters, the longest text the database target accepts from a read file.
    db.rows[row].description = "A description thirty-one long..";
    db.rows[row].values = d.DriverData;
  }
  Put("speaker_database", "three_rows.dta", WriteSpeakerDatabase(db));
}

// Width 0 asks for no padding and six decimals are kept, so 0.0005 becomes 0.000500; anything
// under half a millionth would be written as zero.
std::string WdrLine(const char* key, double v) {
  return std::string(key) + "=" + ShowNumber(v, 1.0, 6, 0) + "\r\n";
}

void WdrSeeds() {
  const Design d = StartupDesign();
  // Circle area from a diameter in millimetres, in square metres: the 4 of pi d^2 / 4 times 1e6. A
  // diameter of 160 gives 0.0201.
  const double sd = 3.14159265 * d.DriverData[0] * d.DriverData[0] / 4e6;
  std::string full = "[Driver]\r\nBrand=Startup\r\nModel=Default\r\n";
  // The divisions by 1000 bring the design's values to the file's larger units, as Sd is brought
  // to square metres above. Re, Le, BL and Zmin are fixed numbers, not taken from the design.
  full += WdrLine("Fs", d.DriverData[2]) + WdrLine("Qms", d.DriverData[6]) +
          WdrLine("Qts", d.DriverData[9]) + WdrLine("Vas", d.DriverData[10] / 1000.0) +
          WdrLine("Sd", sd) + WdrLine("Mms", d.DriverData[1] / 1000.0) + WdrLine("Re", 6.4) +
          WdrLine("Le", 0.0005) + WdrLine("BL", 7.5) + WdrLine("Pe", d.DriverData[7]) +
          WdrLine("Xmax", d.DriverData[8] / 1000.0) + WdrLine("Zmin", 7.0);
  Put("wdr_import", "full.wdr", full);
  // Byte order mark, comment line, lower-case names, decimal commas and bare line feeds in one
  // file. Qts is left out but follows from the other two: 4 * 0.4 / 4.4, about 0.364. The second
  // section repeats fs, which a reader ignoring section names would take for the driver's.
  Put("wdr_import", "sparse.wdr",
      "\xEF\xBB\xBF; only what completes the rest\n[driver]\nfs = 30,5\nsd=0,0201\nvas=0,05\n"
      "qms=4\nqes=0,4\n[Other]\nfs=1\n");
  // The brand holds a lone 0xFC byte, which is not valid UTF-8, and the model is an empty quoted
  // text.
  Put("wdr_import", "texts.wdr", "[DRIVER]\nBRAND=\"M\xFCller\"\nMODEL=\"\"\nMms=0.012\n");
}

// A driver's impedance in free air, as a measurement program writes it, magnitudes only.
std::string ImpedancePeak() {
  std::string text = "Freq(Hz)\tZ(ohm)\n";
  // Eight points per octave over six octaves: 49 points from 10 Hz to 640 Hz.
  for (int i = 0; i <= 48; ++i) {
    // A resonance curve: x is zero at 38 Hz, where the magnitude peaks at 6 + 40 = 46, and grows
    // on both sides. At 10 Hz x is about -8.84, which leaves about 10.5.
    const double hz = 10.0 * std::pow(2.0, i / 8.0), x = 2.5 * (hz / 38.0 - 38.0 / hz);
    text += ShowNumber(hz, 1.0, 2, 0) + "\t" +
            ShowNumber(6.0 + 40.0 / std::sqrt(1.0 + x * x), 1.0, 3, 0) + "\n";
  }
  return text;
}

// The program's own exports, and the shapes of other programs and locales.
void MeasurementSeeds() {
  Design design = StartupDesign();
  const SimSettings settings;
  SweepResults results;
  // The exports below take their curves from results, so the sweep has to run first.
  Recompute(design, settings, results);
  for (const auto& [kind, name] : {std::pair{ExportKind::Response, "response.frd"},
                                   std::pair{ExportKind::Impedance, "impedance.zma"}}) {
    Put("measurement", name,
        ExportFileText(kind, design, settings, results, {}, kDefaultDcResistance).text);
  }
  // Semicolons separate the columns because the comma is the decimal sign: the first row is 20.5,
  // 85.25, -10.
  Put("measurement", "locale.frd",
      "\xEF\xBB\xBF\"Freq\";\"SPL\";\"Phase\"\r\n20,5;85,25;-10\r\n40;90,5;5,5\r\n");
  Put("measurement", "two_columns.zma", "# f, ohms\n10, 6.5\n25.1, 40\n1e3, 7.25\n\n");
  Put("impedance_fit", "impedance.zma",
      ExportFileText(ExportKind::Impedance, design, settings, results, {}, kDefaultDcResistance)
          .text);
  Put("impedance_fit", "peak.zma", ImpedancePeak());
}

// Header bytes: decimals, width, factor index, then the value's eight bytes, then a text.
std::string NumberSeed(int decimals, int width, int factor, double v, const std::string& text) {
  // Three single bytes and eight of the double make the 11-byte header the numbers target expects.
  // It reduces the first three modulo 10, 25 and 7, so values below those limits arrive unchanged.
  // The double is copied in the machine's own byte order, as the target reads it.
  std::string s;
  s += static_cast<char>(decimals);
  s += static_cast<char>(width);
  s += static_cast<char>(factor);
  char bits[sizeof v];
  std::memcpy(bits, &v, sizeof v);
  s.append(bits, sizeof v);
  return s + text;
}

void NumberSeeds() {
  Put("numbers", "job_number", NumberSeed(3, 8, 0, 25.0, JobNumber(25.0)));
  // Factor index 3 is 25.4, so the value shown is about -0.005, near the rounding edge at two
  // decimals. The text is -1234.57 padded with two blanks to width 10.
  Put("numbers", "shown", NumberSeed(2, 10, 3, -0.125, ShowNumber(-1234.5678, 1.0, 2, 10)));
  // The smallest positive double; divided by 28.317 it underflows to zero.
  Put("numbers", "tiny", NumberSeed(9, 0, 6, 4.9e-324, JobNumber(1.5e-300)));
  // 1.7e308 / 0.3048 overflows to infinity, which the target's show check skips, so this seed
  // serves the reading half: leading blanks, a plus sign and no digit before the point.
  Put("numbers", "huge", NumberSeed(0, 24, 1, 1.7e308, "  +.5e+307"));
}

void Cp1252Seeds() {
  std::string all;
  // An int counter, since one of a single byte could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  Put("cp1252", "every_byte", all);
  // A four-byte and a three-byte UTF-8 sequence follow the model, neither with a code in the code
  // page.
  Put("cp1252", "utf8", SpecialDesign().texts.model + "\xF0\x9F\x94\x8A \xE6\xBC\xA2");
  Put("cp1252", "cp1252", Utf8ToCp1252(SpecialDesign().texts.manufacturer));
}

void BitmapSeeds() {
  GraphCanvas graph;
  Design design = StartupDesign();
  SimSettings settings;
  SweepResults results;
  Recompute(design, settings, results);
  GraphState state;
  GraphContext g{design, settings, results, graph, state, {}};
  ShowGraph(g, GraphKind::Response);
  const QString folder = QString::fromStdString((root / "bitmap").string());
  // The pictures do not go through Put, so their folder is made here.
  fs::create_directories(root / "bitmap");
  QString error;
  GraphCanvas small;  // small pictures keep the target fast
  small.FromImage(graph.ToImage().copy(20, 200, 120, 80));
  // FromImage gives the canvas the size of the cut-out, so one canvas serves all three files.
  // After a failure the && skips the later saves, and error keeps the message of the one that
  // failed.
  bool ok = SaveCanvasImage(small, folder + "/response.png", "PNG", &error);
  small.FromImage(graph.ToImage().copy(40, 30, 24, 16));
  ok = ok && SaveCanvasImage(small, folder + "/small.bmp", "BMP", &error);
  small.FromImage(graph.ToImage().copy(0, 0, 3, 2));
  ok = ok && SaveCanvasImage(small, folder + "/tiny.bmp", "BMP", &error);
  if (!ok) {
    std::fprintf(stderr, "cannot write a bitmap: %s\n", error.toLocal8Bit().constData());
    std::exit(1);
  }
}

// Command lines as the manual page gives them, the arguments split at NUL bytes.
std::string Arguments(std::initializer_list<const char*> args) {
  std::string bytes;
  for (const char* a : args) bytes += std::string(a) + '\0';
  // Drops the last separator, so that no empty argument seems to follow. The list must not be
  // empty, as pop_back needs a character.
  bytes.pop_back();
  return bytes;
}

void BatchOptionSeeds() {
  Put("batch_options", "study",
      Arguments({"--vary", "length=1:3:3,exit=50:400:2", "--figures", "-", "--threads", "2"}));
  // Here the option and its value share one argument, joined by an equals sign; the other seeds
  // pass them as two.
  Put("batch_options", "density_taper",
      Arguments({"--vary=density=4:20:2,taper=0:2:3", "--figures", "-", "--hz", "10"}));
  Put("batch_options", "huge_range", Arguments({"--vary", "length=1:1e308:2", "--figures", "-"}));
  Put("batch_options", "optimize",
      Arguments({"--optimize", "flat", "--vary", "length=1:3,throat=100:400", "--max-volume", "60",
                 "--budget", "200", "--seed", "7", "--save-job", "best.dcn"}));
  Put("batch_options", "values",
      Arguments({"--job", "design.dcn", "--path", "0.25", "--values", "-", "--ref-band", "80:250",
                 "--re", "6.4", "--draw", "response,hz100,bold", "--png", "g.png"}));
  Put("batch_options", "front",
      Arguments({"--front", "30,60", "--vary", "length=1:3", "--shard", "1/3", "--figures", "-",
                 "--max-dip", "2"}));
}

// The objective and stuffing byte, then the ranges as --vary takes them.
void SearchBoundsSeeds() {
  // Bit 0 of the first byte picks the objective and bit 1 the stuffing. A zero byte has to be
  // built as a string of length 1, because a literal starting with NUL would convert to an empty
  // string.
  Put("search_bounds", "length_exit", std::string(1, '\0') + "length=1:3,exit=50:400");
  Put("search_bounds", "flat_taper", "\x01taper=0:2,throat=100:400,chamber=0:5");
  Put("search_bounds", "density_stub", std::string(1, '\0') + "density=4:30,stub=0:0.5");
  // Limits at the edge of a double: the length limits still have a finite sum and difference, but
  // the ratio of the exit limits, 1e600, overflows.
  Put("search_bounds", "near_the_largest", "\x02length=1e307:1.7e308,exit=1e-300:1e300");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  root = argv[1];
  // Must precede the application object, which picks its platform when constructed; offscreen lets
  // the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A count of 1 hides FOLDER from Qt. Qt keeps a reference to the count, so it has to live as
  // long as app.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);  // canvas text needs one
  JobSeeds();
  DatabaseSeeds();
  WdrSeeds();
  MeasurementSeeds();
  NumberSeeds();
  Cp1252Seeds();
  BitmapSeeds();
  BatchOptionSeeds();
  SearchBoundsSeeds();
  return 0;
}
