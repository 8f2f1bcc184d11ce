#pragma once
// The whole-file read every file format uses, for the windows and ducton-batch alike. Each
// format bounds what it will read: a path that names /dev/zero, a FIFO that never ends or a
// huge file of the wrong kind is refused as soon as the bound is passed, instead of filling
// the memory.

#include <cstddef>
#include <string>

#include "files/file_kinds.h"

namespace ducton {

enum class ReadOutcome {
  Done,
  CannotOpen,  // missing, unreadable, a folder, more than the bound, or not a regular file
  Failed,      // a read error after the file was opened
};

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Done;
  std::string error;  // the operating system's reason, or "file too large"
  bool ok() const { return outcome == ReadOutcome::Done; }
};

// bytes is left as it was unless the whole file was read. RegularOnly refuses anything else
// without waiting for a FIFO's writer.
ReadResult ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                         FileKinds kinds = FileKinds::Any);

// The same, for callers that need only whether it worked.
bool LoadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace ducton
