#include "files/bmp_header.h"

#include <cstdint>
#include <cstdlib>

namespace ducton {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;  // the oldest header: 16-bit sizes
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

std::uint32_t Little(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

constexpr std::uint64_t kMost = UINT64_MAX;

// Saturating: a header may claim more than any file holds, but not wrap round to little.
std::uint64_t PixelBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bits) {
  const std::uint64_t stride = (width * bits + 31) / 32 * 4;  // below 2^50
  return height != 0 && stride > kMost / height ? kMost : stride * height;
}

std::uint64_t Sum(std::uint64_t a, std::uint64_t b) { return b > kMost - a ? kMost : a + b; }

}  // namespace

std::uint64_t BmpRequiredBytes(const std::string& header) {
  if (header.size() < 26 || header.compare(0, 2, "BM") != 0) return 0;
  const std::uint64_t offset = Little(header, 10, 4);
  const std::uint32_t headerSize = Little(header, 14, 4);
  if (headerSize == kCoreHeaderSize) {
    return Sum(offset,
               PixelBytes(Little(header, 18, 2), Little(header, 20, 2), Little(header, 24, 2)));
  }
  if (headerSize < kInfoHeaderSize || header.size() < kBmpHeaderBytes) return 0;
  const std::uint64_t width = Little(header, 18, 4);
  // A negative height is a picture stored top row first.
  const auto height = static_cast<std::int32_t>(Little(header, 22, 4));
  const std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(height));
  const std::uint32_t bits = Little(header, 28, 2);
  const std::uint32_t compression = Little(header, 30, 4);
  if (compression == kUncompressed || compression == kBitFields || compression == kAlphaBitFields) {
    return Sum(offset, PixelBytes(width, rows, bits));
  }
  const std::uint32_t imageSize = Little(header, 34, 4);
  // Without the size a cut run-length stream cannot be told from a whole one.
  if ((compression == kRle8 || compression == kRle4) && imageSize == 0) return 0;
  return offset + imageSize;
}

}  // namespace ducton
