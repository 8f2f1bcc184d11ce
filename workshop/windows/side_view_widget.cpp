/*
 * Renders a kept drawing into an off-screen image that repaints merely copy, so a change to the
 * drawing or the size has to pass through Draw to become visible.
 */
#include "workshop/windows/side_view_widget.h"

#include <QPainter>

#include "workshop/report/drawing_painter.h"

namespace ducton {

SideViewWidget::SideViewWidget(QWidget* parent) : QWidget(parent) { setMinimumSize(300, 480); }

void SideViewWidget::Show(const Drawing& drawing) {
  drawing_ = drawing;
  Draw();
}

void SideViewWidget::Draw() {
  // At a ratio of 2, a 300 by 480 widget gets a 600 by 960 pixel image; setting the ratio on it
  // keeps the painter in widget coordinates.
  const qreal ratio = devicePixelRatioF();
  picture_ = QImage(size() * ratio, QImage::Format_RGB32);
  picture_.setDevicePixelRatio(ratio);
  picture_.fill(Qt::white);
  QPainter painter(&picture_);
  PaintDrawing(painter, drawing_, QRectF(rect()).adjusted(4, 4, -4, -4));
  update();
}

void SideViewWidget::resizeEvent(QResizeEvent*) { Draw(); }

void SideViewWidget::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, picture_); }

}  // namespace ducton
