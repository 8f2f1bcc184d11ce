#pragma once
// What the job and database window tests share: a fresh folder per test, a file chooser that
// answers a given path and remembers what it was asked, and the error reports captured.

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "files/windows/file_access.h"
#include "window_base/error_report.h"

namespace ducton {

class FileWindowFixture : public QObject {
 protected:
  std::unique_ptr<QTemporaryDir> dir_;
  QStringList reports_;
  QList<FileDialogRequest> requests_;

  QString Path(const QString& name) const { return dir_->filePath(name); }

  FileChooser Answer(const QString& path) {
    return [this, path](QWidget*, const FileDialogRequest& r) {
      requests_ << r;
      return path;
    };
  }

  FilesChooser Answers(const QStringList& paths) {
    return [this, paths](QWidget*, const FileDialogRequest& r) {
      requests_ << r;
      return paths;
    };
  }

  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void Write(const QString& path, const std::string& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  void StartTest() {
    dir_ = std::make_unique<QTemporaryDir>();
    reports_.clear();
    requests_.clear();
    SetErrorReportHook([this](const QString& text) { reports_ << text; });
  }
  static void EndTest() { SetErrorReportHook({}); }
};

}  // namespace ducton
