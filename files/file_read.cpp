#include "files/file_read.h"

#include <cstdio>

namespace ducton {

bool LoadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string data;
  char buf[65536];
  bool tooLarge = false;
  while (!tooLarge) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    tooLarge = n > maxBytes - data.size();
    if (!tooLarge) data.append(buf, n);
  }
  const bool failed = std::ferror(f) != 0;  // a folder opens but cannot be read
  std::fclose(f);
  if (failed || tooLarge) return false;
  bytes = std::move(data);
  return true;
}

}  // namespace ducton
