// Every way Ducton writes a file, from the windows and from ducton-batch, against the faults a
// save can meet. A failed save must be reported and leave the old file byte-identical with no
// temporary beside it; a save through a link or onto a device must leave those as they were.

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
};

enum class Fault {
  ExistingFile,    // replaced; keeps its permissions
  MissingFolder,   // reported; no folder made
  ReadOnlyFolder,  // reported; old file whole
  FileSizeLimit,   // the write is cut half-way: reported with the system's reason; old file whole
  Symlink,         // written through the link, which stays a link
  FullDevice,      // a device like /dev/full: reported with the system's reason; stays a device
  StandardOutput,  // "-" (ducton-batch only): the bytes on standard output, no file named "-"
  RenameRefused,   // the last step fails: reported with the system's reason; old file whole
};

struct PathInfo {
  WritePath path;
  const char* name;
  const char* suffix;
  const char* option;      // ducton-batch's option, or nullptr for a window
  bool alwaysNamesReason;  // false: a failure to create the file shows the window's own label
  bool deterministic;      // false: the bytes carry the time (the PDF)
};

const PathInfo kPaths[] = {
    {WritePath::JobWindow, "job window", "dcn", nullptr, false, true},
    {WritePath::DatabaseWindow, "database window", "dta", nullptr, false, true},
    {WritePath::BitmapWindow, "bitmap window", "bmp", nullptr, false, true},
    {WritePath::PdfWindow, "pdf print", "pdf", nullptr, true, false},
    {WritePath::ExportWindow, "export window", "frd", nullptr, true, true},
    {WritePath::BatchValues, "--values", "csv", "--values", true, true},
    {WritePath::BatchSaveJob, "--save-job", "dcn", "--save-job", true, true},
    {WritePath::BatchFrd, "--frd", "frd", "--frd", true, true},
    {WritePath::BatchFrdCone, "--frd-cone", "frd", "--frd-cone", true, true},
    {WritePath::BatchFrdPipe, "--frd-pipe", "frd", "--frd-pipe", true, true},
    {WritePath::BatchZma, "--zma", "zma", "--zma", true, true},
    {WritePath::BatchBmp, "--bmp", "bmp", "--bmp", true, true},
    {WritePath::BatchPng, "--png", "png", "--png", true, true},
};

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
    {Fault::ExistingFile, "existing file"},
    {Fault::MissingFolder, "missing folder"},
    {Fault::ReadOnlyFolder, "read-only folder"},
    {Fault::FileSizeLimit, "file-size limit"},
    {Fault::Symlink, "symlink"},
    {Fault::FullDevice, "full device"},
    {Fault::StandardOutput, "standard output"},
    {Fault::RenameRefused, "rename refused"},
};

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

