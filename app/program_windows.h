#pragma once
// The program's windows beside the main one, each made at its first use rather than at start:
// the first window then waits for none of them. Each shows the design as it is when made.

#include <memory>

#include "graph/app_state.h"
#include "graph/windows/dialog_set.h"

namespace ducton {

class Form1;
class FormA;
class FormB;
class FormBuild;
class FormD;
class FormE;
class FormExport;
class FormFit;
class FormG;
class FormN;
class FormOverlay;
class FormP;
class FormPort;
class FormX;

class ProgramWindows {
 public:
  ProgramWindows(AppState& state, Form1& form1);
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;
  ~ProgramWindows();

  // What the main window calls, each making its window when first asked.
  DialogSet Dialogs();

  FormA& Driver();
  FormN& Info();
  FormB& Pipe();
  FormE& Sections();
  FormP& Printout();
  FormD& Database();
  FormG& Bitmaps();
  FormX& Jobs();
  FormExport& Export();
  FormOverlay& Overlays();
  FormFit& Fit();
  FormPort& Port();
  FormBuild& Build();

 private:
  template <typename Window>
  Window& Made(std::unique_ptr<Window>& window);

  AppState& state_;
  Form1& form1_;
  // In the order the program once made them all at start: they go in its reverse.
  std::unique_ptr<FormA> formA_;
  std::unique_ptr<FormN> formN_;
  std::unique_ptr<FormB> formB_;
  std::unique_ptr<FormE> formE_;
  std::unique_ptr<FormP> formP_;
  std::unique_ptr<FormD> formD_;
  std::unique_ptr<FormG> formG_;
  std::unique_ptr<FormX> formX_;
  std::unique_ptr<FormExport> formExport_;
  std::unique_ptr<FormOverlay> formOverlay_;
  std::unique_ptr<FormFit> formFit_;
  std::unique_ptr<FormPort> formPort_;
  std::unique_ptr<FormBuild> formBuild_;
};

}  // namespace ducton
