#pragma once
// Which files a read or a save takes. The windows take regular files only: a FIFO without a
// writer or reader would block the window in its open, and a device is no document.
// ducton-batch takes what a command-line tool takes: pipes, FIFOs, devices and descriptors.

#include <string>

namespace ducton {

enum class FileKinds { Any, RegularOnly };

// The reason a regular-only read or save gives: "p.dcn is not a regular file".
std::string NotRegularFileReason(const std::string& path);

}  // namespace ducton
