/*
 * Paints the canvas image at origin_ and floats a text label beside the cursor. A mouse move hands
 * its position to ShowReadout, which remembers it, subtracts the origin and asks readoutSource_
 * for lines; no source or no lines hides the label. RefreshReadout repeats this from the
 * remembered position.
 */
#include "graph/windows/canvas_view.h"

#include <QChildEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace ducton {

CanvasView::CanvasView(const GraphCanvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas), readout_(new QLabel(this)) {
  // Without tracking, Qt reports moves only while a mouse button is held.
  setMouseTracking(true);
  readout_->setObjectName(QStringLiteral("CursorReadout"));
  // Moves over the label must still reach this widget, or the readout would stall under the
  // cursor.
  readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
  readout_->setAutoFillBackground(true);
  readout_->setFrameShape(QFrame::Box);
  readout_->setMargin(2);
  readout_->setBackgroundRole(QPalette::ToolTipBase);
  readout_->setForegroundRole(QPalette::ToolTipText);
  readout_->hide();
}

void CanvasView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(origin_, canvas_.Image());
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  ShowReadout(event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

void CanvasView::leaveEvent(QEvent* event) {
  readout_->hide();
  QWidget::leaveEvent(event);
}

void CanvasView::childEvent(QChildEvent* event) {
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  QWidget::childEvent(event);
}

bool CanvasView::eventFilter(QObject* watched, QEvent* event) {
  // The readout is a child too and so is filtered; its own Enter must not hide it.
  if (event->type() == QEvent::Enter && watched != readout_) readout_->hide();
  return QWidget::eventFilter(watched, event);
}

void CanvasView::RefreshReadout() {
  // A hidden readout stays hidden, since the cursor may have left and lastCursor_ be out of date.
  if (readout_->isVisible()) ShowReadout(lastCursor_);
}

void CanvasView::ShowReadout(QPoint at) {
  lastCursor_ = at;
  const QPoint onCanvas = at - origin_;
  const std::vector<std::string> lines =
      readoutSource_ ? readoutSource_(onCanvas.x(), onCanvas.y()) : std::vector<std::string>{};
  if (lines.empty()) {
    readout_->hide();
    return;
  }
  QString text;
  for (const std::string& line : lines) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QString::fromStdString(line);
  }
  readout_->setText(text);
  // Sized before it is placed, because the edge tests below use the new width and height.
  readout_->adjustSize();
  // Beside the cursor, kept inside the client area so the last columns stay readable.
  QPoint pos = at + QPoint(14, 16);
  // In a view 640 wide, a label 100 wide at cursor x = 600 would end at 714, so it moves to 494,
  // left of the cursor.
  if (pos.x() + readout_->width() > width()) pos.setX(at.x() - 6 - readout_->width());
  if (pos.y() + readout_->height() > height()) pos.setY(at.y() - 6 - readout_->height());
  readout_->move(pos);
  readout_->raise();
  readout_->show();
}

}  // namespace ducton
