// Every way Ducton writes a file, from the windows and from ducton-batch, against the faults a
// save can meet. A failed save must be reported with the system's reason and leave the old file
// byte-identical with no temporary beside it; a save through a link or onto a device must leave
// those as they were. The windows take regular files only; ducton-batch streams to FIFOs.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/sweep.h"
#include "files/windows/form_d.h"
#include "files/windows/form_export.h"
#include "files/windows/form_p.h"
#include "files/windows/form_x.h"
#include "graph/app_state.h"
#include "graph/windows/form_g.h"
#include "tests/files_windows/full_disk.h"
#include "window_base/error_report.h"
#include "window_base/user_question.h"

namespace ducton {
namespace {

enum class WritePath {
  JobWindow,
  DatabaseWindow,
  BitmapWindow,
  PdfWindow,
  ExportWindow,
  BatchValues,
  BatchSaveJob,
  BatchFrd,
  BatchFrdCone,
  BatchFrdPipe,
  BatchZma,
  BatchBmp,
  BatchPng,
  BatchStudy,  // --vary ... --figures: the rows streamed into the file
};

enum class Fault {
  ExistingFile,    // replaced; keeps its permissions
  MissingFolder,   // reported; no folder made
  ReadOnlyFolder,  // reported; old file whole
  WriteProtected,  // a file its user may not write (0444): refused as a direct write would be
  FileSizeLimit,   // the write is cut half-way: reported with the system's reason; old file whole
  Symlink,         // written through the link, which stays a link
  FullDevice,      // a device like /dev/full: ducton-batch reports the system's reason, a window
                   // refuses it unopened; it stays a device
  Fifo,            // a window refuses it at once; ducton-batch streams into it
  StandardOutput,  // "-" (ducton-batch only): the bytes on standard output, no file named "-"
  OtherFileFails,  // another file of the same command or export cannot be written: none is
                   // replaced, and the report names the one at fault
  Killed,          // a study killed while it writes (SIGKILL, SIGTERM, SIGHUP): no name is left
  RenameRefused,   // the last step fails: reported with the system's reason; old file whole
};

struct PathInfo {
  WritePath path;
  const char* name;
  const char* suffix;
  const char* option;  // ducton-batch's option, or nullptr for a window
  bool deterministic;  // false: the bytes carry the time (the PDF)
};

const PathInfo kPaths[] = {
    {WritePath::JobWindow, "job window", "dcn", nullptr, true},
    {WritePath::DatabaseWindow, "database window", "dta", nullptr, true},
    {WritePath::BitmapWindow, "bitmap window", "bmp", nullptr, true},
    {WritePath::PdfWindow, "pdf print", "pdf", nullptr, false},
    {WritePath::ExportWindow, "export window", "frd", nullptr, true},
    {WritePath::BatchValues, "--values", "csv", "--values", true},
    {WritePath::BatchSaveJob, "--save-job", "dcn", "--save-job", true},
    {WritePath::BatchFrd, "--frd", "frd", "--frd", true},
    {WritePath::BatchFrdCone, "--frd-cone", "frd", "--frd-cone", true},
    {WritePath::BatchFrdPipe, "--frd-pipe", "frd", "--frd-pipe", true},
    {WritePath::BatchZma, "--zma", "zma", "--zma", true},
    {WritePath::BatchBmp, "--bmp", "bmp", "--bmp", true},
    {WritePath::BatchPng, "--png", "png", "--png", true},
    {WritePath::BatchStudy, "study", "csv", "--figures", true},
};

// A study small enough for every row, and one large enough to be killed while it writes.
const std::vector<std::string> kSmallStudy = {"--vary", "length=1:3:40", "--threads", "2"};
const std::vector<std::string> kLargeStudy = {"--vary", "length=1:3:1500,exit=50:400:1000",
                                              "--threads", "2"};

// The export window writes NAME-response.frd and the rest from one base name NAME; the others
// write the name given, with the suffix.
QString Ending(const PathInfo& info) {
  return info.path == WritePath::ExportWindow ? QStringLiteral("-response.frd")
                                              : QStringLiteral(".") + info.suffix;
}

const struct {
  Fault fault;
  const char* name;
} kFaults[] = {
    {Fault::ExistingFile, "existing file"},      {Fault::MissingFolder, "missing folder"},
    {Fault::ReadOnlyFolder, "read-only folder"}, {Fault::WriteProtected, "write-protected file"},
    {Fault::FileSizeLimit, "file-size limit"},   {Fault::Symlink, "symlink"},
    {Fault::FullDevice, "full device"},          {Fault::Fifo, "fifo"},
    {Fault::StandardOutput, "standard output"},  {Fault::OtherFileFails, "another file fails"},
    {Fault::Killed, "killed while writing"},     {Fault::RenameRefused, "rename refused"},
};

// The faults that permission bits make, which do not stop root.
bool Unprivileged(Fault f) {
  return f == Fault::ReadOnlyFolder || f == Fault::WriteProtected || f == Fault::RenameRefused;
}

bool Applies(const PathInfo& p, Fault f) {
  switch (f) {
    case Fault::StandardOutput:
      return p.option != nullptr;  // a window gets whole names
    case Fault::OtherFileFails:    // the commands and exports of several files
      return p.path == WritePath::ExportWindow || (p.option && p.path != WritePath::BatchStudy);
    case Fault::Killed:  // the one output that takes long enough to be killed half-way
      return p.path == WritePath::BatchStudy;
    default:
      return true;
  }
}

const QByteArray kOld = "the old file, which a failed save must leave as it is\n";

// What a save showed: empty when it reported nothing (a success).
using Attempt = std::function<QString(const QString& target)>;

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

bool IsCharDevice(const char* path) {
  struct stat st {};
  return lstat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

bool IsLink(const QString& path) {
  struct stat st {};
  return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

constexpr int kHung = 124;

// Runs a save in a child, so that one that blocks (in the open of a FIFO) is ended after a
// while and reported as hung. Permission bits do not stop root, so as root an unprivileged
// save runs as "nobody"; the folders on its way are opened to it for reading only.
int RunInChild(const std::function<int()>& body, bool unprivileged) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return kHung;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bytes a process has written so far, from /proc.
long long BytesWritten(pid_t pid) {
  QFile io(QStringLiteral("/proc/%1/io").arg(pid));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("wchar: ")) return line.mid(7).toLongLong();
  return -1;
}

class TestSaveFaults : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  QStringList reports_;
  std::string exe_;      // the program as built
  std::string program_;  // what the rows run: the program, or its copy in the test folder
  QByteArray good_;

  QString Path(const QString& name) const { return dir_->filePath(name); }

  // An unprivileged child may not reach the build's folder (a private home, mode 700), so it
  // runs a copy of the program in the test folder; the program needs no file beside it.
  void UseCopyOfProgram() {
    const QString copy = Path(QStringLiteral("bin/ducton-batch"));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QFile::copy(QFile::decodeName(exe_.c_str()), copy));
    QVERIFY(chmod(QFile::encodeName(copy).constData(), 0755) == 0);
    program_ = QFile::encodeName(copy).toStdString();
  }

