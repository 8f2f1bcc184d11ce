#include "window_base/window_place.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ducton {
namespace {

constexpr int kGap = 8;  // between the main window and the window beside it

// The start that keeps `length` within from..to where it fits, and at `from` where it does not.
int WithinSpan(int start, int length, int from, int to) {
  return std::max(from, std::min(start, to - length));
}

// A window's frame is not known before it is shown: the main window's is the same.
QSize FrameMargins(const QWidget& main) { return main.frameGeometry().size() - main.size(); }

}  // namespace

QPoint BesideMainPosition(const QRect& screen, const QRect& mainFrame, const QSize& frame) {
  const int screenEnd = screen.x() + screen.width();
  const int right = mainFrame.x() + mainFrame.width() + kGap;
  const int left = mainFrame.x() - kGap - frame.width();
  int x = 0;
  if (right + frame.width() <= screenEnd) {
    x = right;
  } else if (left >= screen.x()) {
    x = left;
  } else if (screenEnd - right >= left + frame.width() - screen.x()) {
    x = screenEnd - frame.width();  // over the main window's right side, the wider room
  } else {
    x = screen.x();  // over its left side
  }
  return {WithinSpan(x, frame.width(), screen.x(), screenEnd),
          WithinSpan(mainFrame.y(), frame.height(), screen.y(), screen.y() + screen.height())};
}

QPoint BesideMainPoint(const QWidget& main, QSize size) {
  const QScreen* screen = main.screen();
  if (!screen) return main.pos();
  return BesideMainPosition(screen->availableGeometry(), main.frameGeometry(),
                            size + FrameMargins(main));
}

void PlaceBesideMain(QWidget& window, const QWidget& main) {
  window.ensurePolished();
  // A hidden window's inner layouts do not pass a changed text up to its size, as they do
  // once it is shown: asked to, its size is the one it will show at.
  for (QWidget* child : window.findChildren<QWidget*>()) child->updateGeometry();
  if (window.layout()) window.layout()->activate();
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  if (const QScreen* screen = main.screen()) {
    const QSize room = screen->availableGeometry().size() - FrameMargins(main);
    const QSize least = window.minimumSizeHint();
    const QSize fits = window.size().expandedTo(least).boundedTo(room).expandedTo(least);
    if (fits != window.size()) window.resize(fits);
  }
  window.move(BesideMainPoint(main, window.size()));
}

}  // namespace ducton
