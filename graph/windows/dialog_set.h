#pragma once
// The dialogs the main window opens, and the two calls it makes into them. The program
// wires them after creating every window; a missing dialog leaves its command saying so.

#include <functional>

#include "window_base/ducton_dialog.h"

namespace ducton {

struct DialogSet {
  DuctonDialog* FormA = nullptr;              // driver            letter 'A'
  DuctonDialog* FormN = nullptr;              // information       letter 'N'
  DuctonDialog* FormB = nullptr;              // pipe              letter 'B'
  DuctonDialog* FormP = nullptr;              // printout          letter 'P'
  DuctonDialog* FormD = nullptr;              // speaker database  letter 'Z'
  DuctonDialog* FormG = nullptr;              // bitmap files      letter 'G'
  DuctonDialog* FormX = nullptr;              // job files         letter 'X'
  DuctonDialog* FormExport = nullptr;         // curve export  letter 'F' (no activation step)
  std::function<void()> TakeKindsFromDesign;  // pipe window, after a job was opened
  std::function<void()> BuildPrintCaptions;   // printout, before the Print command places it
  std::function<bool()> SaveJob;  // job window's save, asked for at exit; true once saved
};

}  // namespace ducton