  // ducton-batch started in the test folder; its messages go to files in a folder of their
  // own, open to an unprivileged child.
  pid_t StartBatch(const std::vector<std::string>& args) {
    const std::string io = QFile::encodeName(Path("io")).toStdString();
    const pid_t pid = fork();
    if (pid == 0) {
      unlink((io + "/stdout").c_str());  // an earlier run's, perhaps by another user
      unlink((io + "/stderr").c_str());
      const int out = open((io + "/stdout").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      const int err = open((io + "/stderr").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
      if (chdir(QFile::encodeName(dir_->path()).constData()) != 0) _exit(126);
      std::vector<char*> argv{const_cast<char*>(program_.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program_.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }

  // What the run showed: empty for exit 0.
  QString FinishBatch(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
      return QStringLiteral("ducton-batch did not exit");
    const int code = WEXITSTATUS(status);
    if (code == 0) return {};
    if (code >= 126) return QStringLiteral("ducton-batch could not be run");
    return QStringLiteral("exit %1: ").arg(code) + QString::fromLocal8Bit(Read(Path("io/stderr")));
  }

  static std::vector<std::string> BatchArgs(const PathInfo& info, const QString& target,
                                            const QString& other) {
    std::vector<std::string> args;
    if (info.path == WritePath::BatchStudy) args = kSmallStudy;
    args.push_back(info.option);
    args.push_back(QFile::encodeName(target).toStdString());
    if (!other.isEmpty()) {
      args.push_back(info.path == WritePath::BatchPng ? "--bmp" : "--png");
      args.push_back(QFile::encodeName(other).toStdString());
    }
    return args;
  }

  // `other`: a second file of the same command or export, for the faults that need one.
  Attempt AttemptFor(const PathInfo& info, AppState& state, const QString& other) {
    switch (info.path) {
      case WritePath::JobWindow:
        return [this, &state](const QString& target) {
          FormX form(state, nullptr);
          form.SetFileChooser([target](QWidget*, const FileDialogRequest&) { return target; });
          form.ShowFromMain('S');
          reports_.clear();
          form.Button1Click();
          if (!reports_.isEmpty()) return reports_.join('\n');
          return form.Label(8)->text().isEmpty()
                     ? QString()
                     : form.Label(8)->text() + '\n' + form.Label(9)->toolTip();
        };
      case WritePath::DatabaseWindow:
        return [this, &state](const QString& target) {
          FormD form(state, nullptr);
          form.SetFileChooser([target](QWidget*, const FileDialogRequest&) { return target; });
          form.ShowFromMain('Z');
          reports_.clear();
          form.Button2Click();
          if (!reports_.isEmpty()) return reports_.join('\n');
          if (form.Label8()->isHidden()) return QString();
          return form.Label8()->text() + '\n' + form.Label9()->toolTip();
        };
      case WritePath::BitmapWindow:
        return [&state](const QString& target) {
          FormG form(state, nullptr);
          form.SetSaveChooser([target] { return target; });
          form.ShowFromMain(0);
          form.SaveClick();
          if (form.DiskErrorLabel()->isHidden()) return QString();
          return form.DiskErrorLabel()->text() + '\n' + form.DiskErrorReason()->toolTip();
        };
      case WritePath::PdfWindow:
        return [this, &state](const QString& target) {
          FormP form(state, nullptr);
          form.SetPrinterAvailable([] { return false; });
          form.SetPdfFileChooser([target] { return target; });
          form.show();
          reports_.clear();
          form.Button2()->click();
          return reports_.join('\n');
        };
      case WritePath::ExportWindow:
        return [this, &state, other](const QString& target) {
          FormExport form(state, nullptr);
          const QString base = target.chopped(Ending(Info(WritePath::ExportWindow)).size());
          form.SetFileChooser([base](QWidget*, const FileDialogRequest&) { return base; });
          for (int i = 0; i < kExportKinds; ++i)  // every curve when another file is to fail
            form.Curve(static_cast<ExportKind>(i))->setChecked(i == 0 || !other.isEmpty());
          SetQuestionHook([](const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::Yes;  // replacing an existing file is confirmed
          });
          reports_.clear();
          form.ExportClick();
          SetQuestionHook({});
          const QString status = form.Status()->text();
          if (status.startsWith(QStringLiteral("Saved:"))) return QString();
          return reports_.isEmpty() ? status : status + '\n' + reports_.join('\n');
        };
      default:
        break;
    }
    return [this, info, other](const QString& target) {
      return FinishBatch(StartBatch(BatchArgs(info, target, other)));
    };
  }

  static const PathInfo& Info(WritePath path) {
    for (const PathInfo& p : kPaths)
      if (p.path == path) return p;
    return kPaths[0];
  }

  // The files in a folder, hidden ones too: a temporary left behind shows here.
  static QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
  }

  // Runs a failing save in a child and checks that its report says every text in `named`.
  void ExpectReportedFailure(const Attempt& attempt, const QString& target, Fault fault,
                             const QStringList& named) {
    const auto check = [&] {
      const QString shown = attempt(target);
      if (shown.isEmpty()) return 1;  // passed for done
      for (const QString& text : named)
        if (!shown.contains(text)) return 2;
      return 0;
    };
    int code = 0;
    if (fault == Fault::FileSizeLimit) {
      const rlim_t half = static_cast<rlim_t>(good_.size() / 2);
      code = RunWithFileSizeLimit(half, check);
    } else {
      code = RunInChild(check, Unprivileged(fault));
    }
    QVERIFY2(code != kHung, "the save hung");
    QVERIFY2(code != 1, "the failure was reported as success");
    QVERIFY2(code != 2, qPrintable("the report does not name: " + named.join(", ")));
    QCOMPARE(code, 0);
  }

  static QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

  // A reader for the FIFO, in a child: what it reads goes to io/fifo.
  pid_t StartFifoReader(const QString& fifo) {
    const std::string from = QFile::encodeName(fifo).toStdString();
    const std::string to = QFile::encodeName(Path("io/fifo")).toStdString();
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(60);
      const int in = open(from.c_str(), O_RDONLY);
      const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      char buf[65536];
      ssize_t n = 0;
      while (in >= 0 && out >= 0 && (n = read(in, buf, sizeof buf)) > 0)
        if (write(out, buf, static_cast<size_t>(n)) != n) _exit(1);
      _exit(in >= 0 && out >= 0 && n == 0 ? 0 : 1);
    }
    return pid;
  }

  // A large study killed once it has written a few windows of rows, by each signal in turn.
  void KillStudiesWhileTheyWrite(const QString& target, const QStringList& expected) {
    for (int signal : {SIGKILL, SIGTERM, SIGHUP}) {
      std::vector<std::string> args = kLargeStudy;
      args.insert(args.end(), {"--figures", QFile::encodeName(target).toStdString()});
      const pid_t pid = StartBatch(args);
      QVERIFY(pid > 0);
      const bool writing = QTest::qWaitFor([pid] { return BytesWritten(pid) > (2 << 20); }, 120000);
      kill(pid, signal);
      int status = 0;
      QCOMPARE(waitpid(pid, &status, 0), pid);
      QVERIFY2(writing, "the study wrote nothing in two minutes");
      QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal, "the study was not killed");
      QCOMPARE(Read(target), kOld);
      QCOMPARE(Entries(dir_->path()), expected);
    }
  }

 private slots:
  void initTestCase() {
    const char* exe = std::getenv("DUCTON_BATCH");
    QVERIFY2(exe, "DUCTON_BATCH names the executable");
    exe_ = exe;
    SetErrorReportHook([this](const QString& text) { reports_ << text; });
  }
  void cleanupTestCase() { SetErrorReportHook({}); }

  void everyWritePathMeetsEveryFault_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("fault");
    for (const PathInfo& p : kPaths) {
      for (const auto& f : kFaults) {
        if (!Applies(p, f.fault)) continue;
        QTest::addRow("%s, %s", p.name, f.name)
            << static_cast<int>(p.path) << static_cast<int>(f.fault);
      }
    }
  }

  void everyWritePathMeetsEveryFault() {
    QFETCH(int, path);
    QFETCH(int, fault);
    const PathInfo& info = Info(static_cast<WritePath>(path));
    const Fault f = static_cast<Fault>(fault);
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("io")));
    // Open to an unprivileged child: the test folder for reading, "io" for its messages.
    QVERIFY(chmod(QFile::encodeName(dir_->path()).constData(), 0755) == 0);
    QVERIFY(chmod(QFile::encodeName(Path("io")).constData(), 0777) == 0);
    program_ = exe_;
    const bool unprivileged = Unprivileged(f);
    if (info.option && unprivileged) UseCopyOfProgram();
    const QStringList others =
        info.option && unprivileged ? QStringList{"bin", "good", "io"} : QStringList{"good", "io"};

