#pragma once
// Where the explorer opens: beside the main window where the screen has room for it, else over
// the main window's side that has the more room beside it, always within the screen's free
// area with its title bar on it.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ducton {

// The explorer's outer frame corner, given the screen's free area, the main window's outer
// frame and the explorer's outer size.
QPoint ExplorerPosition(const QRect& screen, const QRect& mainFrame, const QSize& frame);

}  // namespace ducton
