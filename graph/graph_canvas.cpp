#include "graph/graph_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "graph/canvas_text.h"

namespace ducton {

namespace {

QRgb ToQRgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

}  // namespace

GraphCanvas::GraphCanvas() : image_(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32) {
  image_.fill(ToQRgb(kWhite));
}

QRgb* GraphCanvas::Writable() { return reinterpret_cast<QRgb*>(image_.bits()); }

// RGB32 rows are whole 32-bit pixels, so a row is `width` pixels long.
void GraphCanvas::Put(QRgb* pixels, int x, int y, Rgb c) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  pixels[static_cast<std::size_t>(y) * width() + x] = ToQRgb(c);
}

Rgb GraphCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return kWhite;
  const QRgb p =
      reinterpret_cast<const QRgb*>(image_.constBits())[static_cast<std::size_t>(y) * width() + x];
  return Rgb{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
             static_cast<std::uint8_t>(qBlue(p))};
}

void GraphCanvas::SetPixel(int x, int y, Rgb c) { Put(Writable(), x, y, c); }

void GraphCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
  dashStep_ = 0;
}

// The 2-pixel pen paints the 2 x 2 square whose centre is the corner shared by pixels
// (x-1, y-1) and (x, y), i.e. columns x-1..x and rows y-1..y: the square is centred on the
// point in the same corner-based geometry as the rectangle rule.
void GraphCanvas::Stamp(QRgb* pixels, int x, int y) const {
  Put(pixels, x - 1, y - 1, pen_);
  Put(pixels, x, y - 1, pen_);
  Put(pixels, x - 1, y, pen_);
  Put(pixels, x, y, pen_);
}

// Bresenham over all octants with one error term. Tie rule: when the ideal line passes
// exactly half-way between two pixels, the minor coordinate steps early, towards the end
// point. The 1-pixel pen never paints the end pixel, so a zero-length line paints nothing.
// The 2-pixel pen stamps every pixel of the line including the end pixel, like a wide pen
// with round caps: a zero-length line is then the 2-pixel dot, and a line is a row of dots.
void GraphCanvas::LineTo(int x1, int y1) {
  int x = penX_, y = penY_;
  penX_ = x1;
  penY_ = y1;
  const bool wide = penWidth_ >= 2;
  QRgb* pixels = Writable();
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx + dy;
  while (x != x1 || y != y1) {
    if (wide) {
      Stamp(pixels, x, y);
    } else if (penStyle_ == PenStyle::Solid || dashStep_ % kDashPeriod < kDashOn) {
      Put(pixels, x, y, pen_);
    }
    ++dashStep_;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  if (wide) Stamp(pixels, x1, y1);
}

void GraphCanvas::FillRect(int l, int t, int r, int b) {
  const int x0 = std::max(l, 0), x1 = std::min(r, width());
  const int y0 = std::max(t, 0), y1 = std::min(b, height());
  if (x0 >= x1 || y0 >= y1) return;
  QRgb* pixels = Writable();
  for (int y = y0; y < y1; ++y) {
    QRgb* row = pixels + static_cast<std::ptrdiff_t>(y) * width();
    std::fill(row + x0, row + x1, ToQRgb(brush_));
  }
}

// The outline is always 1 pixel wide, whatever the pen width.
void GraphCanvas::Rectangle(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  FillRect(l, t, r, b);
  QRgb* pixels = Writable();
  for (int x = l; x < r; ++x) {
    Put(pixels, x, t, pen_);
    Put(pixels, x, b - 1, pen_);
  }
  for (int y = t; y < b; ++y) {
    Put(pixels, l, y, pen_);
    Put(pixels, r - 1, y, pen_);
  }
}

// Labels are always black on the brush colour.
void GraphCanvas::TextOut(int x, int y, const std::string& text, int clipRight) {
  const TextMask& mask = RenderText(text, bold_);
  const int right = std::min(x + mask.width, clipRight);
  QRgb* pixels = Writable();
  for (int row = 0; row < kTextCellHeight; ++row) {
    for (int col = 0; x + col < right; ++col) {
      const bool ink = mask.ink[static_cast<std::size_t>(row) * mask.width + col] != 0;
      Put(pixels, x + col, y + row, ink ? kBlack : brush_);
    }
  }
}

// Opaque RGB32 rows of whole pixels, whatever the image was: the canvas has no transparency.
void GraphCanvas::FromImage(const QImage& image) {
  if (image.isNull()) return;  // nothing to take: keep the picture
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  QImage taken(rgb.size(), QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(taken.scanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      to[x] = qRgb(qRed(from[x]), qGreen(from[x]), qBlue(from[x]));
  }
  image_ = taken;
}

}  // namespace ducton
