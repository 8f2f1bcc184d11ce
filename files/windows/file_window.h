#pragma once
// A dialog that runs file dialogs and error boxes of its own. Losing the activation to them
// neither hides it nor counts as leaving it, and getting the activation back from them is
// not a new activation: its status messages must survive the file dialog that caused them.

#include "files/windows/file_access.h"
#include "window_base/ducton_dialog.h"

namespace ducton {

class FileWindow : public DuctonDialog {
  Q_OBJECT
 public:
  explicit FileWindow(QWidget* mainWindow) : DuctonDialog(mainWindow) {}

  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  void SetFilesChooser(FilesChooser chooser) { filesChooser_ = std::move(chooser); }

 protected:
  QString ChooseFile(const FileDialogRequest& request);
  QStringList ChooseFiles(const FileDialogRequest& request);
  void ReportFileError(const QString& text);  // the general error report
  bool AskYesNo(const QString& text);         // true for Yes
  void ShowNotice(const QString& text);
  bool event(QEvent* e) override;

 private:
  void BeginOwnDialog();
  void EndOwnDialog();

  FileChooser chooser_;
  FilesChooser filesChooser_;
  int ownDialogs_ = 0;
  bool lostToOwnDialog_ = false;
};

}  // namespace ducton
