#pragma once
// The main window's client area: shows the graph canvas unscaled at its origin, and a
// small readout beside the cursor over the plot (never drawn onto the canvas).

#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "graph/graph_canvas.h"

class QLabel;

namespace ducton {

class CanvasView : public QWidget {
  Q_OBJECT
 public:
  // Lines to show at a canvas position; none hides the readout.
  using ReadoutSource = std::function<std::vector<std::string>(int x, int y)>;

  CanvasView(const GraphCanvas& canvas, QWidget* parent);
  void SetCanvasOrigin(QPoint origin) { origin_ = origin; }
  QPoint CanvasOrigin() const { return origin_; }
  void SetReadoutSource(ReadoutSource source) { readoutSource_ = std::move(source); }
  QLabel* Readout() const { return readout_; }
  // After the picture or the results changed under a resting cursor.
  void RefreshReadout();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The buttons stand on this widget: the cursor entering one leaves the plot, though this
  // widget is told nothing of it.
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowReadout(QPoint at);

  const GraphCanvas& canvas_;
  QPoint origin_;
  ReadoutSource readoutSource_;
  QLabel* readout_ = nullptr;
  QPoint lastCursor_;
};

}  // namespace ducton
