// ducton-batch: one sweep of a design without the desktop, writing values, jobs and pictures.

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "files/file_read.h"
#include "files/job_file.h"
#include "files/response_export.h"
#include "files/safe_save.h"
#include "graph/canvas_files.h"
#include "graph/graph_canvas.h"
#include "graph/graph_commands.h"
#include "tools/batch_draw.h"
#include "tools/batch_figures.h"
#include "tools/batch_options.h"
#include "tools/batch_search.h"
#include "tools/batch_values.h"
#include "workshop/build_inputs.h"
#include "workshop/report/build_sheet.h"

namespace ducton {
namespace {

constexpr int kBadInput = 2;
constexpr int kUnsolvable = 3;

int Fail(int code, std::string message) {
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::cerr << "ducton-batch: " << message << '\n';
  return code;
}

struct Run {
  BatchOptions options;
  Design design = StartupDesign();
  SimSettings settings;
  JobDescription job;
  std::unique_ptr<SweepResults> results = std::make_unique<SweepResults>();
};

std::string CheckDrawNames(const BatchOptions& o) {
  for (const std::string& name : o.draw) {
    if (!IsDrawCommand(name)) return "unknown --draw command '" + name + "'";
  }
  return {};
}

std::string LoadJob(Run& run) {
  const std::string& path = *run.options.job;
  std::string bytes;
  if (!LoadFileBytes(path, kJobFileMaxBytes, bytes)) return "cannot read job file '" + path + "'";
  const JobReadResult r = ReadJobText(bytes, run.design, run.job);
  if (r.error != JobReadError::None) return "job file '" + path + "': " + r.message;
  return {};
}

void ApplySettings(Run& run) {
  if (run.options.hz) run.settings.HzStart = *run.options.hz;
  if (run.options.msec) run.settings.MsecScale = *run.options.msec;
  if (run.options.path) run.settings.PathDiff = *run.options.path;
}

std::string OutputName(const std::string& path) {
  return path == "-" ? "to standard output" : "'" + path + "'";
}

// Every output goes through SafeSave: "-" is standard output, a failure keeps an old file whole
// and is named with the system's reason.
std::string WriteOutput(const std::string& path, const std::string& bytes,
                        const std::string& what) {
  const SaveResult saved = SafeSave(path, bytes);
  if (saved.ok()) return {};
  return "cannot write " + what + " " + OutputName(path) + ": " + saved.error;
}

std::string WriteValues(const Run& run) {
  std::ostringstream csv;
  WriteValuesCsv(csv, run.design, run.settings, *run.results);
  return WriteOutput(*run.options.values, csv.str(), "values file");
}

// The figures and the limits; a design without Max SPL is said so on standard error.
std::string WriteFigures(const Run& run) {
  const BatchOptions& o = run.options;
  if (!o.figures && !o.limits) return {};
  auto limits = std::make_unique<PointLimits>();
  const DesignFigures f =
      ComputeDesignFigures(run.design, run.settings, *run.results, o.refBand, limits.get());
  if (!f.has_max_spl)
    std::cerr << "ducton-batch: no Max SPL: " << NoMaxSplReason(run.design) << '\n';
  std::string problem;
  if (o.figures) {
    std::ostringstream csv;
    WriteFiguresCsv(csv, f);
    problem = WriteOutput(*o.figures, csv.str(), "figures file");
  }
  if (problem.empty() && o.limits) {
    std::ostringstream csv;
    WriteLimitsCsv(csv, *limits);
    problem = WriteOutput(*o.limits, csv.str(), "limits file");
  }
  return problem;
}

std::string SaveJob(const Run& run) {
  return WriteOutput(*run.options.saveJob, WriteJobText(run.design, run.job), "job file");
}

std::string WriteExports(const Run& run) {
  const BatchOptions& o = run.options;
  for (const auto& [file, kind] :
       {std::pair{o.frd, ExportKind::Response}, std::pair{o.frdCone, ExportKind::Cone},
        std::pair{o.frdPipe, ExportKind::Pipe}, std::pair{o.zma, ExportKind::Impedance}}) {
    if (!file) continue;
    const ExportText text =
        ExportFileText(kind, run.design, run.settings, *run.results, run.job, o.re);
    if (!text.ok) return "cannot export '" + *file + "': " + text.message;
    const std::string problem = WriteOutput(*file, text.text, "export file");
    if (!problem.empty()) return problem;
  }
  return {};
}

std::string SaveImage(const GraphCanvas& canvas, const std::string& path, const char* format) {
  QString error;
  if (SaveCanvasImage(canvas, QFile::decodeName(path.c_str()), format, &error)) return {};
  return std::string("cannot write ") + format + " file " + OutputName(path) + ": " +
         error.toLocal8Bit().toStdString();
}

// Qt's notes (such as a missing XDG_RUNTIME_DIR) would break the one-line error report;
// only its real errors are passed on.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::cerr << "ducton-batch: " << text.toStdString() << '\n';
  }
}

