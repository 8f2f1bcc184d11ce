#pragma once
// The one way Ducton writes a file, for the windows and ducton-batch alike.
//
// A regular file (or a new one) is written to an unnamed temporary file in the same folder,
// each step checked, and linked in place of the old one only when every byte is on the disk: a
// failure, or a kill, leaves the old file byte-identical and no name behind. (Only SIGKILL in
// the instant between linking a finished file and renaming it over the old one can leave a
// name; where the file system has no unnamed temporary files, a named one is removed on SIGINT,
// SIGTERM and SIGHUP, and SIGKILL leaves it.) A replaced file is a new file that keeps the old
// one's mode bits; it is the saving user's, and other hard links keep the old file. One the
// process may not write is refused as a direct write would refuse it. A symbolic link
// is written through to the file it finally names and stays a link.
//
// With FileKinds::Any, a target that exists and is not a regular file (a FIFO, a device such
// as /dev/null) is written directly, and "-", /dev/stdout, /dev/stderr and the names under
// /dev/fd/ and /proc/self/fd/ mean the open descriptor itself, written where it stands. With
// FileKinds::RegularOnly such a target is refused before it is opened.

#include <cstddef>
#include <string>
#include <vector>

#include "files/file_kinds.h"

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

// A file written piece by piece, as a study writes its rows: memory holds one piece at a time.
// Nothing shows under the name until Commit; a stream dropped before that leaves no trace,
// except in a direct target, which has had its bytes as they came.
class SaveStream {
 public:
  SaveStream() = default;
  ~SaveStream();
  SaveStream(SaveStream&& other) noexcept;
  SaveStream& operator=(SaveStream&& other) noexcept;
  SaveStream(const SaveStream&) = delete;
  SaveStream& operator=(const SaveStream&) = delete;

  SaveResult Open(const std::string& path, FileKinds kinds);
  SaveResult Write(const char* data, std::size_t size);
  SaveResult Write(const std::string& piece) { return Write(piece.data(), piece.size()); }
  // Every byte on the disk; Commit does it too when it was not done.
  SaveResult Sync();
  // The file takes the name; for a direct target, the descriptor is closed.
  SaveResult Commit();
  // The temporary goes; an old file stays as it was.
  void Abort();

  bool IsDirect() const { return direct_; }

  // For tests of the file systems that have no unnamed temporary files.
  void UseNamedTemporary() { namedOnly_ = true; }

 private:
  SaveResult OpenTemporary(const std::string& target, bool replaces, unsigned mode);
  int LinkUnnamed();
  void StartWriteback(std::size_t size);

  int fd_ = -1;
  bool ownsFd_ = false;
  bool direct_ = false;
  bool synced_ = false;
  bool replaces_ = false;  // an existing file is to be replaced
  bool namedOnly_ = false;
  int nameSlot_ = -1;            // the named temporary's place among those a signal removes
  long long written_ = 0;        // bytes in the temporary
  long long writebackFrom_ = 0;  // where the disk's writing was last set going
  std::string target_;           // the file the links finally name
  std::string tempName_;         // empty for an unnamed temporary
};

// What a save to `path` would write, to tell two saves to one file apart: the same text for
// every name of one regular file, existing or to be made, and empty for a target written
// where it stands (a descriptor, a FIFO, a device), which takes any number of writes in turn.
std::string SavedFileIdentity(const std::string& path);

// The whole file at once.
SaveResult SafeSave(const std::string& path, const std::string& bytes,
                    FileKinds kinds = FileKinds::Any);

// The files of one command or one export. Every regular file is prepared whole first, and only
// when all are ready do the direct targets get their bytes and the files their names: on a
// failure no file is replaced. Returns every file that could not be written, in order.
struct SaveFile {
  std::string path, bytes;
};
struct SaveFailure {
  std::size_t index;  // in `files`
  SaveResult result;
};
std::vector<SaveFailure> SaveAll(const std::vector<SaveFile>& files, FileKinds kinds);

}  // namespace ducton
