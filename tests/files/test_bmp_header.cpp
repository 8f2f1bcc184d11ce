/*
 * Checks how many bytes a bitmap file must have according to its own header. Put writes the
 * fields, Info and Core build the two header kinds with it, and one table runs them through
 * BmpRequiredBytes, where 0 means that no length can be told and UINT64_MAX stands for a claim too
 * large to meet.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "files/bmp_header.h"

namespace ducton {
namespace {

void Put(std::string& b, std::size_t at, std::uint64_t v, int bytes) {
  // Low byte first, and whatever lies above the given width is dropped: a height of -9 in 4 bytes
  // becomes F7 FF FF FF. The string must already reach past the last byte written.
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
}

// A BITMAPINFOHEADER file start.
std::string Info(std::int64_t width, std::int64_t height, int bits, int compression,
                 std::uint32_t imageSize = 0, std::uint32_t offset = 54) {
  std::string b(54, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 10, offset, 4);
  Put(b, 14, 40, 4);
  Put(b, 18, static_cast<std::uint64_t>(width), 4);
  Put(b, 22, static_cast<std::uint64_t>(height), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, static_cast<std::uint64_t>(bits), 2);
  Put(b, 30, static_cast<std::uint64_t>(compression), 4);
  Put(b, 34, imageSize, 4);
  return b;
}

std::string Core(int width, int height, int bits) {
  std::string b(26, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 10, 26, 4);
  Put(b, 14, 12, 4);
  Put(b, 18, static_cast<std::uint64_t>(width), 2);
  Put(b, 20, static_cast<std::uint64_t>(height), 2);
  Put(b, 24, static_cast<std::uint64_t>(bits), 2);
  return b;
}

TEST(BmpHeader, TheLengthAFileMustHave) {
  struct Case {
    const char* name;
    std::string header;
    std::uint64_t required;
  };
  // Rows are padded to a multiple of 4 bytes: 17 pixels at 24 bits take 51, stored as 52, and 33
  // pixels at 1 bit take 5, stored as 8. A negative height counts by its size.
  const Case cases[] = {
      {"the saved graph", Info(528, 390, 24, 0), 54 + 528 * 3 * 390},
      {"rows padded to 4 bytes", Info(17, 9, 24, 0), 54 + 52 * 9},
      {"top row first", Info(17, -9, 24, 0), 54 + 52 * 9},
      {"one bit per pixel", Info(33, 2, 1, 0), 54 + 8 * 2},
      {"bit fields", Info(17, 9, 32, 3, 0, 66), 66 + 68 * 9},
      {"run-length coded: the size it gives", Info(100, 100, 8, 1, 700, 1078), 1078 + 700},
      {"run-length coded, 4 bits", Info(100, 100, 4, 2, 500, 118), 118 + 500},
      {"run-length coded without its size", Info(200, 200, 8, 1, 0, 1078), 0},
      {"run-length coded, 4 bits, without its size", Info(200, 200, 4, 2, 0, 118), 0},
      {"uncompressed without its size", Info(17, 9, 24, 0, 0), 54 + 52 * 9},
      {"oldest header", Core(17, 9, 24), 26 + 52 * 9},
      {"claims beyond any file", Info(0xffffffff, 0x7fffffff, 32, 0), UINT64_MAX},
      {"not a bitmap", "GIF89a" + std::string(60, '\0'), 0},
      {"too short to tell", Info(17, 9, 24, 0).substr(0, 40), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BmpRequiredBytes(c.header), c.required) << c.name;
}

}  // namespace
}  // namespace ducton
