/*
 * Opens and saves job files from one window, whose mode sets the captions and decides what the "+"
 * button does. The three description fields and the job description in the shared state are kept
 * equal: fields are copied to the state on activation, on loss of focus and before the button
 * acts, and a job just opened is copied back to the fields. Opening is split into reading the file
 * and showing the outcome. A file that cannot be opened is told in the red status lines while the
 * window is visible, and other read or write failures go to an error report.
 */
#include "files/windows/form_x.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/job_file.h"
#include "graph/main_state.h"
#include "window_base/dialog_font.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

const char* const kFilter = "Dc data (*.dcn)";

}  // namespace

FormX::FormX(AppState& state, QWidget* mainWindow) : FileWindow(mainWindow), state_(state) {
  setObjectName(QStringLiteral("FormX"));
  setWindowTitle(QStringLiteral("Ducton Job Files"));
  setFont(DialogFont());
  setFixedSize(440, 214);
  SetEscapeLeaves(true);

  label1_ = MakeLabel(this, "Label1", QStringLiteral("Current info:"), QRect(16, 8, 120, 16));
  label2_ = MakeLabel(this, "Label2", QStringLiteral("Filename"), QRect(200, 8, 60, 16));
  label4_ = MakeLabel(this, "Label4", QStringLiteral("None"), QRect(264, 8, 168, 16));
  // The fields must start with the state's own text, because FormActivate copies them into the
  // state and empty fields would wipe the description.
  for (int i = 0; i < 3; ++i) {
    auto* edit = new QLineEdit(QString::fromStdString(state_.jobDescription.lines[i]), this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edit->setGeometry(16, 30 + 26 * i, 409, 21);
    edit->installEventFilter(this);
    edits_[i] = edit;
  }
  label6_ = MakeLabel(this, "Label6", QString(), QRect(16, 112, 409, 16));
  label7_ = MakeLabel(this, "Label7", QString(), QRect(16, 146, 120, 16));
  SetBold(label7_);
  button1_ = MakeButton(this, "Button1", QStringLiteral("+"), QRect(140, 141, 25, 25));
  label8_ = MakeLabel(this, "Label8", QString(), QRect(16, 172, 320, 16));
  SetColor(label8_, QPalette::WindowText, kErrorRed);
  label9_ = MakeLabel(this, "Label9", QString(), QRect(16, 190, 320, 16));
  SetColor(label9_, QPalette::WindowText, kErrorRed);
  button2_ = MakeButton(this, "Button2", QStringLiteral("Return"), QRect(350, 179, 75, 25));

  connect(button1_, &QPushButton::clicked, this, &FormX::Button1Click);
  connect(button2_, &QPushButton::clicked, this, &FormX::Button2Click);
  // Comes after the labels are made, since SetMode writes to two of them.
  SetMode(kOpenJobMode);
}

// The numbers have gaps: 3 and 5, like any other unknown number, give null, so a caller must know
// its label exists.
QLabel* FormX::Label(int number) const {
  switch (number) {
    case 1:
      return label1_;
    case 2:
      return label2_;
    case 4:
      return label4_;
    case 6:
      return label6_;
    case 7:
      return label7_;
    case 8:
      return label8_;
    case 9:
      return label9_;
    default:
      return nullptr;
  }
}

// `mode` must be kOpenJobMode or kSaveJobMode. The captions test for the first and Button1Click
// for the second, so a third value would make the two disagree.
void FormX::SetMode(char mode) {
  mode_ = mode;
  const bool open = mode == kOpenJobMode;
  label6_->setText(open ? QStringLiteral("Current design will be replaced by new job")
                        : QStringLiteral("Edit description before saving"));
  label7_->setText(open ? QStringLiteral("Open new job") : QStringLiteral("Save current job"));
}

void FormX::ShowFromMain(char mode) {
  SetMode(mode);
  DuctonDialog::ShowFromMain(mode);
}

// Both lines are set together, so the reason for an earlier failure does not stay beside a new
// status.
void FormX::ShowStatus(const QString& status, const QString& reason) {
  label8_->setText(status);
  SetElidedText(label9_, reason);
}

// Clears the last message and takes all three fields into the state, whichever of them was edited.
void FormX::FormActivate() {
  ShowStatus(QString());
  for (int i = 0; i < 3; ++i) state_.jobDescription.lines[i] = edits_[i]->text().toStdString();
}

void FormX::FormDeactivate() { CommitFocusedEdit(); }

// `number` counts from 1 to 3, like the fields' object names: 1 writes lines[0].
void FormX::EditExit(int number) {
  state_.jobDescription.lines[number - 1] = edits_.at(number - 1)->text().toStdString();
}

// One field is enough, as the others were stored when they lost the focus. focusWidget() still
// names the window's field when the window itself is no longer active, which is why this also
// works from FormDeactivate.
void FormX::CommitFocusedEdit() {
  for (int i = 0; i < 3; ++i) {
    if (focusWidget() == edits_[i]) EditExit(i + 1);
  }
}

// Every focus loss commits, changed or not (editingFinished would miss an unchanged field).
bool FormX::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    for (int i = 0; i < 3; ++i) {
      if (watched == edits_[i]) EditExit(i + 1);
    }
  }
  // The event is only watched, not used up: the field must still handle its own loss of focus.
  return FileWindow::eventFilter(watched, e);
}

