#pragma once
// The program as main() makes it, for the tests of its windows.

#include <QCoreApplication>
#include <QEvent>
#include <QtTest>
#include <string>

#include "app/program_windows.h"
#include "app/startup_file.h"
#include "files/job_file.h"
#include "graph/windows/form1.h"

namespace ducton {

inline bool WaitActive(QWidget& window) {
  return QTest::qWaitFor([&window] { return window.isActiveWindow(); });
}

// The program as main() makes it; `allAtStart` makes every window before the main one is
// shown, as the program once did.
struct Program {
  AppState state;
  Form1 form1{state};
  ProgramWindows windows{state, form1};

  explicit Program(bool allAtStart) {
    if (allAtStart) {
      windows.Driver();
      windows.Info();
      windows.Pipe();
      windows.Sections();
      windows.Printout();
      windows.Database();
      windows.Bitmaps();
      windows.Jobs();
      windows.Export();
      windows.Overlays();
      windows.Fit();
      windows.Port();
      windows.Build();
    }
    form1.SetDialogs(windows.Dialogs());
    form1.show();
  }
  StartupWindows Startup() {
    return {state, form1, [this]() -> FormX& { return windows.Jobs(); },
            [this]() -> FormD& { return windows.Database(); }};
  }
  std::string Job() const { return WriteJobText(state.design, state.jobDescription); }
};

// A layout that runs asks its parent's for a run of its own, which the same call of
// sendPostedEvents leaves for the next: a label in a group box reaches the window's size in two.
inline void SettleLayouts() {
  for (int level = 0; level < 4; ++level)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace ducton
