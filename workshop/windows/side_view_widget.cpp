#include "workshop/windows/side_view_widget.h"

#include <QPainter>

#include "workshop/report/drawing_painter.h"

namespace ducton {

SideViewWidget::SideViewWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(260, 420);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void SideViewWidget::Show(const Drawing& drawing) {
  drawing_ = drawing;
  update();
}

void SideViewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintDrawing(painter, drawing_, QRectF(rect()).adjusted(4, 4, -4, -4));
}

}  // namespace ducton
