#pragma once
// The dialogs the main window opens, and the calls it makes into them. The program makes each
// dialog at its first use; a missing dialog leaves its command saying so.

#include <functional>
#include <utility>

#include "window_base/ducton_dialog.h"

namespace ducton {

// A dialog as the main window reaches it: one that exists, or one made when first asked for.
class DialogRef {
 public:
  DialogRef() = default;
  // A window that exists already stands for itself.
  DialogRef(DuctonDialog* dialog)  // NOLINT(google-explicit-constructor)
      : get_(dialog ? Getter([dialog] { return dialog; }) : Getter()) {}
  explicit DialogRef(std::function<DuctonDialog*()> get) : get_(std::move(get)) {}

  explicit operator bool() const { return static_cast<bool>(get_); }
  DuctonDialog* Get() const { return get_ ? get_() : nullptr; }

 private:
  using Getter = std::function<DuctonDialog*()>;
  Getter get_;
};

struct DialogSet {
  DialogRef FormA;                            // driver            kDriverLetter
  DialogRef FormN;                            // information       kInfoLetter
  DialogRef FormB;                            // pipe              kPipeLetter
  DialogRef FormP;                            // printout          kPrintLetter
  DialogRef FormD;                            // speaker database  kDatabaseLetter
  DialogRef FormG;                            // bitmap files      kBitmapLetter
  DialogRef FormX;                            // job files         kJobLetter
  DialogRef FormPort;                         // end port and drivers  kPortLetter
  DialogRef FormExport;                       // curve export  kExportLetter (no activation step)
  DialogRef FormOverlay;                      // overlays      kOverlayLetter (no activation step)
  DialogRef FormFit;                          // driver fit    kFitLetter
  std::function<void()> TakeKindsFromDesign;  // pipe window, after a job was opened
  std::function<void()> ShowKindsOfDesign;    // pipe window's lists, after the explorer
  std::function<void()> BuildPrintCaptions;   // printout, before the Print command places it
  std::function<bool()> SaveJob;       // job window's save, asked for at exit; true once saved
  std::function<void()> OpenBuild;     // the Build window
  std::function<void()> DesignReport;  // writes the design report, with the Build window's inputs
  std::function<void()> DesignShown;   // the design or the units may have changed
};

}  // namespace ducton
