/*
 * Draws the grid's dots, dashes and ticks. Dots are black whatever the pen, but dashes and ticks
 * use the canvas's current pen, so the caller must set it first.
 */
#include "graph/grid_lines.h"

#include "engine/frequency_grid.h"

namespace ducton {
namespace {

void Line(GraphCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

}  // namespace

void DottedRow(GraphCanvas& c, int y) {
  for (int k = 0; k <= 66; ++k) c.SetPixel(51 + 7 * k, y, kBlack);
}

void DashedRow(GraphCanvas& c, int y) {
  for (int k = 0; k <= 66; ++k) Line(c, 47 + 7 * k, y, 51 + 7 * k, y);
}

void DottedColumn(GraphCanvas& c, int x) {
  // For i = 1, 5.6 rounds to 6, giving row 18.
  for (int i = 1; i <= 59; ++i) c.SetPixel(x, kFrameTop + RoundHalfEven(5.6 * i), kBlack);
  Line(c, x, kFrameBottom, x, kFrameBottom + 2);
}

void SideTicks(GraphCanvas& c, int y) {
  Line(c, kFrameLeft, y, kFrameLeft + 3, y);
  Line(c, kFrameRight - 3, y, kFrameRight - 1, y);
}

}  // namespace ducton
