#pragma once
// Shows a drawing scaled to the widget, as the report paints it.

#include <QWidget>

#include "workshop/drawing.h"

namespace ducton {

class SideViewWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SideViewWidget(QWidget* parent = nullptr);
  void Show(const Drawing& drawing);
  const Drawing& Shown() const { return drawing_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Drawing drawing_;
};

}  // namespace ducton
