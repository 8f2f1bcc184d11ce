// The desktop program: the canvas first, then every window hidden in its fixed order, then
// the main window shown; its first activation runs the sweep of the start-up design.

#include <QApplication>

#include "graph/windows/app_state.h"
#include "graph/windows/dialog_set.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_n.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ducton::AppState state;  // its canvas is created white before any window

  ducton::Form1 form1(state);
  // LEAD: create FormA (driver) here.
  ducton::FormN formN(state, &form1);
  // LEAD: create FormB (pipe), FormE (sections), FormP (printout), FormD (database),
  // FormG (bitmap files) and FormX (job files) here, in this order.

  ducton::DialogSet dialogs;
  dialogs.FormN = &formN;
  // LEAD: fill FormA, FormB, FormP, FormD, FormG, FormX and the two hooks
  // TakeKindsFromDesign (pipe window) and BuildPrintCaptions (printout).
  form1.SetDialogs(dialogs);

  form1.show();
  return app.exec();
}
