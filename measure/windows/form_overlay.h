#pragma once
// The overlay window: up to four measured curves (.frd responses, .zma impedances), each in
// the colour it is drawn in, a response with its level shift; the main window's next Response
// or Impedance command draws them. "Clear overlays" empties the list, as Wipe does.

#include <array>

#include "files/windows/file_access.h"
#include "graph/app_state.h"
#include "graph/overlays.h"
#include "window_base/ducton_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ducton {

class FormOverlay : public DuctonDialog {
  Q_OBJECT
 public:
  FormOverlay(AppState& state, QWidget* mainWindow);

  void ShowFromMain(char mode) override;
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  // What "Add" does with the file its dialog returns; false when it was refused.
  bool AddFile(const QString& path);

  QLabel* NameLabel(int row) const { return names_.at(row); }
  QLineEdit* ShiftEdit(int row) const { return shifts_.at(row); }
  QPushButton* AddButton() const { return add_; }
  QPushButton* ClearButton() const { return clear_; }
  QPushButton* ReturnButton() const { return return_; }
  QLabel* Status() const { return status_; }
  bool StatusIsError() const { return statusError_; }

 public slots:
  void AddClick();
  void ClearClick();

 protected:
  void FormActivate() override;
  void FormDeactivate() override;

 private:
  void BuildLayout();
  void ShowRows();
  void CommitShift(int row);
  void ShowStatus(const QString& text, bool error);

  AppState& state_;
  FileChooser chooser_;
  QString folder_;
  std::array<QLabel*, kMaxOverlays> markers_{};
  std::array<QLabel*, kMaxOverlays> names_{};
  std::array<QLineEdit*, kMaxOverlays> shifts_{};
  QPushButton* add_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* return_ = nullptr;
  QLabel* status_ = nullptr;
  bool statusError_ = false;
};

}  // namespace ducton
