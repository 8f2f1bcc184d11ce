#include "files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ducton {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on following links

SaveResult Failure(SaveOutcome outcome, int error) { return {outcome, std::strerror(error)}; }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name a dangling chain of links finally points at: the file that writing through the
// links creates. Returns the errno when the chain loops.
int FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char buf[PATH_MAX];
    const ssize_t n = readlink(target.c_str(), buf, sizeof buf);
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == sizeof buf) return ENAMETOOLONG;
    const std::string next(buf, static_cast<std::size_t>(n));
    target = !next.empty() && next[0] == '/' ? next : FolderOf(target) + "/" + next;
  }
  return ELOOP;
}

// Returns 0 or the errno of the write that failed; a write cut short is carried on, so that a
// disk filling up shows its reason on the next write.
int WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int CloseChecked(int fd, int earlier) {
  const int closed = close(fd) == 0 || errno == EINTR ? 0 : errno;  // EINTR: the fd is gone
  return earlier != 0 ? earlier : closed;
}

SaveResult WriteToStandardOutput(const std::string& bytes) {
  const int error = WriteAll(STDOUT_FILENO, bytes);
  return error == 0 ? SaveResult{} : Failure(SaveOutcome::Failed, error);
}

// FIFOs and devices are written as they are: renaming a file over them would replace them.
SaveResult WriteDirectly(const std::string& target, const std::string& bytes) {
  int fd = -1;
  do {
    fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failure(SaveOutcome::CannotOpen, errno);
  const int error = CloseChecked(fd, WriteAll(fd, bytes));
  return error == 0 ? SaveResult{} : Failure(SaveOutcome::Failed, error);
}

// A replaced file keeps its permissions, so a private file never becomes readable to all.
mode_t ModeFor(const struct stat* old) {
  if (old) return old->st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

SaveResult ReplaceThroughTemporary(const std::string& target, const struct stat* old,
                                   const std::string& bytes) {
  std::string temp = target + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failure(SaveOutcome::CannotOpen, errno);
  int error = fchmod(fd, ModeFor(old)) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && fsync(fd) != 0) error = errno;
  error = CloseChecked(fd, error);
  if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) return {};
  unlink(temp.c_str());
  return Failure(SaveOutcome::Failed, error);
}

}  // namespace

SaveResult SafeSave(const std::string& path, const std::string& bytes) {
  if (path == "-") return WriteToStandardOutput(bytes);
  if (path.empty()) return Failure(SaveOutcome::CannotOpen, ENOENT);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Failure(SaveOutcome::CannotOpen, errno);
    std::string target;
    if (const int error = FollowLinks(path, target)) return Failure(SaveOutcome::CannotOpen, error);
    return ReplaceThroughTemporary(target, nullptr, bytes);
  }
  if (S_ISDIR(st.st_mode)) return Failure(SaveOutcome::CannotOpen, EISDIR);
  // Opened by the name given: the kernel follows the links, /dev/stdout's too.
  if (!S_ISREG(st.st_mode)) return WriteDirectly(path, bytes);
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return Failure(SaveOutcome::CannotOpen, errno);
  const std::string target = real;
  std::free(real);
  return ReplaceThroughTemporary(target, &st, bytes);
}

}  // namespace ducton
