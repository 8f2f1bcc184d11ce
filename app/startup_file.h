#pragma once
// The file named on the command line, opened once the main window is shown: a job as the
// job window opens it (the start-up sweep then runs on it), a speaker database in the
// database window. A job that cannot be opened leaves the start-up design and opens the job
// window with its own message.

#include <functional>

#include "app/command_line.h"
#include "files/windows/form_d.h"
#include "files/windows/form_x.h"
#include "graph/app_state.h"
#include "graph/windows/form1.h"

namespace ducton {

// The job and database windows are made only where a file needs them.
struct StartupWindows {
  AppState& state;
  Form1& form1;
  std::function<FormX&()> formX;
  std::function<FormD&()> formD;
};

void OpenStartupFile(const CommandLine& line, const StartupWindows& windows);

}  // namespace ducton
