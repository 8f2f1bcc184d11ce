#include "files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "files/temporary_names.h"

namespace ducton {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on following links
constexpr int kNameAttempts = 100;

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
int WriteAll(int fd, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int CloseChecked(int fd) {
  return close(fd) == 0 || errno == EINTR ? 0 : errno;  // EINTR: the fd is gone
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

// A replaced file keeps its permissions, so a private file never becomes readable to all.
mode_t ModeFor(const struct stat* old) {
  if (old) return old->st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The kernel or the file system has no O_TMPFILE.
bool NoUnnamedTemporaries(int error) { return error == EOPNOTSUPP || error == EISDIR; }

// A hidden name unlikely to be taken; a name that is taken is tried again with another.
std::string HiddenName(const std::string& folder) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned long long> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long v = static_cast<unsigned long long>(now.tv_nsec) ^
                         (static_cast<unsigned long long>(getpid()) << 30) ^
                         (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
  std::string name = folder + "/.ducton-";
  for (int i = 0; i < 6; ++i, v /= sizeof kLetters - 1) name += kLetters[v % (sizeof kLetters - 1)];
  return name;
}

// Links an unnamed file under `name`, which must not exist. The /proc name needs no privilege;
// AT_EMPTY_PATH serves where /proc is not mounted.
int LinkDescriptor(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  return linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

}  // namespace

SaveStream::~SaveStream() { Abort(); }

SaveStream::SaveStream(SaveStream&& other) noexcept { *this = std::move(other); }

SaveStream& SaveStream::operator=(SaveStream&& other) noexcept {
  if (this == &other) return *this;
  Abort();
  fd_ = std::exchange(other.fd_, -1);
  ownsFd_ = std::exchange(other.ownsFd_, false);
  direct_ = std::exchange(other.direct_, false);
  synced_ = std::exchange(other.synced_, false);
  replaces_ = std::exchange(other.replaces_, false);
  namedOnly_ = other.namedOnly_;
  nameSlot_ = std::exchange(other.nameSlot_, -1);
  written_ = std::exchange(other.written_, 0);
  writebackFrom_ = std::exchange(other.writebackFrom_, 0);
  target_ = std::move(other.target_);
  tempName_ = std::move(other.tempName_);
  other.target_.clear();
  other.tempName_.clear();
  return *this;
}

SaveResult SaveStream::Open(const std::string& path, FileKinds kinds) {
  Abort();
  written_ = writebackFrom_ = 0;
  const bool any = kinds == FileKinds::Any;
  if (const int fd = any ? OpenDescriptorNamed(path) : -1; fd >= 0) {
    if (fcntl(fd, F_GETFD) < 0) return Failure(SaveOutcome::CannotOpen, errno);
    fd_ = fd;
    direct_ = true;
    return {};
  }
  if (path.empty()) return Failure(SaveOutcome::CannotOpen, ENOENT);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Failure(SaveOutcome::CannotOpen, errno);
    std::string target;
    if (const int error = FollowLinks(path, target)) return Failure(SaveOutcome::CannotOpen, error);
    return OpenTemporary(target, false, ModeFor(nullptr));
  }
  if (S_ISDIR(st.st_mode)) return Failure(SaveOutcome::CannotOpen, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    if (!any) return {SaveOutcome::CannotOpen, NotRegularFileReason(path)};
    // FIFOs and devices are written as they are: a rename over them would replace them. Opened
    // by the name given: the kernel follows the links.
    int fd = -1;
    do {
      fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failure(SaveOutcome::CannotOpen, errno);
    fd_ = fd;
    ownsFd_ = true;
    direct_ = true;
    return {};
  }
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return Failure(SaveOutcome::CannotOpen, errno);
  const std::string target = real;
  std::free(real);
  // The rename needs only the folder's permission; the file's own is honoured as a direct
  // write would honour it.
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return Failure(SaveOutcome::CannotOpen, errno);
  return OpenTemporary(target, true, ModeFor(&st));
}

SaveResult SaveStream::OpenTemporary(const std::string& target, bool replaces, unsigned mode) {
  const std::string folder = FolderOf(target);
  int fd = -1;
  if (!namedOnly_) {
    fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && !NoUnnamedTemporaries(errno)) return Failure(SaveOutcome::CannotOpen, errno);
  }
  if (fd < 0) {
    // Short, so that a name near the length limit can still be saved.
    std::string temp = folder + "/.ducton-XXXXXX";
    const SignalsHeld held;  // the name is made and kept in one step
    fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failure(SaveOutcome::CannotOpen, errno);
    nameSlot_ = KeepTemporaryName(temp);
    if (nameSlot_ < 0) {
      unlink(temp.c_str());
      close(fd);
      return Failure(SaveOutcome::CannotOpen, temp.size() >= PATH_MAX ? ENAMETOOLONG : EMFILE);
    }
    tempName_ = temp;
  }
  fd_ = fd;
  ownsFd_ = true;
  target_ = target;
  replaces_ = replaces;
  if (fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    const int error = errno;
    Abort();
    return Failure(SaveOutcome::CannotOpen, error);
  }
  return {};
}

SaveResult SaveStream::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return Failure(SaveOutcome::Failed, EBADF);
  if (const int error = WriteAll(fd_, data, size)) {
    Abort();
    return Failure(SaveOutcome::Failed, error);
  }
  synced_ = false;
  StartWriteback(size);
  return {};
}

// A long file is set going to the disk as it grows, so that the sync at its end waits for its
// last part only. Only a hint: the sync reports any fault of the writing.
void SaveStream::StartWriteback(std::size_t size) {
  constexpr long long kWritebackBytes = 4 << 20;
  written_ += static_cast<long long>(size);
  if (direct_ || written_ - writebackFrom_ < kWritebackBytes) return;
  (void)sync_file_range(fd_, writebackFrom_, written_ - writebackFrom_, SYNC_FILE_RANGE_WRITE);
  writebackFrom_ = written_;
}

SaveResult SaveStream::Sync() {
  if (fd_ < 0) return Failure(SaveOutcome::Failed, EBADF);
  if (direct_ || synced_) return {};
  if (fsync(fd_) != 0) {
    const int error = errno;
    Abort();
    return Failure(SaveOutcome::Failed, error);
  }
  synced_ = true;
  return {};
}

SaveResult SaveStream::Commit() {
  if (const SaveResult synced = Sync(); !synced.ok()) return synced;
  int error = 0;
  if (direct_) {
    if (ownsFd_) error = CloseChecked(fd_);
    fd_ = -1;
  } else if (!tempName_.empty()) {
    error = CloseChecked(fd_);
    fd_ = -1;
    const SignalsHeld held;
    if (error == 0 && std::rename(tempName_.c_str(), target_.c_str()) != 0) error = errno;
    if (error == 0) {
      ForgetTemporaryName(nameSlot_);
      nameSlot_ = -1;
      tempName_.clear();
    }
  } else {
    error = LinkUnnamed();
    const int closed = CloseChecked(fd_);
    fd_ = -1;
    if (error == 0) error = closed;
  }
  Abort();
  return error == 0 ? SaveResult{} : Failure(SaveOutcome::Failed, error);
}

// A new name is linked at once; an existing file is replaced by a rename, which needs a name
// to rename from, linked and renamed with the signals held.
int SaveStream::LinkUnnamed() {
  if (!replaces_) {
    const int error = LinkDescriptor(fd_, target_);
    if (error != EEXIST) return error;
  }
  const SignalsHeld held;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string temp = HiddenName(FolderOf(target_));
    const int error = LinkDescriptor(fd_, temp);
    if (error == EEXIST) continue;
    if (error != 0) return error;
    if (std::rename(temp.c_str(), target_.c_str()) == 0) return 0;
    const int renameError = errno;
    unlink(temp.c_str());
    return renameError;
  }
  return EEXIST;
}

void SaveStream::Abort() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  if (!tempName_.empty()) unlink(tempName_.c_str());
  ForgetTemporaryName(nameSlot_);
  fd_ = -1;
  ownsFd_ = direct_ = synced_ = replaces_ = false;
  nameSlot_ = -1;
  target_.clear();
  tempName_.clear();
}

std::string SavedFileIdentity(const std::string& path) {
  if (OpenDescriptorNamed(path) >= 0) return {};
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return {};
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  }
  // A file yet to be made: its folder's real name and its own.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  char* real = realpath(folder.c_str(), nullptr);
  const std::string where = real ? real : folder;
  std::free(real);
  return "new " + where + "/" + name;
}

SaveResult SafeSave(const std::string& path, const std::string& bytes, FileKinds kinds) {
  SaveStream stream;
  SaveResult result = stream.Open(path, kinds);
  if (result.ok()) result = stream.Write(bytes);
  if (result.ok()) result = stream.Commit();
  return result;
}

}  // namespace ducton
