#pragma once
// Pixel queries shared by the canvas tests.

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "graph/graph_canvas.h"

namespace ducton::probe {

inline bool IsBlack(const GraphCanvas& c, int x, int y) { return c.Pixel(x, y) == kBlack; }

// Pixels of colour `col` inside columns l..r-1, rows t..b-1.
inline int Count(const GraphCanvas& c, Rgb col, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) n += c.Pixel(x, y) == col;
  return n;
}

inline int CountAll(const GraphCanvas& c, Rgb col) {
  return Count(c, col, 0, 0, c.width(), c.height());
}

// Rows (for a column) or columns (for a row) holding colour `col`.
inline std::vector<int> RowsIn(const GraphCanvas& c, int x, Rgb col, int t = 0, int b = -1) {
  std::vector<int> rows;
  if (b < 0) b = c.height();
  for (int y = t; y < b; ++y)
    if (c.Pixel(x, y) == col) rows.push_back(y);
  return rows;
}
inline std::vector<int> ColumnsIn(const GraphCanvas& c, int y, Rgb col, int l = 0, int r = -1) {
  std::vector<int> cols;
  if (r < 0) r = c.width();
  for (int x = l; x < r; ++x)
    if (c.Pixel(x, y) == col) cols.push_back(x);
  return cols;
}

inline std::tuple<int, int, int> Key(Rgb c) { return {c.r, c.g, c.b}; }

// Every distinct colour on the canvas.
inline std::set<std::tuple<int, int, int>> Colours(const GraphCanvas& c) {
  std::set<std::tuple<int, int, int>> out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) out.insert(Key(c.Pixel(x, y)));
  return out;
}

// True when rows t..t+12 of columns l..r-1 hold some black ink: a text cell is there.
inline bool HasInk(const GraphCanvas& c, int l, int t, int r, int b) {
  return Count(c, kBlack, l, t, r, b) > 0;
}

}  // namespace ducton::probe

#include <gtest/gtest.h>

#include <climits>

#include "graph/canvas_text.h"

namespace ducton::probe {

// The text cell at (x, y) holds exactly the glyphs of `text` in black on white, up to clipRight.
inline ::testing::AssertionResult TextAt(const GraphCanvas& c, int x, int y,
                                         const std::string& text, bool bold,
                                         int clipRight = INT_MAX) {
  const TextMask& m = RenderText(text, bold);
  for (int row = 0; row < kTextCellHeight; ++row)
    for (int col = 0; col < m.width && x + col < clipRight; ++col) {
      const bool ink = m.ink[static_cast<std::size_t>(row * m.width + col)] != 0;
      if (c.Pixel(x + col, y + row) != (ink ? kBlack : kWhite))
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << "," << y << ") differs at (" << x + col << ","
               << y + row << ")";
    }
  return ::testing::AssertionSuccess();
}

inline int TextWidth(const std::string& text, bool bold) { return RenderText(text, bold).width; }

}  // namespace ducton::probe
