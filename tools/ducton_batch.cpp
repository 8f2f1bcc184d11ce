// ducton-batch: one sweep of a design without the desktop, writing values, jobs and pictures.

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
#include "engine/drivers.h"
#include "engine/sweep.h"
#include "files/file_read.h"
#include "files/job_file.h"
#include "files/response_export.h"
#include "graph/canvas_files.h"
#include "graph/graph_canvas.h"
#include "graph/graph_commands.h"
#include "graph/overlays.h"
#include "tools/batch_draw.h"
#include "tools/batch_figures.h"
#include "tools/batch_fit.h"
#include "tools/batch_options.h"
#include "tools/batch_outputs.h"
#include "tools/batch_search.h"
#include "tools/batch_values.h"
#include "workshop/build_inputs.h"
#include "workshop/report/build_sheet.h"

namespace ducton {
namespace {

constexpr int kUnsolvable = 3;

int Fail(int code, std::string message) {
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::cerr << "ducton-batch: " << message << '\n';
  return code;
}

struct Problem {
  int code = 0;
  std::string message;
  bool any() const { return code != 0; }
};

struct Run {
  BatchOptions options;
  Design design = StartupDesign();
  SimSettings settings;
  JobDescription job;
  std::unique_ptr<SweepResults> results = std::make_unique<SweepResults>();
  std::vector<Overlay> overlays;
  std::vector<BatchOutput> outputs;  // written together once every one is ready
};

std::string CheckDrawNames(const BatchOptions& o) {
  for (const std::string& name : o.draw) {
    if (!IsDrawCommand(name)) return "unknown --draw command '" + name + "'";
  }
  return {};
}

// A file that cannot be read is an input/output failure; one that is no job, bad input.
Problem LoadJob(Run& run) {
  const std::string& path = *run.options.job;
  std::string bytes;
  const ReadResult read = ReadFileBytes(path, kJobFileMaxBytes, bytes);
  if (!read.ok()) {
    return {kInputOutputFailure, "cannot read job file '" + path + "': " + read.error};
  }
  const JobReadResult r = ReadJobText(bytes, run.design, run.job);
  if (r.error == JobReadError::CannotOpen) {
    return {kBadInput, "job file '" + path + "' is not a job: " + r.reason};
  }
  if (r.error != JobReadError::None) return {kBadInput, "job file '" + path + "': " + r.message};
  return {};
}

// Read before anything is written, so that a bad file leaves every output alone.
Problem LoadOverlays(Run& run) {
  for (const std::string& path : run.options.overlays) {
    OverlayLoad load = LoadOverlay(path);
    if (!load.ok) {
      return {load.unreadable ? kInputOutputFailure : kBadInput,
              "overlay '" + path + "': " + load.message};
    }
    if (load.overlay.Graph() == GraphKind::Response)
      load.overlay.shiftDb = run.options.overlayShiftDb;
    run.overlays.push_back(std::move(load.overlay));
  }
  return {};
}

// The fitted driver goes into the design before the sweep, as the window's "Use these values"
// puts it there; its R(e) scales the impedance unless --re says otherwise. Its row goes to
// standard output with the other outputs; a fit that may be wrong is said so on standard error,
// and the run goes on: the values are still the model's best match, for the user to judge.
Problem FitDriver(Run& run) {
  if (!run.options.fit.zma) return {};
  const FitOutcome fit = RunFit(run.options.fit, run.design);
  if (!fit.error.empty()) return {fit.unreadable ? kInputOutputFailure : kBadInput, fit.error};
  for (const std::string& w : fit.warnings) std::cerr << "ducton-batch: warning: " << w << '\n';
  run.outputs.push_back({"-", fit.csv, "fitted driver"});
  PutFittedDriver(run.design, fit.driver);
  if (!run.options.reGiven) run.options.re = fit.driver.fit.re;
  return {};
}

// What the impedance's ohms are scaled by: --re as given, else one coil's for all of them.
double DcResistance(const Run& run) {
  const BatchOptions& o = run.options;
  return o.reGiven ? o.re : CombinedResistance(run.design, o.re);
}

void ApplySettings(Run& run) {
  if (run.options.hz) run.settings.HzStart = *run.options.hz;
  if (run.options.msec) run.settings.MsecScale = *run.options.msec;
  if (run.options.path) run.settings.PathDiff = *run.options.path;
}

void AddValues(Run& run) {
  std::ostringstream csv;
  WriteValuesCsv(csv, run.design, run.settings, *run.results);
  run.outputs.push_back({*run.options.values, csv.str(), "values file"});
}

// The figures and the limits; a design without Max SPL is said so on standard error.
void AddFigures(Run& run) {
  const BatchOptions& o = run.options;
  if (!o.figures && !o.limits) return;
  auto limits = std::make_unique<PointLimits>();
  const DesignFigures f =
      ComputeDesignFigures(run.design, run.settings, *run.results, o.refBand, limits.get());
  if (!f.has_max_spl)
    std::cerr << "ducton-batch: no Max SPL: " << NoMaxSplReason(run.design) << '\n';
  if (o.figures) {
    std::ostringstream csv;
    WriteFiguresCsv(csv, f);
    run.outputs.push_back({*o.figures, csv.str(), "figures file"});
  }
  if (o.limits) {
    std::ostringstream csv;
    WriteLimitsCsv(csv, *limits);
    run.outputs.push_back({*o.limits, csv.str(), "limits file"});
  }
}

std::string AddExports(Run& run) {
  const BatchOptions& o = run.options;
  const double re = DcResistance(run);
  for (const auto& [file, kind] :
       {std::pair{o.frd, ExportKind::Response}, std::pair{o.frdCone, ExportKind::Cone},
        std::pair{o.frdPipe, ExportKind::Pipe}, std::pair{o.zma, ExportKind::Impedance}}) {
    if (!file) continue;
    const ExportText text =
        ExportFileText(kind, run.design, run.settings, *run.results, run.job, re);
    if (!text.ok) return "cannot export '" + *file + "': " + text.message;
    run.outputs.push_back({*file, text.text, "export file"});
  }
  return {};
}

// Qt's notes (such as a missing XDG_RUNTIME_DIR) would break the one-line error report;
// only its real errors are passed on.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::cerr << "ducton-batch: " << text.toStdString() << '\n';
  }
}

