/*
 * Words the refusal of a path, naming its last component without the folders.
 */
#include "files/file_kinds.h"

namespace ducton {

std::string NotRegularFileReason(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name + " is not a regular file";
}

}  // namespace ducton
