#include "app/program_windows.h"

#include "entry/windows/form_a.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "entry/windows/form_port.h"
#include "files/windows/form_d.h"
#include "files/windows/form_export.h"
#include "files/windows/form_p.h"
#include "files/windows/form_x.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_g.h"
#include "graph/windows/form_n.h"
#include "measure/windows/form_fit.h"
#include "measure/windows/form_overlay.h"
#include "workshop/windows/form_build.h"

namespace ducton {

ProgramWindows::ProgramWindows(AppState& state, Form1& form1) : state_(state), form1_(form1) {}

ProgramWindows::~ProgramWindows() = default;

template <typename Window>
Window& ProgramWindows::Made(std::unique_ptr<Window>& window) {
  if (!window) window = std::make_unique<Window>(state_, &form1_);
  return *window;
}

FormA& ProgramWindows::Driver() { return Made(formA_); }
FormN& ProgramWindows::Info() { return Made(formN_); }
FormE& ProgramWindows::Sections() { return Made(formE_); }
FormP& ProgramWindows::Printout() { return Made(formP_); }
FormG& ProgramWindows::Bitmaps() { return Made(formG_); }
FormX& ProgramWindows::Jobs() { return Made(formX_); }
FormExport& ProgramWindows::Export() { return Made(formExport_); }
FormOverlay& ProgramWindows::Overlays() { return Made(formOverlay_); }
FormPort& ProgramWindows::Port() { return Made(formPort_); }
// A window of its own beside the main one, as the explorer is: it takes the main window's keys.
FormBuild& ProgramWindows::Build() {
  if (!formBuild_) Made(formBuild_).addActions(form1_.CommandShortcuts());
  return *formBuild_;
}

FormB& ProgramWindows::Pipe() {
  if (!formB_) Made(formB_).SetSectionsEditor([this] { return &Sections(); });
  return *formB_;
}

// The fit puts its driver into the database window's row only where that window has a file
// open, so a database window not yet made is none.
FormD& ProgramWindows::Database() {
  if (!formD_) {
    Made(formD_);
    if (formFit_) formFit_->SetDatabase(formD_.get());
  }
  return *formD_;
}

FormFit& ProgramWindows::Fit() {
  if (!formFit_) {
    FormFit& fit = Made(formFit_);
    fit.SetDatabase(formD_.get());
    fit.SetDriverWindowOpener([this] { form1_.DriverClick(); });
  }
  return *formFit_;
}

DialogSet ProgramWindows::Dialogs() {
  DialogSet set;
  set.FormA = DialogRef([this] { return &Driver(); });
  set.FormN = DialogRef([this] { return &Info(); });
  set.FormB = DialogRef([this] { return &Pipe(); });
  set.FormP = DialogRef([this] { return &Printout(); });
  set.FormD = DialogRef([this] { return &Database(); });
  set.FormG = DialogRef([this] { return &Bitmaps(); });
  set.FormX = DialogRef([this] { return &Jobs(); });
  set.FormExport = DialogRef([this] { return &Export(); });
  set.FormOverlay = DialogRef([this] { return &Overlays(); });
  set.FormFit = DialogRef([this] { return &Fit(); });
  set.FormPort = DialogRef([this] { return &Port(); });
  // A pipe window made later shows the design's kinds by itself; a job's stuffing it must take.
  set.TakeKindsFromDesign = [this] { Pipe().TakeKindsFromDesign(); };
  set.ShowKindsOfDesign = [this] {
    if (formB_) formB_->ShowKindsOfDesign();
  };
  set.BuildPrintCaptions = [this] { Printout().BuildPrintCaptions(); };
  set.SaveJob = [this] { return Jobs().SaveJob(); };
  set.OpenBuild = [this] { Build().Open(); };
  set.DesignReport = [this] { Build().SaveReport(); };
  set.DesignShown = [this] {
    if (formBuild_) formBuild_->FollowDesign();  // it follows only while shown
  };
  return set;
}

}  // namespace ducton