// Text on the canvas and in the report needs Qt's fonts, hence an application, but never a
// display.
std::unique_ptr<QGuiApplication> MakeGuiApplication() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessage);
  static int argc = 1;
  static char name[] = "ducton-batch";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);  // our arguments are not Qt's
}

Problem AddPictures(Run& run) {
  GraphCanvas canvas;
  DrawStartupPicture(canvas);
  GraphState graph;
  graph.overlays = run.overlays;
  GraphContext g{run.design, run.settings, *run.results, canvas, graph, {}, DcResistance(run)};
  const SweepStatus status = RunDrawCommands(g, run.options.draw);
  if (!status.ok) return {kUnsolvable, "the sweep cannot solve this design: " + status.message};
  for (const auto& [file, format] :
       {std::pair{run.options.bmp, "BMP"}, std::pair{run.options.png, "PNG"}}) {
    if (!file) continue;
    std::string bytes;
    QString error;
    if (!EncodeCanvasImage(canvas, format, bytes, &error)) {
      return {kInputOutputFailure,
              CannotWrite(std::string(format) + " file", *file, error.toLocal8Bit().toStdString())};
    }
    run.outputs.push_back({*file, bytes, std::string(format) + " file"});
  }
  return {};
}

std::string CheckBuildSheetOptions(const BatchOptions& o) {
  if (!o.buildSheet && (o.widthMm || o.panelMm || o.runs))
    return "--width, --panel and --runs shape the build sheet: give --build-sheet DIR too";
  if (o.buildSheet && *o.buildSheet == "-") return "--build-sheet needs a folder, not '-'";
  return {};
}

// The four files join the command's other outputs; a line that does not fold is bad input.
Problem AddBuildSheet(Run& run) {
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
  if (const std::string fault = MakeBuildSheet(source, &files); !fault.empty())
    return {kBadInput, "cannot make the build sheet: " + fault};
  for (SaveFile& file : BuildSheetSaveFiles(*o.buildSheet, name, files))
    run.outputs.push_back({std::move(file.path), std::move(file.bytes), "build sheet file"});
  return {};
}

