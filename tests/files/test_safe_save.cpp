// The safe-save routine's own rules: permissions, links, devices, FIFOs, standard output and
// interrupted writes. (Each write path against the faults: files_windows/test_save_faults.cpp.)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/file_read.h"
#include "files/safe_save.h"

namespace ducton {
namespace {

class SafeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ducton_safe_save_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string File(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Read(const std::string& path) {
    std::string bytes = "<missing>";
    LoadFileBytes(path, std::size_t{1} << 30, bytes);
    return bytes;
  }
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
  }

  std::string dir_;
};

TEST_F(SafeSaveTest, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirPermissions) {
  const struct {
    const char* name;
    mode_t umask, mode;
  } cases[] = {{"new", 027, 0640}, {"u002", 002, 0664}, {"u000", 0, 0666}, {"u077", 077, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = File(c.name);
    const mode_t mask = umask(c.umask);
    EXPECT_TRUE(SafeSave(name, "first").ok());
    umask(mask);
    EXPECT_EQ(Mode(name) & 07777, c.mode);
  }
  ASSERT_EQ(chmod(File("new").c_str(), 0604), 0);
  EXPECT_TRUE(SafeSave(File("new"), "second").ok());
  EXPECT_EQ(Mode(File("new")) & 07777, 0604u);
  EXPECT_EQ(Read(File("new")), "second");
}

TEST_F(SafeSaveTest, LinksAreWrittenThroughToTheirFinalTarget) {
  ASSERT_EQ(mkdir(File("sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("sub/final", File("first").c_str()), 0);  // relative to its own folder
  ASSERT_EQ(symlink(File("first").c_str(), File("sub/second").c_str()), 0);
  // A dangling chain creates the file it names.
  ASSERT_TRUE(SafeSave(File("sub/second"), "made").ok());
  EXPECT_EQ(Read(File("sub/final")), "made");
  ASSERT_TRUE(SafeSave(File("sub/second"), "replaced").ok());
  EXPECT_EQ(Read(File("sub/final")), "replaced");
  EXPECT_TRUE(S_ISLNK(Mode(File("first"))));
  EXPECT_TRUE(S_ISLNK(Mode(File("sub/second"))));
  EXPECT_TRUE(S_ISREG(Mode(File("sub/final"))));
}

TEST_F(SafeSaveTest, ALinkLoopOrAFolderIsRefusedWithTheReason) {
  ASSERT_EQ(symlink("loop", File("loop").c_str()), 0);
  SaveResult r = SafeSave(File("loop"), "x");
  EXPECT_EQ(r.outcome, SaveOutcome::CannotOpen);
  EXPECT_EQ(r.error, std::strerror(ELOOP));
  EXPECT_TRUE(S_ISLNK(Mode(File("loop"))));

  ASSERT_EQ(mkdir(File("folder").c_str(), 0755), 0);
  r = SafeSave(File("folder"), "x");
  EXPECT_EQ(r.outcome, SaveOutcome::CannotOpen);
  EXPECT_EQ(r.error, std::strerror(EISDIR));
  EXPECT_TRUE(S_ISDIR(Mode(File("folder"))));

  r = SafeSave(File("no/such/folder/x"), "x");
  EXPECT_EQ(r.outcome, SaveOutcome::CannotOpen);
  EXPECT_EQ(r.error, std::strerror(ENOENT));
  EXPECT_EQ(SafeSave("", "x").outcome, SaveOutcome::CannotOpen);
}

// Nodes of their own, as /dev/null and /dev/full are: a fault replaces no device in use.
TEST_F(SafeSaveTest, DevicesAreWrittenAsTheyAre) {
  const std::string null = File("null"), full = File("full");
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "making a device node needs root";
  EXPECT_TRUE(SafeSave(null, "nothing").ok());
  EXPECT_TRUE(S_ISCHR(Mode(null)));
  const SaveResult r = SafeSave(full, "nothing");
  EXPECT_EQ(r.outcome, SaveOutcome::Failed);
  EXPECT_EQ(r.error, std::strerror(ENOSPC));
  EXPECT_TRUE(S_ISCHR(Mode(full)));
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "' | wc -l) -eq 2").c_str()), 0)
      << "nothing was made beside them";
}

// "-" and /dev/stdout, whose link leads through /proc to a pipe, reach the same pipe.
TEST_F(SafeSaveTest, DashAndDevStdoutAreStandardOutput) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    if (dup2(pipeEnds[1], STDOUT_FILENO) < 0) _exit(2);
    const bool ok =
        SafeSave("-", std::string("dash\0", 5)).ok() && SafeSave("/dev/stdout", "dev").ok();
    _exit(ok ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string got;
  char buf[256];
  ssize_t n = 0;
  while ((n = read(pipeEnds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(got, std::string("dash\0dev", 8));
}

// A descriptor's name writes to the descriptor itself: fd 1 opened for append onto a regular
// file keeps what the file held, and a second save still reaches the same file.
TEST_F(SafeSaveTest, DescriptorNamesWriteToTheOpenDescriptor) {
  const std::string app = File("app.txt");
  ASSERT_TRUE(SafeSave(app, "PREVIOUS\n").ok());
  struct stat before {};
  ASSERT_EQ(stat(app.c_str(), &before), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(app.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(2);
    const bool ok =
        SafeSave("/dev/stdout", "job\n").ok() && SafeSave("/dev/stdout", "values\n").ok() &&
        SafeSave("/dev/fd/1", "fd\n").ok() && SafeSave("/proc/self/fd/1", "proc\n").ok() &&
        SafeSave("/dev/stderr", "err\n").ok() && SafeSave("/dev/fd/2", "fd2\n").ok();
    const SaveResult closed = SafeSave("/dev/fd/77", "x");
    _exit(ok && closed.outcome == SaveOutcome::CannotOpen ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read(app), "PREVIOUS\njob\nvalues\nfd\nproc\nerr\nfd2\n");
  struct stat after {};
  ASSERT_EQ(stat(app.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "' | wc -l) -eq 1").c_str()), 0);
}

// The temporary's name does not grow with the target's, so the longest name a folder allows
// can be saved, and replaced, with nothing left beside it.
TEST_F(SafeSaveTest, TheLongestNameCanBeSaved) {
  const std::string name = File(std::string(250, 'n') + ".dcn");
  ASSERT_TRUE(SafeSave(name, "first").ok());
  const SaveResult replaced = SafeSave(name, "second");
  EXPECT_TRUE(replaced.ok()) << replaced.error;
  EXPECT_EQ(Read(name), "second");
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "' | wc -l) -eq 1").c_str()), 0);
}

void IgnoreAlarm(int) {}

// A FIFO stays a FIFO and gets every byte, though a slow reader and a signal every 100 µs cut
// the writes short or interrupt them.
TEST_F(SafeSaveTest, AFifoGetsEveryByteThroughShortAndInterruptedWrites) {
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string bytes(2 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  const pid_t writer = fork();
  if (writer == 0) {
    struct sigaction action {};
    action.sa_handler = IgnoreAlarm;  // no SA_RESTART: a blocked write returns early
    sigaction(SIGALRM, &action, nullptr);
    const itimerval every{{0, 100}, {0, 100}};
    setitimer(ITIMER_REAL, &every, nullptr);
    const SaveResult r = SafeSave(fifo, bytes);
    _exit(r.ok() ? 0 : 1);
  }
  const int fd = open(fifo.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string got;
  char buf[16384];
  ssize_t n = 0;
  while ((n = read(fd, buf, sizeof buf)) > 0) {
    got.append(buf, static_cast<std::size_t>(n));
    usleep(100);
  }
  close(fd);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(got == bytes) << got.size() << " of " << bytes.size() << " bytes";
  EXPECT_TRUE(S_ISFIFO(Mode(fifo)));
}

}  // namespace
}  // namespace ducton
