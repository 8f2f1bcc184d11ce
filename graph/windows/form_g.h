#pragma once
// The bitmap graph files window: saves the canvas as a bitmap file and loads one back into it.

#include <QString>
#include <functional>

#include "graph/app_state.h"
#include "window_base/ducton_dialog.h"

class QFileDialog;
class QLabel;
class QPushButton;

namespace ducton {

// The open and save dialogs' one filter; *.bmp matches whatever the case of the extension.
inline const char* const kBitmapFilter = "Bitmaps (*.bmp)";

// "graph" becomes "graph.BMP"; a name with an extension is kept.
QString WithBitmapSuffix(const QString& path);

// The open or save dialog as the window runs it: no file name, the one filter, started in
// `folder` when there is one; saving adds "BMP" to a name without extension and replaces an
// existing file without asking.
void ConfigureBitmapDialog(QFileDialog& dialog, bool save, const QString& folder = QString());

class FormG : public DuctonDialog {
  Q_OBJECT
 public:
  FormG(AppState& state, QWidget* mainWindow);

  // Tests replace the platform dialogs: a path, or empty for cancel.
  using FileChooser = std::function<QString()>;
  void SetOpenChooser(FileChooser chooser) { openChooser_ = std::move(chooser); }
  void SetSaveChooser(FileChooser chooser) { saveChooser_ = std::move(chooser); }

  // Where the open or the save dialog starts: the folder of the file it gave last, as one
  // dialog kept for the whole run would.
  QString DialogFolder(bool save) const { return save ? saveFolder_ : openFolder_; }

  QLabel* DiskErrorLabel() const { return diskError_; }
  QLabel* DiskErrorReason() const { return diskErrorReason_; }  // beside the label
  QPushButton* OpenButton() const { return openButton_; }
  QPushButton* SaveButton() const { return saveButton_; }

  void FormActivate() override;
  void OpenClick();
  void SaveClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString RunChooser(const FileChooser& chooser, bool save);
  void ReportLoadFailure(const QString& text);
  void TakeActivationBack();
  void ShowDiskError(const QString& reason);

  AppState& state_;
  QLabel* diskError_ = nullptr;
  QLabel* diskErrorReason_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  FileChooser openChooser_;
  FileChooser saveChooser_;
  QString openFolder_;
  QString saveFolder_;
  // Only an activation after the window was shown is a new visit: the window's own dialogs
  // hand the activation back when they close, and that must keep "Disk Error" up.
  bool shownAnew_ = false;
};

}  // namespace ducton