// Made only once every output is ready, so a command that fails earlier leaves no folder.
Problem MakeBuildSheetFolder(const BatchOptions& o) {
  if (!o.buildSheet) return {};
  std::error_code error;
  std::filesystem::create_directories(*o.buildSheet, error);
  if (!error) return {};
  return {kInputOutputFailure,
          "cannot make the folder '" + *o.buildSheet + "': " + error.message()};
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
  const CommandOutcome outcome = o.search.optimize || !o.search.frontCapsL.empty()
                                     ? RunOptimizeCommand(command)
                                     : RunStudyCommand(command);
  if (!outcome.message.empty()) return Fail(outcome.code, outcome.message);
  return outcome.code;
}

// Every output is made first, and the files are written only when all of them are ready.
Problem RunSweepCommand(Run& run) {
  const SweepStatus status = Recompute(run.design, run.settings, *run.results);
  if (!status.ok) return {kUnsolvable, "the sweep cannot solve this design: " + status.message};
  if (run.options.values) AddValues(run);
  AddFigures(run);
  if (run.options.saveJob) {
    if (const std::string fault = JobUnwritable(run.design); !fault.empty())
      return {kBadInput, "the design cannot be saved as a job: " + fault};
    run.outputs.push_back({*run.options.saveJob, WriteJobText(run.design, run.job), "job file"});
  }
  if (const std::string fault = AddExports(run); !fault.empty()) return {kBadInput, fault};
  const bool picture = run.options.drawGiven || run.options.bmp || run.options.png;
  std::unique_ptr<QGuiApplication> app;
  if (picture || run.options.buildSheet) app = MakeGuiApplication();
  if (picture) {
    if (const Problem p = AddPictures(run); p.any()) return p;
  }
  if (run.options.buildSheet) {
    if (const Problem p = AddBuildSheet(run); p.any()) return p;
  }
  if (const Problem p = MakeBuildSheetFolder(run.options); p.any()) return p;
  if (const std::string fault = WriteOutputs(run.outputs); !fault.empty()) {
    return {kInputOutputFailure, fault};
  }
  return {};
}

int RunBatch(const std::vector<std::string>& args) {
  Run run;
  const ParsedOptions parsed = ParseBatchOptions(args);
  if (!parsed.error.empty()) return Fail(kBadInput, parsed.error + " (see --help)");
  run.options = parsed.options;
  if (run.options.help || run.options.version) {
    const std::string fault =
        WriteOutputs({{"-", run.options.help ? BatchUsage() : BatchVersion() + '\n',
                       run.options.help ? "help text" : "version"}});
    return fault.empty() ? 0 : Fail(kInputOutputFailure, fault);
  }
  if (!run.options.outputGiven) {
    return Fail(kBadInput,
                "nothing to write: give at least one of " + OutputOptionNames() + " (see --help)");
  }
  if (const std::string fault = CheckDrawNames(run.options); !fault.empty()) {
    return Fail(kBadInput, fault);
  }
  if (const std::string fault = SharedOutputFile(OutputFileNames(run.options)); !fault.empty()) {
    return Fail(kBadInput, fault);
  }
  if (const std::string fault = CheckFitOptions(run.options.fit); !fault.empty()) {
    return Fail(kBadInput, fault);
  }
  if (const std::string fault = CheckBuildSheetOptions(run.options); !fault.empty()) {
    return Fail(kBadInput, fault);
  }
  if (!run.options.overlays.empty() && !run.options.bmp && !run.options.png)
    return Fail(kBadInput, "--overlay draws on the picture: give --bmp or --png");
  if (run.options.job) {
    if (const Problem p = LoadJob(run); p.any()) return Fail(p.code, p.message);
  }
  for (Problem (*step)(Run&) : {LoadOverlays, FitDriver}) {
    if (const Problem p = step(run); p.any()) return Fail(p.code, p.message);
  }
  ApplySettings(run);
  if (run.options.search.Any()) {
    // The search runs on the fitted driver, whose row comes first.
    if (const std::string fault = WriteOutputs(run.outputs); !fault.empty())
      return Fail(kInputOutputFailure, fault);
    return RunSearchCommand(run);
  }
  const Problem p = RunSweepCommand(run);
  return p.any() ? Fail(p.code, p.message) : 0;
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
