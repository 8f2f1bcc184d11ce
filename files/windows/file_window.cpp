/*
 * Counts the window's own dialogs while they run, so that event() can tell an activation lost to
 * one of them from one lost to something else. Calls to BeginOwnDialog and EndOwnDialog must stay
 * paired, or auto-hide would stay suspended.
 */
#include "files/windows/file_window.h"

#include <QEvent>

#include "window_base/error_report.h"
#include "window_base/user_question.h"

namespace ducton {

void FileWindow::BeginOwnDialog() {
  ++ownDialogs_;
  SetAutoHideSuspended(true);
}

void FileWindow::EndOwnDialog() {
  // With nested dialogs the count goes 1, 2, 1, 0, and auto-hide resumes only when the outermost
  // ends.
  if (--ownDialogs_ == 0) SetAutoHideSuspended(false);
}

QString FileWindow::ChooseFile(const FileDialogRequest& request) {
  BeginOwnDialog();
  const QString path = chooser_ ? chooser_(this, request) : RunFileDialog(this, request);
  EndOwnDialog();
  return path;
}

QStringList FileWindow::ChooseFiles(const FileDialogRequest& request) {
  BeginOwnDialog();
  const QStringList paths =
      filesChooser_ ? filesChooser_(this, request) : RunFilesDialog(this, request);
  EndOwnDialog();
  return paths;
}

void FileWindow::ReportFileError(const QString& text) {
  BeginOwnDialog();
  ShowErrorReport(this, text);
  EndOwnDialog();
}

bool FileWindow::AskYesNo(const QString& text) {
  BeginOwnDialog();
  const bool yes = AskQuestion(this, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
                   QMessageBox::Yes;
  EndOwnDialog();
  return yes;
}

void FileWindow::ShowNotice(const QString& text) {
  BeginOwnDialog();
  ducton::ShowNotice(this, text);
  EndOwnDialog();
}

bool FileWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    // Remembered in a flag because the dialog may have ended, and the count be back at 0, by the
    // time the activation returns.
    lostToOwnDialog_ = ownDialogs_ > 0;
  } else if (e->type() == QEvent::WindowActivate && lostToOwnDialog_) {
    lostToOwnDialog_ = false;
    return QDialog::event(e);  // back from our own dialog: not an activation of the window
  }
  return DuctonDialog::event(e);
}

}  // namespace ducton
