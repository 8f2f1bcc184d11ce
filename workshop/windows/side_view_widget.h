#pragma once
// Shows a drawing scaled to the widget, as the report paints it: drawn into a picture when it
// or the widget's size changes, which the paint event copies.

#include <QImage>
#include <QWidget>

#include "workshop/drawing.h"

namespace ducton {

class SideViewWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SideViewWidget(QWidget* parent = nullptr);
  void Show(const Drawing& drawing);
  const Drawing& Shown() const { return drawing_; }
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Draw();

  Drawing drawing_;
  QImage picture_;
};

}  // namespace ducton
