#pragma once
// The job window: opens a job file into the design or saves the design as one, and keeps
// the three job description lines.

#include <array>

#include "files/windows/file_window.h"
#include "graph/app_state.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ducton {

class FormX : public FileWindow {
  Q_OBJECT
 public:
  FormX(AppState& state, QWidget* mainWindow);

  // 'O' to open a job, 'S' to save one; the letter stays as last set.
  void ShowFromMain(char mode) override;

  // Reads a job file into the design and description, as the open button does after its
  // file dialog, but says nothing: ShowOpenResult tells the user.
  struct OpenResult {
    enum Outcome { Opened, CannotOpen, Failed } outcome = Opened;
    QString message;  // for Failed: what the error report says
  };
  OpenResult TakeJobFile(const QString& path);
  void ShowOpenResult(const OpenResult& result);

  // The save of mode "S", asked for when the program ends with unsaved changes; true once
  // the job is written.
  bool SaveJob();

  char Mode() const { return mode_; }
  QLineEdit* Edit(int number) const { return edits_.at(number - 1); }  // 1..3
  QLabel* Label(int number) const;                                     // 1, 2, 4, 6, 7, 8
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }

 public slots:
  void Button1Click();
  void Button2Click();
  void EditExit(int number);

 protected:
  void FormActivate() override;
  void FormDeactivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetMode(char mode);
  void OpenJob();
  void CommitFocusedEdit();
  void ShowFileName(const QString& path);
  FileDialogRequest Request(bool save) const;

  AppState& state_;
  char mode_ = 'O';
  QString lastPath_;
  std::array<QLineEdit*, 3> edits_{};
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label8_ = nullptr;
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
};

}  // namespace ducton
