// The desktop program: the canvas first, then the main window shown, the others made at their
// first use; its first activation runs the sweep of the start-up design, or of the job named
// on the command line.

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <csignal>
#include <optional>

#include "app/command_line.h"
#include "app/program_windows.h"
#include "app/startup_file.h"
#include "app/startup_trace.h"
#include "graph/app_state.h"
#include "graph/windows/canvas_view.h"
#include "graph/windows/form1.h"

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
  ducton::ProgramWindows windows(state, form1);  // each made at its first use
  form1.SetDialogs(windows.Dialogs());

  form1.show();
  trace.Mark("shown");
  ducton::OpenStartupFile(line,
                          {state, form1, [&windows]() -> ducton::FormX& { return windows.Jobs(); },
                           [&windows]() -> ducton::FormD& { return windows.Database(); }});
  trace.EndAtFirstPaint(form1.ClientArea());
  return app.exec();
}