// Permission bits do not stop root, so as root the save runs in a child that has become
// "nobody"; the folders on its way are opened to it for reading only.
int RunUnprivileged(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class TestSaveFaults : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  QStringList reports_;
  std::string exe_;

  QString Path(const QString& name) const { return dir_->filePath(name); }

  // ducton-batch run with one output option, in the test folder; its messages go to files in
  // a folder of their own, open to an unprivileged child.
  QString RunBatch(const char* option, const QString& target) {
    const std::string io = QFile::encodeName(Path("io")).toStdString();
    const pid_t pid = fork();
    if (pid == 0) {
      unlink((io + "/stdout").c_str());  // an earlier run's, perhaps by another user
      unlink((io + "/stderr").c_str());
      const int out = open((io + "/stdout").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      const int err = open((io + "/stderr").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
      if (chdir(QFile::encodeName(dir_->path()).constData()) != 0) _exit(126);
      const QByteArray file = QFile::encodeName(target);
      std::vector<char*> argv{const_cast<char*>(exe_.c_str()), const_cast<char*>(option),
                              const_cast<char*>(file.constData()), nullptr};
      execv(exe_.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
      return QStringLiteral("ducton-batch did not exit");
    const int code = WEXITSTATUS(status);
    if (code == 0) return {};
    if (code >= 126) return QStringLiteral("ducton-batch could not be run");
    return QStringLiteral("exit %1: ").arg(code) +
           QString::fromLocal8Bit(Read(QString::fromStdString(io + "/stderr")));
  }

  Attempt AttemptFor(WritePath path, AppState& state) {
    switch (path) {
      case WritePath::JobWindow:
        return [this, &state](const QString& target) {
          FormX form(state, nullptr);
          form.SetFileChooser([target](QWidget*, const FileDialogRequest&) { return target; });
          form.ShowFromMain('S');
          reports_.clear();
          form.Button1Click();
          return reports_.isEmpty() ? form.Label(8)->text() : reports_.join('\n');
        };
      case WritePath::DatabaseWindow:
        return [this, &state](const QString& target) {
          FormD form(state, nullptr);
          form.SetFileChooser([target](QWidget*, const FileDialogRequest&) { return target; });
          form.ShowFromMain('Z');
          reports_.clear();
          form.Button2Click();
          if (!reports_.isEmpty()) return reports_.join('\n');
          return form.Label8()->isHidden() ? QString() : form.Label8()->text();
        };
      case WritePath::BitmapWindow:
        return [&state](const QString& target) {
          FormG form(state, nullptr);
          form.SetSaveChooser([target] { return target; });
          form.ShowFromMain(0);
          form.SaveClick();
          return form.DiskErrorLabel()->isHidden() ? QString() : form.DiskErrorLabel()->text();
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
        return [&state](const QString& target) {
          FormExport form(state, nullptr);
          const QString base = target.chopped(Ending(Info(WritePath::ExportWindow)).size());
          form.SetFileChooser([base](QWidget*, const FileDialogRequest&) { return base; });
          for (int i = 0; i < kExportKinds; ++i)
            form.Curve(static_cast<ExportKind>(i))->setChecked(i == 0);
          SetQuestionHook([](const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::Yes;  // replacing an existing file is confirmed
          });
          form.ExportClick();
          SetQuestionHook({});
          const QString status = form.Status()->text();
          return status.startsWith(QStringLiteral("Saved:")) ? QString() : status;
        };
      default:
        break;
    }
    const char* option = nullptr;
    for (const PathInfo& p : kPaths)
      if (p.path == path) option = p.option;
    return [this, option](const QString& target) { return RunBatch(option, target); };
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

  // Runs a failing save, in a child where the fault needs one, and checks its report.
  void ExpectReportedFailure(const Attempt& attempt, const QString& target, const PathInfo& info,
                             Fault fault, int reason) {
    const bool shownWithReason =
        info.alwaysNamesReason || (info.path != WritePath::BitmapWindow &&
                                   (fault == Fault::FileSizeLimit || fault == Fault::FullDevice ||
                                    fault == Fault::RenameRefused));
    const QString why = QString::fromLocal8Bit(std::strerror(reason));
    const auto check = [&] {
      const QString shown = attempt(target);
      if (shown.isEmpty()) return 1;  // passed for done
      return shownWithReason && !shown.contains(why) ? 2 : 0;
    };
    int code = 0;
    if (fault == Fault::FileSizeLimit) {
      const rlim_t half = static_cast<rlim_t>(good_.size() / 2);
      code = RunWithFileSizeLimit(half, check);
    } else if (fault == Fault::ReadOnlyFolder || fault == Fault::RenameRefused) {
      code = RunUnprivileged(check);
    } else {
      code = check();
    }
    QVERIFY2(code != 1, "the failure was reported as success");
    QVERIFY2(code != 2, qPrintable("the report does not name the reason: " + why));
    QCOMPARE(code, 0);
  }

  QByteArray good_;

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
        if (f.fault == Fault::StandardOutput && !p.option) continue;  // a window gets whole names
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

    AppState state;
    QVERIFY(Recompute(state.design, state.settings, state.results).ok);
    // A small loaded picture: its whole file fits in any write buffer.
    if (info.path == WritePath::BitmapWindow) {
      QImage small(40, 30, QImage::Format_RGB32);
      small.fill(Qt::blue);
      state.canvas.FromImage(small);
    }
    const Attempt attempt = AttemptFor(info.path, state);
    const QString name = QStringLiteral("saved") + Ending(info);

    // What a plain save writes, to compare with and to find half-way.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("good")));
    const QString goodPath = Path(QStringLiteral("good/") + name);
    QCOMPARE(attempt(goodPath), QString());
    good_ = Read(goodPath);
    QVERIFY(good_.size() > 100);
    QVERIFY(good_ != kOld);
    const auto expectGood = [&](const QString& file) {
      const QByteArray now = Read(file);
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
        expectGood(target);
        struct stat st {};
        QVERIFY(stat(QFile::encodeName(target).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, 0640u);
        QCOMPARE(Entries(dir_->path()), (QStringList{"good", "io", name}));
        break;
      }
      case Fault::MissingFolder: {
        ExpectReportedFailure(attempt, Path("missing/" + name), info, f, ENOENT);
        QVERIFY(!QDir(Path("missing")).exists());
        break;
      }
      case Fault::ReadOnlyFolder: {
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("ro")));
        const QString target = Path("ro/" + name);
        Write(target, kOld);
        QVERIFY(chmod(QFile::encodeName(Path("ro")).constData(), 0555) == 0);
        ExpectReportedFailure(attempt, target, info, f, EACCES);
        QCOMPARE(Read(target), kOld);
        QCOMPARE(Entries(Path("ro")), QStringList{name});
        chmod(QFile::encodeName(Path("ro")).constData(), 0755);  // so that it can be removed
        break;
      }
      case Fault::FileSizeLimit: {
        const QString target = Path(name);
        Write(target, kOld);
        ExpectReportedFailure(attempt, target, info, f, EFBIG);
        QCOMPARE(Read(target), kOld);
        QCOMPARE(Entries(dir_->path()), (QStringList{"good", "io", name}));
        break;
      }
      case Fault::Symlink: {
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("real")));
        Write(Path("real/" + name), kOld);
        const QString link = Path(QStringLiteral("link") + Ending(info));
        QVERIFY(symlink(qPrintable("real/" + name), QFile::encodeName(link).constData()) == 0);
        QCOMPARE(attempt(link), QString());
        QVERIFY(IsLink(link));
        expectGood(Path("real/" + name));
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
        ExpectReportedFailure(attempt, target, info, f, ENOSPC);
        QVERIFY(IsCharDevice(QFile::encodeName(device).constData()));
        if (!info.option) QVERIFY(IsLink(target));
        break;
      }
      case Fault::StandardOutput: {
        QCOMPARE(attempt(QStringLiteral("-")), QString());
        QCOMPARE(Read(Path("io/stdout")), good_);
        QVERIFY(!QFile::exists(Path("-")));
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
        ExpectReportedFailure(attempt, target, info, f, EPERM);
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
