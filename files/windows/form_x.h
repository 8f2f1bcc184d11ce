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

  // kOpenJobMode or kSaveJobMode; the mode stays as last set.
  void ShowFromMain(char mode) override;

  // Reads a job file into the design and description, as the open button does after its
  // file dialog, but says nothing: ShowOpenResult tells the user.
  struct OpenResult {
    enum Outcome { Opened, CannotOpen, Failed } outcome = Opened;
    QString message;  // for Failed: what the error report says; for CannotOpen: the reason
  };
  OpenResult TakeJobFile(const QString& path);
  void ShowOpenResult(const OpenResult& result);

  // The save of mode "S", asked for when the program ends with unsaved changes; true once
  // the job is written.
  bool SaveJob();

  char Mode() const { return mode_; }
  QLineEdit* Edit(int number) const { return edits_.at(number - 1); }  // description line 1..3
  QLabel* Label(int number) const;  // 1, 2, 4, 6, 7, 8, 9 as below
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }

 public slots:
  void Button1Click();        // "+": opens or saves a job, by the mode
  void Button2Click();        // "Return"
  void EditExit(int number);  // description line `number` left: its text is kept

 protected:
  void FormActivate() override;
  void FormDeactivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetMode(char mode);
  void OpenJob();
  void CommitFocusedEdit();
  void ShowFileName(const QString& path);
  void ShowStatus(const QString& status, const QString& reason = QString());
  FileDialogRequest Request(bool save) const;

  AppState& state_;
  char mode_ = kOpenJobMode;
  QString lastPath_;
  std::array<QLineEdit*, 3> edits_{};  // the three job description lines
  QLabel* label1_ = nullptr;           // "Current info:"
  QLabel* label2_ = nullptr;           // "Filename"
  QLabel* label4_ = nullptr;           // the job file's name, "None" before the first
  QLabel* label6_ = nullptr;           // what the mode does to the design
  QLabel* label7_ = nullptr;           // the mode: "Open new job" or "Save current job"
  QLabel* label8_ = nullptr;           // a disk error, in red
  QLabel* label9_ = nullptr;           // under it, the system's reason for it
  QPushButton* button1_ = nullptr;     // "+": runs the mode
  QPushButton* button2_ = nullptr;     // "Return"
};

}  // namespace ducton
