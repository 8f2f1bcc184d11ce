#pragma once
// The off-screen graph raster: 528 x 390 RGB with its own pixel routines, so every
// position rule holds to the pixel. Text uses a real font, never antialiased. The pixels live
// in the image the window paints, so showing the picture converts nothing.

#include <QImage>
#include <climits>
#include <cstdint>
#include <string>

namespace ducton {

constexpr int kCanvasWidth = 528;
constexpr int kCanvasHeight = 390;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Dashed: the 1-pixel pen paints 5 pixels of every 8 along a line, counted on from the last
// move, so a polyline keeps one pattern across its segments.
enum class PenStyle { Solid, Dashed };
constexpr int kDashOn = 5, kDashPeriod = 8;

class GraphCanvas {
 public:
  GraphCanvas();  // 528 x 390, filled white, no border

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  Rgb Pixel(int x, int y) const;  // outside the raster: white

  // Drawing state
  void SetPenColor(Rgb c) { pen_ = c; }
  Rgb PenColor() const { return pen_; }
  void SetPenWidth(int w) { penWidth_ = w; }
  int PenWidth() const { return penWidth_; }
  void SetPenStyle(PenStyle style) { penStyle_ = style; }
  PenStyle Style() const { return penStyle_; }
  void SetBrushColor(Rgb c) { brush_ = c; }
  void SetBold(bool bold) { bold_ = bold; }
  bool Bold() const { return bold_; }
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }

  // Primitives (pixels outside the raster are dropped)
  void SetPixel(int x, int y, Rgb c);
  void MoveTo(int x, int y);
  // 1-pixel pen: paints the start pixel, not the end pixel. 2-pixel pen: a 2 x 2 dot on every
  // pixel of the line, both ends included. Moves the pen.
  void LineTo(int x, int y);
  void Rectangle(int l, int t, int r, int b);  // outline with pen, inside with brush
  void FillRect(int l, int t, int r, int b);   // brush only, columns l..r-1, rows t..b-1
  // Opaque 13-pixel cell, top-left at (x, y); nothing is painted at or right of clipRight.
  void TextOut(int x, int y, const std::string& text, int clipRight = INT_MAX);

  // Whole-picture exchange (bitmap files, printing, the window's paint)
  const QImage& Image() const { return image_; }  // Format_RGB32, every pixel opaque
  QImage ToImage() const { return image_; }       // shares the pixels until either changes
  void FromImage(const QImage& image);  // takes the image's size; a null image changes nothing

 private:
  // The pixels to write, the image made this canvas's own first: one call per primitive.
  QRgb* Writable();
  void Put(QRgb* pixels, int x, int y, Rgb c) const;  // outside the raster: dropped
  void Stamp(QRgb* pixels, int x, int y) const;       // the 2-pixel pen's dot

  QImage image_;
  Rgb pen_ = kBlack, brush_ = kWhite;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  int dashStep_ = 0;  // pixels along the dashed polyline since the last move
  bool bold_ = false;
  int penX_ = 0, penY_ = 0;
};

}  // namespace ducton
