/*
 * A modeless dialog that hides itself once another window is activated, unless autoHideSuspended_
 * is set. QDialog handles each activation change before FormActivate or FormDeactivate runs.
 */
#include "graph/windows/ducton_dialog.h"

#include <QEvent>

namespace ducton {

DuctonDialog::DuctonDialog(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow) {
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void DuctonDialog::ShowFromMain(char) {
  show();
  raise();
  activateWindow();
}

void DuctonDialog::HideAndReturn() {
  hide();
  if (mainWindow_) mainWindow_->activateWindow();
}

bool DuctonDialog::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    const bool handled = QDialog::event(e);
    FormActivate();
    return handled;
  }
  // The visibility test keeps FormDeactivate from running for a dialog that is already hidden, as
  // after HideAndReturn.
  if (e->type() == QEvent::WindowDeactivate && isVisible() && !autoHideSuspended_) {
    const bool handled = QDialog::event(e);
    FormDeactivate();
    hide();
    return handled;
  }
  return QDialog::event(e);
}

}  // namespace ducton
