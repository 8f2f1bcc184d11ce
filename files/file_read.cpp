/*
 * Reads a whole file into memory under a byte limit, using POSIX descriptors. The opened
 * descriptor, not the path, is examined for its kind, then read in chunks into a local string that
 * replaces the caller's only on success.
 */
#include "files/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ducton {
namespace {

ReadResult Fail(ReadOutcome outcome, int error) { return {outcome, std::strerror(error)}; }

// Reads to the end, or one chunk past the bound.
ReadResult ReadAll(int fd, std::size_t maxBytes, std::string& data) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(ReadOutcome::Failed, errno);
    if (n == 0) return {};
    // data never holds more than maxBytes, so the subtraction cannot wrap. With a bound of 100000
    // and 65536 bytes held, a chunk of 34464 still fits.
    if (static_cast<std::size_t>(n) > maxBytes - data.size()) {
      return {ReadOutcome::CannotOpen, "file too large"};
    }
    data.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

ReadResult ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                         FileKinds kinds) {
  const bool regularOnly = kinds == FileKinds::RegularOnly;
  // Non-blocking, the open of a FIFO returns at once, and the check below refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) return Fail(ReadOutcome::CannotOpen, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close may change errno, so the reason is kept first.
    const int error = errno;
    ::close(fd);
    return Fail(ReadOutcome::CannotOpen, error);
  }
  // A folder opens for reading without an error, so it has to be refused here to count as
  // CannotOpen.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Fail(ReadOutcome::CannotOpen, EISDIR);
  }
  if (regularOnly && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {ReadOutcome::CannotOpen, NotRegularFileReason(path)};
  }
  std::string data;
  const ReadResult result = ReadAll(fd, maxBytes, data);
  ::close(fd);
  if (result.ok()) bytes = std::move(data);
  return result;
}

bool LoadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  return ReadFileBytes(path, maxBytes, bytes).ok();
}

}  // namespace ducton
