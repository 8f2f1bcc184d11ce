// The safe-save routine's own rules: permissions, links, devices, FIFOs, standard output,
// interrupted writes, streams, files saved together and signals. (Each write path against the
// faults: files_windows/test_save_faults.cpp.)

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
#include <vector>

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
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }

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
  // The names in the folder, hidden ones too, one a line.
  std::string Names() const {
    const std::string list = File("list");
    if (std::system(("ls -A '" + dir_ + "' | grep -vx list > '" + list + "'").c_str()) != 0)
      return "<ls failed>";
    std::string names = Read(list);
    unlink(list.c_str());
    return names;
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

// Up to nine digits name a descriptor (none is open this high); a longer number is a file name.
TEST_F(SafeSaveTest, NineDigitsNameADescriptorAndMoreAFile) {
  const SaveResult nine = SafeSave("/dev/fd/999999999", "x");
  EXPECT_EQ(nine.outcome, SaveOutcome::CannotOpen);
  EXPECT_EQ(nine.error, std::strerror(EBADF));
  const SaveResult ten = SafeSave("/dev/fd/1234567890", "x");
  EXPECT_FALSE(ten.ok());
  EXPECT_NE(ten.error, std::strerror(EBADF));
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

// The windows' saves: nothing but a regular file, or a new one, is opened, so a FIFO without a
// reader cannot block them, and a device reached through a link is refused.
TEST_F(SafeSaveTest, RegularOnlyRefusesWhatIsNotARegularFileUnopened) {
  ASSERT_EQ(mkfifo(File("pipe.dcn").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", File("null.bmp").c_str()), 0);
  alarm(20);  // a FIFO opened for writing would wait for a reader
  for (const char* name : {"pipe.dcn", "null.bmp"}) {
    const SaveResult r = SafeSave(File(name), "x", FileKinds::RegularOnly);
    EXPECT_EQ(r.outcome, SaveOutcome::CannotOpen) << name;
    EXPECT_EQ(r.error, std::string(name) + " is not a regular file");
  }
  alarm(0);
  EXPECT_TRUE(S_ISFIFO(Mode(File("pipe.dcn"))));
  EXPECT_TRUE(SafeSave(File("plain.dcn"), "plain", FileKinds::RegularOnly).ok());
  EXPECT_EQ(Read(File("plain.dcn")), "plain");
}

// Root may write what its mode forbids, as a direct write would; an ordinary user may not, and
// is told so before anything is written.
TEST_F(SafeSaveTest, AWriteProtectedFileIsRefusedAsADirectWriteWouldRefuseIt) {
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  ASSERT_TRUE(SafeSave(File("ro.csv"), "old").ok());
  ASSERT_EQ(chmod(File("ro.csv").c_str(), 0444), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const SaveResult r = SafeSave(File("ro.csv"), "new");
    _exit(r.outcome == SaveOutcome::CannotOpen && r.error == std::strerror(EACCES) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read(File("ro.csv")), "old");
  if (geteuid() == 0) {
    EXPECT_TRUE(SafeSave(File("ro.csv"), "root's").ok());
    EXPECT_EQ(Read(File("ro.csv")), "root's");
    EXPECT_EQ(Mode(File("ro.csv")) & 07777, 0444u);
  }
}

// Pieces written to a stream show under no name until the commit: a new file does not exist
// and an old one keeps its bytes; an abort leaves the folder as it was. Both temporaries, the
// unnamed one and the named one of file systems without it, behave alike.
TEST_F(SafeSaveTest, AStreamShowsNothingUntilItIsCommitted) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary" : "unnamed temporary");
    ASSERT_TRUE(SafeSave(File("old.csv"), "old").ok());
    SaveStream fresh, replacing, dropped;
    for (SaveStream* s : {&fresh, &replacing, &dropped}) {
      if (named) s->UseNamedTemporary();
    }
    ASSERT_TRUE(fresh.Open(File("new.csv"), FileKinds::Any).ok());
    ASSERT_TRUE(replacing.Open(File("old.csv"), FileKinds::Any).ok());
    ASSERT_TRUE(dropped.Open(File("old.csv"), FileKinds::Any).ok());
    for (const char* piece : {"row 1\n", "row 2\n"}) {
      ASSERT_TRUE(fresh.Write(piece).ok());
      ASSERT_TRUE(replacing.Write(piece).ok());
      ASSERT_TRUE(dropped.Write(piece).ok());
    }
    EXPECT_EQ(Read(File("old.csv")), "old");
    if (!named) {
      EXPECT_EQ(Names(), "old.csv\n");
    }
    dropped.Abort();
    ASSERT_TRUE(fresh.Commit().ok());
    ASSERT_TRUE(replacing.Commit().ok());
    EXPECT_EQ(Read(File("new.csv")), "row 1\nrow 2\n");
    EXPECT_EQ(Read(File("old.csv")), "row 1\nrow 2\n");
    EXPECT_EQ(Names(), "new.csv\nold.csv\n");
    unlink(File("new.csv").c_str());
  }
}

// One file that cannot be written keeps every other as it was, the descriptors included, and
// each file at fault is named by its place.
TEST_F(SafeSaveTest, FilesSavedTogetherReplaceNoneUnlessAllCanBe) {
  ASSERT_TRUE(SafeSave(File("a.frd"), "old a").ok());
  ASSERT_EQ(mkdir(File("b.frd").c_str(), 0755), 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  const std::string pipeName = "/dev/fd/" + std::to_string(ends[1]);
  std::vector<SaveFile> files = {{File("a.frd"), "new a"},
                                 {pipeName, "piped"},
                                 {File("b.frd"), "new b"},
                                 {File("c.zma"), "new c"},
                                 {File("no/d.zma"), "new d"}};
  const std::vector<SaveFailure> failures = SaveAll(files, FileKinds::Any);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].index, 2u);
  EXPECT_EQ(failures[0].result.error, std::strerror(EISDIR));
  EXPECT_EQ(failures[1].index, 4u);
  EXPECT_EQ(failures[1].result.error, std::strerror(ENOENT));
  EXPECT_EQ(Read(File("a.frd")), "old a");
  char buf[16];
  EXPECT_EQ(read(ends[0], buf, sizeof buf), -1) << "the pipe got bytes";
  EXPECT_EQ(Names(), "a.frd\nb.frd\n");

  files.erase(files.begin() + 2, files.end());
  files.push_back({File("c.zma"), "new c"});
  EXPECT_TRUE(SaveAll(files, FileKinds::Any).empty());
  EXPECT_EQ(Read(File("a.frd")), "new a");
  EXPECT_EQ(Read(File("c.zma")), "new c");
  EXPECT_EQ(read(ends[0], buf, sizeof buf), 5);
  EXPECT_EQ(std::string(buf, 5), "piped");
  close(ends[0]);
  close(ends[1]);
}

void EarlierHandler(int) { _exit(7); }

// A process ended while it writes leaves no name: the unnamed temporary needs nothing, even
// against SIGKILL; a named one is removed by SIGINT, SIGTERM and SIGHUP, which then end the
// process as they would have, or run the handler it had.
TEST_F(SafeSaveTest, ASaveEndedByASignalLeavesNoName) {
  struct Case {
    int signal;
    bool named, ownHandler;
    int exitCode;  // -1: ended by the signal
  };
  for (const Case& c : {Case{SIGKILL, false, false, -1}, Case{SIGINT, true, false, -1},
                        Case{SIGTERM, true, false, -1}, Case{SIGHUP, true, false, -1},
                        Case{SIGTERM, true, true, 7}}) {
    SCOPED_TRACE(testing::Message() << "signal " << c.signal << (c.named ? ", named" : ""));
    ASSERT_TRUE(SafeSave(File("old.csv"), "old").ok());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      if (c.ownHandler) std::signal(c.signal, EarlierHandler);
      SaveStream s;
      if (c.named) s.UseNamedTemporary();
      if (!s.Open(File("old.csv"), FileKinds::Any).ok() || !s.Write("half").ok()) _exit(2);
      if (write(ready[1], "r", 1) != 1) _exit(2);
      pause();
      _exit(3);
    }
    close(ready[1]);
    char r = 0;
    ASSERT_EQ(read(ready[0], &r, 1), 1);
    close(ready[0]);
    if (c.named) {
      EXPECT_EQ(Names().substr(0, 8), ".ducton-");
    }
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.exitCode < 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode);
    }
    EXPECT_EQ(Names(), "old.csv\n");
    EXPECT_EQ(Read(File("old.csv")), "old");
  }
}

}  // namespace
}  // namespace ducton
