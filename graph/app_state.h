#pragma once
// The program's module-level state: one instance, made by the program at start and handed
// by reference to every window. Tests make their own.

#include <functional>
#include <optional>

#include "engine/design.h"
#include "engine/drivers.h"
#include "engine/sweep.h"
#include "entry/units.h"
#include "files/job_file.h"
#include "files/speaker_database.h"
#include "graph/graph_canvas.h"
#include "graph/graph_commands.h"

namespace ducton {

// The letter of the dialog the main window opened last (AppState::DialogLetter): the main
// window's next activation acts on what that dialog changed.
constexpr char kNoDialog = '?';
constexpr char kDriverLetter = 'A';    // driver window
constexpr char kPipeLetter = 'B';      // pipe window
constexpr char kExportLetter = 'F';    // curve export
constexpr char kBitmapLetter = 'G';    // bitmap files
constexpr char kInfoLetter = 'N';      // information
constexpr char kPrintLetter = 'P';     // printout
constexpr char kJobLetter = 'X';       // job files
constexpr char kDatabaseLetter = 'Z';  // speaker database; also its opening mode
constexpr char kExploreLetter = 'V';   // explorer
constexpr char kOverlayLetter = 'M';   // measurement overlays
constexpr char kFitLetter = 'I';       // fit from impedance: may have changed the driver
constexpr char kPortLetter = 'L';      // end port and drivers

// The job window's opening modes.
constexpr char kOpenJobMode = 'O';
constexpr char kSaveJobMode = 'S';

struct AppState {
  Design design = StartupDesign();
  SimSettings settings;
  SweepResults results;
  GraphCanvas canvas;
  GraphState graph;
  Units units;

  char DialogLetter = kNoDialog;
  bool JobOpened = false;     // set by the job window after a successful open
  bool BitmapLoaded = false;  // set by the bitmap window after a load
  bool DriverCopied = false;  // set by the database window's copy
  DriverTransferRecord DriverTransfer;
  JobDescription jobDescription;
  double previousPathDiff = 0.0;
  // Re of the driver imported or fitted last, offered as the export's DC resistance; kept for
  // the run.
  std::optional<double> importedDcResistance;
  // The job file last opened or saved (empty until then), and the job text it held then: the
  // design has unsaved changes when its job text differs.
  std::string jobPath;
  std::string savedJobText;

  // The DC resistance the design's relative impedance stands for: the coil of the driver imported
  // or fitted last, else the export's default, times the design's coils as they are wired.
  double DcResistance() const {
    return CombinedResistance(design, importedDcResistance.value_or(kDefaultDcResistance));
  }

  GraphContext graphContext(std::function<void()> repaint = {}) {
    return GraphContext{design, settings,           results,       canvas,
                        graph,  std::move(repaint), DcResistance()};
  }
};

}  // namespace ducton
