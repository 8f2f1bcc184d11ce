#include "graph/windows/canvas_view.h"

#include <QPainter>

namespace ducton {

CanvasView::CanvasView(const GraphCanvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas) {}

void CanvasView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(origin_, canvas_.ToImage());
}

}  // namespace ducton
