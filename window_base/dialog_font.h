#pragma once
// The layouts are in pixels of a 96-dpi screen, so the dialog font is fixed in pixels too:
// an 11-pixel sans, the size the captions were laid out for.

#include <QFont>

namespace ducton {

inline QFont DialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  return font;
}

// Outer frame of a fixed-size window on the system the layouts were drawn for: the sizes
// given as outer sizes lose this much to the client area.
constexpr int kFrameBorder = 4;  // each side
constexpr int kCaptionHeight = 19;

}  // namespace ducton
