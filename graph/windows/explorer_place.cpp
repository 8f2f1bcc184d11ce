#include "graph/windows/explorer_place.h"

#include <algorithm>

namespace ducton {
namespace {

constexpr int kGap = 8;  // between the main window and the explorer beside it

// The start that keeps `length` within from..to where it fits, and at `from` where it does not.
int WithinSpan(int start, int length, int from, int to) {
  return std::max(from, std::min(start, to - length));
}

}  // namespace

QPoint ExplorerPosition(const QRect& screen, const QRect& mainFrame, const QSize& frame) {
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

}  // namespace ducton
