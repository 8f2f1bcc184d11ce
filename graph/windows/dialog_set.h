#pragma once
// The dialogs the main window opens, and the calls it makes into them. The program
// wires them after creating every window; a missing dialog leaves its command saying so.

#include <functional>

#include "window_base/ducton_dialog.h"

namespace ducton {

struct DialogSet {
  DuctonDialog* FormA = nullptr;              // driver            kDriverLetter
  DuctonDialog* FormN = nullptr;              // information       kInfoLetter
  DuctonDialog* FormB = nullptr;              // pipe              kPipeLetter
  DuctonDialog* FormP = nullptr;              // printout          kPrintLetter
  DuctonDialog* FormD = nullptr;              // speaker database  kDatabaseLetter
  DuctonDialog* FormG = nullptr;              // bitmap files      kBitmapLetter
  DuctonDialog* FormX = nullptr;              // job files         kJobLetter
  DuctonDialog* FormPort = nullptr;           // end port and drivers  kPortLetter
  DuctonDialog* FormExport = nullptr;         // curve export  kExportLetter (no activation step)
  DuctonDialog* FormOverlay = nullptr;        // overlays      kOverlayLetter (no activation step)
  DuctonDialog* FormFit = nullptr;            // driver fit    kFitLetter
  std::function<void()> TakeKindsFromDesign;  // pipe window, after a job was opened
  std::function<void()> ShowKindsOfDesign;    // pipe window's lists, after the explorer
  std::function<void()> BuildPrintCaptions;   // printout, before the Print command places it
  std::function<bool()> SaveJob;       // job window's save, asked for at exit; true once saved
  std::function<void()> OpenBuild;     // the Build window
  std::function<void()> DesignReport;  // writes the design report, with the Build window's inputs
  std::function<void()> DesignShown;   // the design or the units may have changed
};

}  // namespace ducton
