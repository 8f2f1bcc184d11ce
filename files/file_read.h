#pragma once
// The whole-file read every file format uses. Each format bounds what it will read: a path
// that names /dev/zero, a FIFO that never ends or a huge file of the wrong kind is refused
// as soon as the bound is passed, instead of filling the memory.

#include <cstddef>
#include <string>

namespace ducton {

// False when the file cannot be opened or read, or holds more than maxBytes bytes.
bool LoadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace ducton
