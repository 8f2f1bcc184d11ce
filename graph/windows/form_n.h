#pragma once
// The information window: five fixed pages of help text painted into a white box.

#include <array>

#include "graph/app_state.h"
#include "window_base/ducton_dialog.h"

class QPushButton;

namespace ducton {

// The font the pages are painted in.
QFont InfoPageFont();

class FormN : public DuctonDialog {
  Q_OBJECT
 public:
  FormN(AppState& state, QWidget* mainWindow);

  // Always opens at the first page, with the focus on "General".
  void ShowFromMain(char mode) override;

  int InfoPage() const { return infoPage_; }
  QRect TextBox() const { return textBox_; }  // left, top, right, bottom as corners
  QPushButton* Button(int number) const { return buttons_.at(number - 1); }  // 1..5

 public slots:
  void ShowPage(int page);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<QPushButton*, 5> buttons_{};
  int infoPage_ = 1;
  QRect textBox_;  // from (left, top) to (right, bottom), right and bottom exclusive
};

}  // namespace ducton