    AppState state;
    QVERIFY(Recompute(state.design, state.settings, state.results).ok);
    // A small loaded picture: its whole file fits in any write buffer.
    if (info.path == WritePath::BitmapWindow) {
      QImage small(40, 30, QImage::Format_RGB32);
      small.fill(Qt::blue);
      state.canvas.FromImage(small);
    }
    const QString name = QStringLiteral("saved") + Ending(info);
    // The file of the same command that cannot be written: a folder in its place.
    QString other;
    if (f == Fault::OtherFileFails) {
      other = info.option ? Path(info.path == WritePath::BatchPng ? "blocked.bmp" : "blocked.png")
                          : Path("saved-impedance.zma");
      QVERIFY(QDir().mkdir(other));
    }
    const Attempt attempt = AttemptFor(info, state, other);

    // What a plain save writes, to compare with and to find half-way.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("good")));
    const QString goodPath = Path(QStringLiteral("good/") + name);
    QCOMPARE(AttemptFor(info, state, QString())(goodPath), QString());
    good_ = Read(goodPath);
    QVERIFY(good_.size() > 100);
    QVERIFY(good_ != kOld);
    const auto expectGood = [&](const QByteArray& now) {
      if (info.deterministic) {
        QCOMPARE(now, good_);
      } else {
        QCOMPARE(now.left(5), good_.left(5));
        QCOMPARE(now.size(), good_.size());
      }
    };

