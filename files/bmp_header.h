#pragma once
// What a BMP file's header promises about its length. Image readers fill the rows of a file
// cut short with whatever memory held; a bitmap shorter than its header says is refused.

#include <cstdint>
#include <string>

namespace ducton {

// The least length of a file with this header: the pixel data's offset plus the pixel data
// the header describes (rows of width x bits per pixel, padded to 4 bytes, times the height;
// for compressed data the size the header gives). 0 when the bytes are no BMP header, or a
// run-length coded one that does not give its data's size.
std::uint64_t BmpRequiredBytes(const std::string& header);

// Enough of the file's start for BmpRequiredBytes.
constexpr std::size_t kBmpHeaderBytes = 54;

}  // namespace ducton
