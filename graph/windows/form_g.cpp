/*
 * Runs a small fixed-size dialog that saves the canvas as a bitmap file or loads one back into it.
 * A button click gets a path from RunChooser, passes it to the canvas load or save call and, on
 * success, leaves through HideAndReturn. A failure keeps the window open: a failed load brings up
 * an error report, a failed save shows the red labels in the window itself. Auto-hide is suspended
 * while a chooser or report is up, and the paths that stay open afterwards take the activation
 * back.
 */
#include "graph/windows/form_g.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "graph/canvas_files.h"
#include "window_base/dialog_font.h"
#include "window_base/error_report.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

constexpr int kClientWidth = 238;
constexpr int kClientHeight = 175;

// The warning's first line is wider than the window in the dialog font; a pixel less fits it.
QLabel* MakeNoteLabel(QWidget* parent, const QString& text, QPoint at) {
  QLabel* label = MakeLabel(parent, QString(), text, at);
  QFont font = DialogFont();
  // pixelSize() is -1 for a font sized in points, so this relies on DialogFont being sized in
  // pixels.
  font.setPixelSize(font.pixelSize() - 1);
  label->setFont(font);
  label->adjustSize();
  return label;
}

QString RunPlatformDialog(QWidget* parent, bool save, const QString& folder) {
  QFileDialog dialog(parent);
  ConfigureBitmapDialog(dialog, save, folder);
  // Cancelling and accepting without a file both give an empty string, which RunChooser treats as
  // a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace

void ConfigureBitmapDialog(QFileDialog& dialog, bool save, const QString& folder) {
  // Qt's own dialog matches the filter whatever the case of the name; not every native one does.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(QString::fromLatin1(kBitmapFilter));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.selectFile(QString());
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
}

QString WithBitmapSuffix(const QString& path) {
  // Only the text after the last dot counts as the extension, so "graph.v2" stays as it is.
  return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".BMP") : path;
}

FormG::FormG(AppState& state, QWidget* mainWindow) : DuctonDialog(mainWindow), state_(state) {
  setWindowTitle(QStringLiteral("Bitmap Graph Files"));
  setFont(DialogFont());
  setFixedSize(kClientWidth, kClientHeight);
  MakeNoteLabel(this, QStringLiteral("Graphs can be stored  as generic bitmap"), QPoint(24, 16));
  MakeNoteLabel(this, QStringLiteral("files - verify content before opening."), QPoint(24, 32));
  diskError_ = MakeLabel(this, QString(), QStringLiteral("Disk Error"), QPoint(24, 48));
  diskError_->setObjectName(QStringLiteral("DiskError"));
  SetColor(diskError_, QPalette::WindowText, kErrorRed);
  diskError_->hide();
  openButton_ = MakePlusButton(this, QStringLiteral("Button1"), QPoint(24, 72));
  MakeLabel(this, QString(), QStringLiteral("Open and load to graph"), QPoint(56, 76));
  saveButton_ = MakePlusButton(this, QStringLiteral("Button2"), QPoint(24, 104));
  MakeLabel(this, QString(), QStringLiteral("Save graph as bitmap"), QPoint(56, 108));
  // The system's reason for a disk error, beside it.
  const int reasonX = diskError_->geometry().right() + 5;
  // The reason fills the space up to six pixels from the right edge: if the label's right() is 80,
  // reasonX is 85 and the width 238 - 6 - 85 = 147.
  diskErrorReason_ =
      MakeLabel(this, QStringLiteral("DiskErrorReason"), QString(),
                QRect(reasonX, 48, kClientWidth - 6 - reasonX, diskError_->height()));
  SetColor(diskErrorReason_, QPalette::WindowText, kErrorRed);
  diskErrorReason_->hide();
  connect(openButton_, &QPushButton::clicked, this, &FormG::OpenClick);
  connect(saveButton_, &QPushButton::clicked, this, &FormG::SaveClick);
}

void FormG::showEvent(QShowEvent* event) {
  // Set before the base class handles the event, so that an activation arriving from then on
  // already counts as a new visit.
  shownAnew_ = true;
  DuctonDialog::showEvent(event);
}

void FormG::FormActivate() {
  if (!shownAnew_) return;
  shownAnew_ = false;
  // Cleared on each new visit, so afterwards it is true only if this visit loaded a bitmap.
  state_.BitmapLoaded = false;
  diskError_->hide();
  diskErrorReason_->hide();
}

void FormG::ShowDiskError(const QString& reason) {
  diskError_->show();
  SetElidedText(diskErrorReason_, reason);
  diskErrorReason_->show();
}

QString FormG::RunChooser(const FileChooser& chooser, bool save) {
  SetAutoHideSuspended(true);
  // A reference, so that the assignment below updates the folder of the mode in use; opening and
  // saving remember theirs separately.
  QString& folder = save ? saveFolder_ : openFolder_;
  const QString path = chooser ? chooser() : RunPlatformDialog(this, save, folder);
  SetAutoHideSuspended(false);
  // A cancel keeps the remembered folder and leaves the window open. With a path, the activation
  // is left to the caller, which either hides the window or reports a failure.
  if (path.isEmpty()) {
    TakeActivationBack();
  } else {
    folder = QFileInfo(path).absolutePath();
  }
  return path;
}

void FormG::ReportLoadFailure(const QString& text) {
  SetAutoHideSuspended(true);
  ShowErrorReport(this, text);
  SetAutoHideSuspended(false);
  TakeActivationBack();
}

void FormG::TakeActivationBack() {
  // Where no window manager gives the activation back when a dialog of ours closes, a window
  // left inactive would not leave on a click on the main window.
  if (isVisible()) activateWindow();
}

void FormG::OpenClick() {
  const QString path = RunChooser(openChooser_, false);
  if (path.isEmpty()) return;
  QString error;
  if (!LoadCanvasImage(state_.canvas, path, &error)) {
    ReportLoadFailure(QStringLiteral("The bitmap file %1 could not be loaded: %2")
                          .arg(QFileInfo(path).fileName(), error));
    return;
  }
  // Set before the window hides, so that the flag is already true when control returns to the main
  // window.
  state_.BitmapLoaded = true;
  HideAndReturn();
}

void FormG::SaveClick() {
  QString path = RunChooser(saveChooser_, true);
  if (path.isEmpty()) return;
  // A replaced chooser may return a bare name, without the default suffix the platform dialog
  // adds.
  path = WithBitmapSuffix(path);
  QString error;
  if (!SaveCanvasImage(state_.canvas, path, "BMP", &error)) {
    ShowDiskError(error);
    // The activation this causes does not hide the error again, because shownAnew_ is already
    // false.
    TakeActivationBack();
    return;
  }
  HideAndReturn();
}

}  // namespace ducton
