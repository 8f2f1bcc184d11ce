#include "files/windows/file_access.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include "window_base/ducton_dialog.h"
#include "window_base/error_report.h"

namespace ducton {

namespace {

// A write that gets part of the way (a disk filling up) reports no error; writing on until a
// write fails outright brings the file system's own reason to light.
bool WriteAll(QSaveFile& file, const std::string& bytes) {
  const qint64 size = static_cast<qint64>(bytes.size());
  qint64 done = 0;
  while (done < size) {
    const qint64 n = file.write(bytes.data() + done, size - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent, QString(), QString(), request.filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // its filters ignore the case of names
  dialog.setOption(
      QFileDialog::DontConfirmOverwrite);  // an existing file is replaced without asking
  dialog.setDefaultSuffix(request.suffix);
  if (!request.start.isEmpty()) {
    const QFileInfo start(request.start);
    if (start.isDir()) {
      dialog.setDirectory(start.absoluteFilePath());
    } else {
      dialog.setDirectory(start.absolutePath());
      dialog.selectFile(start.fileName());
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString ChooseFile(DuctonDialog* dialog, const FileChooser& chooser,
                   const FileDialogRequest& request) {
  dialog->SetAutoHideSuspended(true);
  const QString path = chooser ? chooser(dialog, request) : RunFileDialog(dialog, request);
  dialog->SetAutoHideSuspended(false);
  return path;
}

FileResult LoadWholeFile(const QString& path, std::string& bytes) {
  QFile file(path);
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
    return {FileOutcome::CannotOpen, file.errorString()};
  }
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return {FileOutcome::Failed, file.errorString()};
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return {};
}

FileResult SaveWholeFile(const QString& path, const std::string& bytes) {
  QSaveFile file(path);
  // Unbuffered: a write that fails when the buffer is flushed at commit (a disk filling up
  // under a small file) would otherwise still replace the old file with a cut one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return {FileOutcome::CannotOpen, file.errorString()};
  }
  if (!WriteAll(file, bytes) || !file.flush() || !file.commit()) {
    const QString error = file.error() == QFileDevice::NoError
                              ? QStringLiteral("the file could not be written whole")
                              : file.errorString();
    file.cancelWriting();
    return {FileOutcome::Failed, error};
  }
  return {};
}

void ReportFileError(DuctonDialog* dialog, const QString& text) {
  dialog->SetAutoHideSuspended(true);
  ShowErrorReport(dialog, text);
  dialog->SetAutoHideSuspended(false);
}

QString FileNameOnly(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace ducton
