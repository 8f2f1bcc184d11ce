#pragma once
// The one way Ducton writes a whole file, for the windows and ducton-batch alike.
//
// A regular file (or a new one) is written to a temporary file in the same folder, each step
// checked, and renamed over the old one only when every byte is on the disk: a failure leaves
// the old file byte-identical and no temporary behind. A replaced file keeps its permissions.
// A symbolic link is written through to the file it finally names and stays a link. A target
// that exists and is not a regular file (a FIFO, a device such as /dev/null) is written
// directly. "-", /dev/stdout, /dev/stderr and the names under /dev/fd/ and /proc/self/fd/ mean
// the open descriptor itself, written where it stands, whatever file it was opened on.

#include <string>

namespace ducton {

enum class SaveOutcome {
  Done,
  CannotOpen,  // nothing was written: the file could not be created or opened
  Failed,      // a write, flush or rename failed after the file was opened
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Done;
  std::string error;  // the operating system's reason ("No space left on device")
  bool ok() const { return outcome == SaveOutcome::Done; }
};

SaveResult SafeSave(const std::string& path, const std::string& bytes);

}  // namespace ducton
