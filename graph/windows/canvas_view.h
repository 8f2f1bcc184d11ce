#pragma once
// The main window's client area: shows the graph canvas unscaled at its origin.

#include <QPoint>
#include <QWidget>

#include "graph/graph_canvas.h"

namespace ducton {

class CanvasView : public QWidget {
  Q_OBJECT
 public:
  CanvasView(const GraphCanvas& canvas, QWidget* parent);
  void SetCanvasOrigin(QPoint origin) { origin_ = origin; }
  QPoint CanvasOrigin() const { return origin_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const GraphCanvas& canvas_;
  QPoint origin_;
};

}  // namespace ducton
