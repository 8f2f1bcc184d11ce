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

// The descriptor a name stands for, or -1. Opening /dev/stdout anew would reach the file fd 1
// was opened on and write from its start, or replace it, where the shell meant fd 1 itself.
int OpenDescriptorNamed(const std::string& path) {
  if (path == "-" || path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t length = std::strlen(folder);
    if (path.compare(0, length, folder) != 0) continue;
    const std::string number = path.substr(length);
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    return std::atoi(number.c_str());
  }
  return -1;
}

SaveResult WriteToDescriptor(int fd, const std::string& bytes) {
  if (fcntl(fd, F_GETFD) < 0) return Failure(SaveOutcome::CannotOpen, errno);
  const int error = WriteAll(fd, bytes);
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
  // Short, so that a name near the length limit can still be saved.
  std::string temp = FolderOf(target) + "/.ducton-XXXXXX";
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
  if (const int fd = OpenDescriptorNamed(path); fd >= 0) return WriteToDescriptor(fd, bytes);
  if (path.empty()) return Failure(SaveOutcome::CannotOpen, ENOENT);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Failure(SaveOutcome::CannotOpen, errno);
    std::string target;
    if (const int error = FollowLinks(path, target)) return Failure(SaveOutcome::CannotOpen, error);
    return ReplaceThroughTemporary(target, nullptr, bytes);
  }
  if (S_ISDIR(st.st_mode)) return Failure(SaveOutcome::CannotOpen, EISDIR);
  // Opened by the name given: the kernel follows the links.
  if (!S_ISREG(st.st_mode)) return WriteDirectly(path, bytes);
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return Failure(SaveOutcome::CannotOpen, errno);
  const std::string target = real;
  std::free(real);
  return ReplaceThroughTemporary(target, &st, bytes);
}

}  // namespace ducton
