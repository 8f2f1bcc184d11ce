#pragma once
// Where a large window of our own (the explorer, the fit and build windows) opens: beside the
// main window where the screen has room for it, else over the main window's side that has the
// more room beside it, always within the screen's free area with its title bar on it.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ducton {

// The window's outer frame corner, given the screen's free area, the main window's outer
// frame and the window's outer size.
QPoint BesideMainPosition(const QRect& screen, const QRect& mainFrame, const QSize& frame);

// Where a window of this client size opens beside `main`.
QPoint BesideMainPoint(const QWidget& main, QSize size);

// Opens `window` there, first made no larger than the free area of the main window's screen.
void PlaceBesideMain(QWidget& window, const QWidget& main);

}  // namespace ducton
