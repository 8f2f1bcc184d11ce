#pragma once
// The plot frame on the graph canvas, in canvas pixels: the frame's rectangle is drawn from
// (left, top) to (right, bottom) exclusive, and curves are limited to rows top..bottom.

namespace ducton {

constexpr int kFrameLeft = 44, kFrameTop = 12, kFrameRight = 520, kFrameBottom = 348;

// The dashed reference row: zero group delay, and a relative throat impedance of 1.
constexpr int kDashedRow = 236;

}  // namespace ducton
