#pragma once
// Dialogs that only record how the main window opened them, or what they commit on leaving.

#include <QPoint>
#include <functional>
#include <vector>

#include "window_base/ducton_dialog.h"

class StandInDialog : public ducton::DuctonDialog {
 public:
  explicit StandInDialog(QWidget* mainWindow) : DuctonDialog(mainWindow) {}

  void ShowFromMain(char mode) override {
    modes.push_back(mode);
    placedAt = pos();
    if (onShow) onShow();
  }

  std::vector<char> modes;
  QPoint placedAt;
  std::function<void()> onShow;
};

// Its leaving commits a value into the design, as the entry windows do.
class CommittingDialog : public ducton::DuctonDialog {
 public:
  CommittingDialog(QWidget* mainWindow, std::function<void()> commit)
      : DuctonDialog(mainWindow), commit_(std::move(commit)) {}
  int commits = 0;

 protected:
  void FormDeactivate() override {
    ++commits;
    commit_();
  }

 private:
  std::function<void()> commit_;
};