// Text on the canvas needs Qt's fonts, hence an application, but never a display.
std::unique_ptr<QGuiApplication> MakeGuiApplication() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessage);
  static int argc = 1;
  static char name[] = "ducton-batch";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);  // our arguments are not Qt's
}

int DrawPicture(Run& run) {
  GraphCanvas canvas;
  DrawStartupPicture(canvas);
  GraphState graph;
  GraphContext g{run.design, run.settings, *run.results, canvas, graph, {}};
  const SweepStatus status = RunDrawCommands(g, run.options.draw);
  if (!status.ok) return Fail(kUnsolvable, "the sweep cannot solve this design: " + status.message);
  for (const auto& [file, format] :
       {std::pair{run.options.bmp, "BMP"}, std::pair{run.options.png, "PNG"}}) {
    if (!file) continue;
    const std::string problem = SaveImage(canvas, *file, format);
    if (!problem.empty()) return Fail(kBadInput, problem);
  }
  return 0;
}

std::string WriteBuildSheetFolder(const Run& run) {
  const BatchOptions& o = run.options;
  BuildInputs inputs;
  if (o.widthMm) inputs.widthMm = *o.widthMm;
  if (o.panelMm) inputs.panelMm = *o.panelMm;
  if (o.runs) inputs.runs = *o.runs;
  const Units units;  // millimetres, as the options are
  const std::string name = BuildSheetName(o.job.value_or(""));
  const BuildSheetSource source{run.design, run.settings, *run.results, units,
                                inputs,     o.refBand,    name};
  BuildSheetFiles files;
  const std::string problem = MakeBuildSheet(source, &files);
  if (!problem.empty()) return "cannot make the build sheet: " + problem;
  std::error_code error;
  std::filesystem::create_directories(*o.buildSheet, error);
  if (error) return "cannot make the folder '" + *o.buildSheet + "': " + error.message();
  return WriteBuildSheet(*o.buildSheet, name, files);
}

std::string CheckBuildSheetOptions(const BatchOptions& o) {
  if (!o.buildSheet && (o.widthMm || o.panelMm || o.runs))
    return "--width, --panel and --runs shape the build sheet: give --build-sheet DIR too";
  if (o.buildSheet && *o.buildSheet == "-") return "--build-sheet needs a folder, not '-'";
  return {};
}

// A search or a study replaces the one sweep; pictures and exports belong to one design.
int RunSearchCommand(const Run& run) {
  const BatchOptions& o = run.options;
  if (o.values || o.drawGiven || o.bmp || o.png || o.frd || o.frdCone || o.frdPipe || o.zma ||
      o.limits || o.buildSheet) {
    return Fail(kBadInput, "a search or a study writes --figures and --save-job only");
  }
  const SearchCommand command{run.design, run.settings, run.job,  o.search,
                              o.refBand,  o.figures,    o.saveJob};
  const CommandOutcome outcome = o.search.optimize || !o.search.front.empty()
                                     ? RunOptimizeCommand(command)
                                     : RunStudyCommand(command);
  if (!outcome.message.empty()) return Fail(outcome.code, outcome.message);
  return outcome.code;
}

int RunBatch(const std::vector<std::string>& args) {
  Run run;
  const ParsedOptions parsed = ParseBatchOptions(args);
  if (!parsed.error.empty()) return Fail(kBadInput, parsed.error + " (see --help)");
  run.options = parsed.options;
  if (run.options.help || run.options.version) {
    std::cout << (run.options.help ? BatchUsage() : BatchVersion() + '\n');
    return 0;
  }
  if (!run.options.outputGiven) {
    return Fail(kBadInput,
                "nothing to write: give at least one of " + OutputOptionNames() + " (see --help)");
  }
  std::string problem = CheckDrawNames(run.options);
  if (problem.empty()) problem = CheckBuildSheetOptions(run.options);
  if (problem.empty() && run.options.job) problem = LoadJob(run);
  if (!problem.empty()) return Fail(kBadInput, problem);
  ApplySettings(run);
  if (run.options.search.Any()) return RunSearchCommand(run);
  const SweepStatus status = Recompute(run.design, run.settings, *run.results);
  if (!status.ok) return Fail(kUnsolvable, "the sweep cannot solve this design: " + status.message);
  if (run.options.values) problem = WriteValues(run);
  if (problem.empty()) problem = WriteFigures(run);
  if (problem.empty() && run.options.saveJob) problem = SaveJob(run);
  if (problem.empty()) problem = WriteExports(run);
  if (!problem.empty()) return Fail(kBadInput, problem);
  const bool picture = run.options.drawGiven || run.options.bmp || run.options.png;
  if (!picture && !run.options.buildSheet) return 0;
  const std::unique_ptr<QGuiApplication> app = MakeGuiApplication();
  if (run.options.buildSheet) problem = WriteBuildSheetFolder(run);
  if (!problem.empty()) return Fail(kBadInput, problem);
  return picture ? DrawPicture(run) : 0;
}

}  // namespace
}  // namespace ducton

int main(int argc, char** argv) {
  // A file-size limit then fails the write, which is reported, instead of killing the run.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return ducton::RunBatch(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    return ducton::Fail(ducton::kBadInput, e.what());
  }
}