    switch (f) {
      case Fault::ExistingFile: {
        const QString target = Path(name);
        Write(target, kOld);
        QVERIFY(chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QCOMPARE(attempt(target), QString());
        expectGood(Read(target));
        struct stat st {};
        QVERIFY(stat(QFile::encodeName(target).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, 0640u);
        QCOMPARE(Entries(dir_->path()), others + QStringList{name});
        break;
      }
      case Fault::MissingFolder: {
        ExpectReportedFailure(attempt, Path("missing/" + name), f, {Reason(ENOENT)});
        QVERIFY(!QDir(Path("missing")).exists());
        break;
      }
      case Fault::ReadOnlyFolder: {
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("ro")));
        const QString target = Path("ro/" + name);
        Write(target, kOld);
        QVERIFY(chmod(QFile::encodeName(Path("ro")).constData(), 0555) == 0);
        ExpectReportedFailure(attempt, target, f, {Reason(EACCES)});
        QCOMPARE(Read(target), kOld);
        QCOMPARE(Entries(Path("ro")), QStringList{name});
        chmod(QFile::encodeName(Path("ro")).constData(), 0755);  // so that it can be removed
        break;
      }
      case Fault::WriteProtected: {
        // The folder is the user's to write in; only the file is protected.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("wp")));
        QVERIFY(chmod(QFile::encodeName(Path("wp")).constData(), 0777) == 0);
        const QString target = Path("wp/" + name);
        Write(target, kOld);
        QVERIFY(chmod(QFile::encodeName(target).constData(), 0444) == 0);
        ExpectReportedFailure(attempt, target, f, {Reason(EACCES)});
        QCOMPARE(Read(target), kOld);
        QCOMPARE(Entries(Path("wp")), QStringList{name});
        break;
      }
      case Fault::FileSizeLimit: {
        const QString target = Path(name);
        Write(target, kOld);
        ExpectReportedFailure(attempt, target, f, {Reason(EFBIG)});
        QCOMPARE(Read(target), kOld);
        QCOMPARE(Entries(dir_->path()), others + QStringList{name});
        break;
      }
      case Fault::Symlink: {
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("real")));
        Write(Path("real/" + name), kOld);
        const QString link = Path(QStringLiteral("link") + Ending(info));
        QVERIFY(symlink(qPrintable("real/" + name), QFile::encodeName(link).constData()) == 0);
        QCOMPARE(attempt(link), QString());
        QVERIFY(IsLink(link));
        expectGood(Read(Path("real/" + name)));
        QCOMPARE(Entries(Path("real")), QStringList{name});
        break;
      }
      case Fault::FullDevice: {
        // A node of its own, so that a fault replaces no device the machine uses.
        const QString device = Path(QStringLiteral("full"));
        if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
          QSKIP("making a device node needs root");
        // Windows get a name with the file's suffix, so they reach the device through a link.
        QString target = device;
        if (!info.option) {
          target = Path(QStringLiteral("device") + Ending(info));
          QVERIFY(symlink("full", QFile::encodeName(target).constData()) == 0);
        }
        const QString why =
            info.option ? Reason(ENOSPC) : FileNameOnly(target) + " is not a regular file";
        ExpectReportedFailure(attempt, target, f, {why});
        QVERIFY(IsCharDevice(QFile::encodeName(device).constData()));
        if (!info.option) QVERIFY(IsLink(target));
        break;
      }
      case Fault::Fifo: {
        const QString fifo = Path(name);
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        if (info.option) {
          const pid_t reader = StartFifoReader(fifo);
          QCOMPARE(attempt(fifo), QString());
          int status = 0;
          QCOMPARE(waitpid(reader, &status, 0), reader);
          QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
          QCOMPARE(Read(Path("io/fifo")), good_);
        } else {
          ExpectReportedFailure(attempt, fifo, f, {name + " is not a regular file"});
        }
        struct stat st {};
        QVERIFY(lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        break;
      }
      case Fault::StandardOutput: {
        QCOMPARE(attempt(QStringLiteral("-")), QString());
        QCOMPARE(Read(Path("io/stdout")), good_);
        QVERIFY(!QFile::exists(Path("-")));
        break;
      }
      case Fault::OtherFileFails: {
        const QString target = Path(name);
        Write(target, kOld);
        ExpectReportedFailure(attempt, target, f, {FileNameOnly(other), Reason(EISDIR)});
        QCOMPARE(Read(target), kOld);
        QStringList expected = others + QStringList{FileNameOnly(other), name};
        expected.sort();
        QCOMPARE(Entries(dir_->path()), expected);
        break;
      }
      case Fault::Killed: {
        const QString target = Path(name);
        Write(target, kOld);
        KillStudiesWhileTheyWrite(target, others + QStringList{name});
        break;
      }
      case Fault::RenameRefused: {
        // In a sticky folder open to all, "nobody" can make and remove its own temporary but
        // not replace root's file: everything up to the rename works, the rename does not.
        if (geteuid() != 0) QSKIP("a file that only the rename cannot replace needs root");
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("sticky")));
        QVERIFY(chmod(QFile::encodeName(Path("sticky")).constData(), 01777) == 0);
        const QString target = Path("sticky/" + name);
        Write(target, kOld);
        QVERIFY(chmod(QFile::encodeName(target).constData(), 0666) == 0);  // theirs to write
        ExpectReportedFailure(attempt, target, f, {Reason(EPERM)});
        QCOMPARE(Read(target), kOld);
        QCOMPARE(Entries(Path("sticky")), QStringList{name});
        break;
      }
    }
  }
};

}  // namespace
}  // namespace ducton

QTEST_MAIN(ducton::TestSaveFaults)
#include "test_save_faults.moc"
