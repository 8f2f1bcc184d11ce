#pragma once
// Label glyphs as two-level masks: DejaVu Sans without antialiasing, in cells 13 pixels high.
// Needs a QGuiApplication.

#include <cstdint>
#include <string>
#include <vector>

namespace ducton {

constexpr int kTextCellHeight = 13;

struct TextMask {
  int width = 0;                  // the text's advance width
  std::vector<std::uint8_t> ink;  // width * kTextCellHeight, row by row; 1 = font colour
};

// Rendered once per text and weight, then served from a cache.
const TextMask& RenderText(const std::string& text, bool bold);

}  // namespace ducton
