// The desktop program: the canvas first, then every window hidden in its fixed order, then
// the main window shown; its first activation runs the sweep of the start-up design, or of
// the job named on the command line.

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <csignal>
#include <optional>

#include "app/command_line.h"
#include "app/startup_file.h"
#include "app/startup_trace.h"
#include "entry/windows/form_a.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "entry/windows/form_port.h"
#include "files/windows/form_d.h"
#include "files/windows/form_export.h"
#include "files/windows/form_p.h"
#include "files/windows/form_x.h"
#include "graph/app_state.h"
#include "graph/windows/canvas_view.h"
#include "graph/windows/dialog_set.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_g.h"
#include "graph/windows/form_n.h"
#include "measure/windows/form_fit.h"
#include "measure/windows/form_overlay.h"
#include "workshop/windows/form_build.h"

namespace {

// Help, version and a command line that is not the program's need no display, so they are
// answered before the application object looks for one; it takes its own options first.
std::optional<int> AnswerWithoutDisplay(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return ducton::AnswerCommandLine(ducton::ReadCommandLineBeforeQt(arguments));
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = AnswerWithoutDisplay(argc, argv)) return *code;
  // A file-size limit then fails a save, which is reported, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  ducton::StartupTrace trace;
  QApplication app(argc, argv);
  trace.Mark("application");
  const ducton::CommandLine line = ducton::ReadCommandLine(QApplication::arguments());
  if (const std::optional<int> code = ducton::AnswerCommandLine(line)) return *code;
  QApplication::setApplicationName(QStringLiteral("Ducton"));
  QApplication::setDesktopFileName(QStringLiteral("ducton"));
  // A PNG, since Qt's SVG image plugin is not part of the stack.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ducton.png")));
  ducton::AppState state;  // its canvas is created white before any window
  trace.Mark("state");

  ducton::Form1 form1(state);
  trace.Mark("main window");
  ducton::FormA formA(state, &form1);
  ducton::FormN formN(state, &form1);
  ducton::FormB formB(state, &form1);
  ducton::FormE formE(state, &form1);
  ducton::FormP formP(state, &form1);
  ducton::FormD formD(state, &form1);
  ducton::FormG formG(state, &form1);
  ducton::FormX formX(state, &form1);
  ducton::FormExport formExport(state, &form1);
  ducton::FormOverlay formOverlay(state, &form1);
  ducton::FormFit formFit(state, &form1);
  ducton::FormPort formPort(state, &form1);
  ducton::FormBuild formBuild(state, &form1);
  trace.Mark("dialogs");

  formB.SetSectionsEditor(&formE);
  formFit.SetDatabase(&formD);
  formFit.SetDriverWindowOpener([&form1] { form1.DriverClick(); });

  ducton::DialogSet dialogs;
  dialogs.FormA = &formA;
  dialogs.FormN = &formN;
  dialogs.FormB = &formB;
  dialogs.FormP = &formP;
  dialogs.FormD = &formD;
  dialogs.FormG = &formG;
  dialogs.FormX = &formX;
  dialogs.FormExport = &formExport;
  dialogs.FormOverlay = &formOverlay;
  dialogs.FormFit = &formFit;
  dialogs.FormPort = &formPort;
  dialogs.TakeKindsFromDesign = [&formB] { formB.TakeKindsFromDesign(); };
  dialogs.ShowKindsOfDesign = [&formB] { formB.ShowKindsOfDesign(); };
  dialogs.BuildPrintCaptions = [&formP] { formP.BuildPrintCaptions(); };
  dialogs.SaveJob = [&formX] { return formX.SaveJob(); };
  dialogs.OpenBuild = [&formBuild, &form1] {
    if (!formBuild.isVisible()) formBuild.move(form1.pos() + QPoint(form1.width() + 8, 0));
    formBuild.Open();
  };
  dialogs.DesignReport = [&formBuild] { formBuild.SaveReport(); };
  dialogs.DesignShown = [&formBuild] { formBuild.FollowDesign(); };
  form1.SetDialogs(dialogs);

  form1.show();
  trace.Mark("shown");
  ducton::OpenStartupFile(line, {state, form1, formX, formD});
  trace.EndAtFirstPaint(form1.ClientArea());
  return app.exec();
}