void FormX::Button1Click() {
  CommitFocusedEdit();  // the click takes the focus from a field being typed in
  if (mode_ == kSaveJobMode) {
    SaveJob();
  } else {
    OpenJob();
  }
}

void FormX::Button2Click() { HideAndReturn(); }

FileDialogRequest FormX::Request(bool save) const {
  // Filled by position, so the values must keep the order of the struct's members. The last one is
  // the path chosen before, empty until the first choice.
  return FileDialogRequest{save, QString::fromLatin1(kFilter), QStringLiteral("dcn"), lastPath_};
}

void FormX::OpenJob() {
  ShowStatus(QString());
  const QString path = ChooseFile(Request(false));
  if (path.isEmpty()) {
    ShowStatus(QStringLiteral("Job not opened"));
    return;
  }
  ShowOpenResult(TakeJobFile(path));
}

// Shows no error itself but returns it for ShowOpenResult. The job path, the shown file name and
// JobOpened change only after both the loading and the parsing have succeeded, so a failed open
// leaves those three as they were.
FormX::OpenResult FormX::TakeJobFile(const QString& path) {
  // Set before loading, so the next dialog starts from this file even when it could not be read.
  lastPath_ = path;
  std::string bytes;
  const FileResult loaded = LoadWholeFile(path, static_cast<qint64>(kJobFileMaxBytes), bytes);
  if (loaded.outcome == FileOutcome::CannotOpen) return {OpenResult::CannotOpen, loaded.error};
  if (loaded.outcome == FileOutcome::Failed) {
    return {OpenResult::Failed,
            QStringLiteral("Error reading %1: %2").arg(FileNameOnly(path), loaded.error)};
  }
  const JobReadResult read = ReadJobText(bytes, state_.design, state_.jobDescription);
  // The parser can refuse a file that was loaded without trouble. This outcome is shown like a
  // file that cannot be opened and carries `reason`; the other errors carry `message`.
  if (read.error == JobReadError::CannotOpen) {
    return {OpenResult::CannotOpen, QString::fromStdString(read.reason)};
  }
  if (read.error != JobReadError::None) {
    return {OpenResult::Failed, QStringLiteral("Error reading %1: %2")
                                    .arg(FileNameOnly(path), QString::fromStdString(read.message))};
  }
  // Needed before the next activation or loss of focus, which would otherwise copy the old text
  // over the description just read.
  for (int i = 0; i < 3; ++i)
    edits_[i]->setText(QString::fromStdString(state_.jobDescription.lines[i]));
  ShowFileName(path);
  // Kept as bytes in the file system's own encoding for names, because the state holds a
  // std::string.
  state_.jobPath = QFile::encodeName(path).toStdString();
  state_.JobOpened = true;
  return {};
}

// A successful result matches neither branch and shows nothing.
void FormX::ShowOpenResult(const OpenResult& result) {
  if (result.outcome == OpenResult::CannotOpen) {
    ShowStatus(QStringLiteral("Error - can not open file"), result.message);
  } else if (result.outcome == OpenResult::Failed) {
    ReportFileError(result.message);
  }
}

// A long name keeps its start and its extension.
void FormX::ShowFileName(const QString& path) { SetElidedText(label4_, FileNameOnly(path)); }

// True only once the file is written; a job that cannot be written, a cancelled dialog and a
// failed write each give false.
bool FormX::SaveJob() {
  ShowStatus(QString());
  // Tested before the file dialog, so the user is not asked to name a file for a job that cannot
  // be written.
  if (const std::string fault = JobUnwritable(state_.design); !fault.empty()) {
    ReportFileError(QStringLiteral("The job is not saved: %1.").arg(QString::fromStdString(fault)));
    return false;
  }
  const QString path = ChooseFile(Request(true));
  if (path.isEmpty()) {
    ShowStatus(QStringLiteral("Disk Error!"));
    return false;
  }
  lastPath_ = path;
  const FileResult saved = SaveWholeFile(path, WriteJobText(state_.design, state_.jobDescription));
  if (saved.outcome == FileOutcome::CannotOpen) {
    // Shown in the window, or, when the program is ending, where the user sees it.
    if (isVisible())
      ShowStatus(QStringLiteral("Disk error"), saved.error);
    else
      ReportFileError(
          QStringLiteral("Disk error: %1 not saved: %2").arg(FileNameOnly(path), saved.error));
    return false;
  }
  if (saved.outcome == FileOutcome::Failed) {
    ReportFileError(QStringLiteral("Error writing %1: %2").arg(FileNameOnly(path), saved.error));
    return false;
  }
  // Reached only after a complete write. A failed save leaves the earlier job path and snapshot in
  // place.
  state_.jobPath = QFile::encodeName(path).toStdString();
  TakeJobSnapshot(state_);
  // A save can also run while the window is hidden, and then there is nothing to hide or return
  // from.
  if (isVisible()) HideAndReturn();
  return true;
}

}  // namespace ducton
