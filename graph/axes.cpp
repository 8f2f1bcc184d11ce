/*
 * Draws the empty picture that curves are plotted on: a white canvas, the plot frame and, for
 * frequency graphs, a logarithmic grid with labels. DrawFrequencyAxes works out one decade origin
 * and gives it to both the vertical lines and the labels, so that they agree. It clears the whole
 * canvas first, so it must run before any curve is drawn.
 */
#include <cmath>
#include <string>

#include "engine/frequency_grid.h"
#include "graph/graph_commands.h"
#include "graph/grid_lines.h"

namespace ducton {
namespace {

constexpr double kPixelsPerLn = 121.6;  // 280 pixels per decade

int DecadeOffset(int v) { return RoundHalfEven(std::log(static_cast<double>(v)) * kPixelsPerLn); }

// x of the power of ten at or just below the start frequency.
int DecadeOrigin(std::int32_t hzStart) {
  // Only the leading digit is kept: a start of 20 gives 2, whose offset is 84 pixels, so the
  // origin lies 84 left of the frame. Zero or less counts as 1, since it has no logarithm.
  std::int32_t digit = hzStart;
  while (digit > 9) digit /= 10;
  return kFrameLeft - DecadeOffset(digit < 1 ? 1 : digit);
}

std::string FrequencyLabel(std::int64_t hz) {
  if (hz < 1000) return std::to_string(hz);
  return " " + std::to_string(hz / 1000) + "k";
}

// Strictly above: 10 gives 100, not 10.
std::int64_t PowerOfTenAbove(std::int64_t hz) {
  std::int64_t p = 1;
  while (p <= hz) p *= 10;
  return p;
}

void PrepareBlackOnWhite(GraphCanvas& c) {
  c.SetPenColor(kBlack);
  c.SetBrushColor(kWhite);
}

void HorizontalGrid(GraphCanvas& c) {
  int y = 40;
  SideTicks(c, y);
  for (;;) {
    // Steps of 28 alternate between a dotted row with ticks and ticks alone: 68 is dotted, 96 is
    // not, 124 is again.
    y += 28;
    if (y >= kFrameBottom) break;
    DottedRow(c, y);
    SideTicks(c, y);
    y += 28;
    SideTicks(c, y);
  }
}

void DecadeLines(GraphCanvas& c, int x0) {
  for (int v = 1; v <= 9; ++v) {
    const int x1 = x0 + DecadeOffset(v), x2 = x1 + 280, x3 = x2 + 280;
    // The origin can lie left of the frame, so low digits of the first decade are dropped there;
    // the later decades are cut at the right edge.
    if (x1 > kFrameLeft) DottedColumn(c, x1);
    if (x2 < kFrameRight) DottedColumn(c, x2);
    if (x3 < kFrameRight) DottedColumn(c, x3);
  }
}

void FrequencyLabels(GraphCanvas& c, std::int32_t hzStart, int x0) {
  c.SetBold(false);
  c.TextOut(36, 352, FrequencyLabel(hzStart));
  // The next power of ten stands at x0 + 280; starting 10 pixels earlier puts the label about
  // under its line.
  c.TextOut(x0 + 270, 352, FrequencyLabel(PowerOfTenAbove(hzStart)));
  c.TextOut(504, 352, FrequencyLabel(static_cast<std::int64_t>(hzStart) * 50));
  c.SetBold(true);
  c.TextOut(268, 368, "Hz");
  c.SetBold(false);
}

}  // namespace

void ClearRaster(GraphCanvas& c) {
  PrepareBlackOnWhite(c);
  c.Rectangle(0, 0, kCanvasWidth, kCanvasHeight);
}

void ClearPlotFrame(GraphCanvas& c) {
  ClearRaster(c);
  c.Rectangle(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
}

void DrawFrequencyAxes(GraphCanvas& c, std::int32_t hzStart) {
  const int x0 = DecadeOrigin(hzStart);
  ClearPlotFrame(c);
  c.MoveTo(kFrameLeft, kFrameBottom);  // ticks below the frame's bottom corners
  c.LineTo(kFrameLeft, kFrameBottom + 2);
  c.MoveTo(kFrameRight - 1, kFrameBottom);
  c.LineTo(kFrameRight - 1, kFrameBottom + 2);
  HorizontalGrid(c);
  DecadeLines(c, x0);
  FrequencyLabels(c, hzStart, x0);
}

void DrawStartupPicture(GraphCanvas& c) {
  ClearPlotFrame(c);
  c.SetBold(true);
  c.TextOut(132, 128, "Ducton Transmission Line Analog");
  c.SetBold(false);
}

}  // namespace ducton
