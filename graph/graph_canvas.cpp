#include "graph/graph_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "graph/canvas_text.h"

namespace ducton {

GraphCanvas::GraphCanvas()
    : pixels_(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, kWhite) {}

Rgb GraphCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void GraphCanvas::SetPixel(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void GraphCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
  dashStep_ = 0;
}

// The 2-pixel pen paints the 2 x 2 square whose centre is the corner shared by pixels
// (x-1, y-1) and (x, y), i.e. columns x-1..x and rows y-1..y: the square is centred on the
// point in the same corner-based geometry as the rectangle rule.
void GraphCanvas::Stamp(int x, int y) {
  SetPixel(x - 1, y - 1, pen_);
  SetPixel(x, y - 1, pen_);
  SetPixel(x - 1, y, pen_);
  SetPixel(x, y, pen_);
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
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx + dy;
  while (x != x1 || y != y1) {
    if (wide) {
      Stamp(x, y);
    } else if (penStyle_ == PenStyle::Solid || dashStep_ % kDashPeriod < kDashOn) {
      SetPixel(x, y, pen_);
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
  if (wide) Stamp(x1, y1);
}

void GraphCanvas::FillRect(int l, int t, int r, int b) {
  const int x0 = std::max(l, 0), x1 = std::min(r, width_);
  const int y0 = std::max(t, 0), y1 = std::min(b, height_);
  for (int y = y0; y < y1; ++y) {
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0,
              pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x1, brush_);
  }
}

// The outline is always 1 pixel wide, whatever the pen width.
void GraphCanvas::Rectangle(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  FillRect(l, t, r, b);
  for (int x = l; x < r; ++x) {
    SetPixel(x, t, pen_);
    SetPixel(x, b - 1, pen_);
  }
  for (int y = t; y < b; ++y) {
    SetPixel(l, y, pen_);
    SetPixel(r - 1, y, pen_);
  }
}

// Labels are always black on the brush colour.
void GraphCanvas::TextOut(int x, int y, const std::string& text, int clipRight) {
  const TextMask& mask = RenderText(text, bold_);
  const int right = std::min(x + mask.width, clipRight);
  for (int row = 0; row < kTextCellHeight; ++row) {
    for (int col = 0; x + col < right; ++col) {
      const bool ink = mask.ink[static_cast<std::size_t>(row) * mask.width + col] != 0;
      SetPixel(x + col, y + row, ink ? kBlack : brush_);
    }
  }
}

QImage GraphCanvas::ToImage() const {
  QImage image(width_, height_, QImage::Format_RGB32);
  for (int y = 0; y < height_; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const Rgb* src = pixels_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) line[x] = qRgb(src[x].r, src[x].g, src[x].b);
  }
  return image;
}

void GraphCanvas::FromImage(const QImage& image) {
  if (image.isNull()) return;  // nothing to take: keep the picture
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  width_ = rgb.width();
  height_ = rgb.height();
  pixels_.assign(static_cast<std::size_t>(width_) * height_, kWhite);
  for (int y = 0; y < height_; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    Rgb* dst = pixels_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      dst[x] =
          Rgb{static_cast<std::uint8_t>(qRed(line[x])), static_cast<std::uint8_t>(qGreen(line[x])),
              static_cast<std::uint8_t>(qBlue(line[x]))};
    }
  }
}

}  // namespace ducton
