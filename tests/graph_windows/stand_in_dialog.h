#pragma once
// A dialog that only records how the main window opened it.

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
