/*
 * Runs the file dialogs and the whole-file reads and saves that windows ask for, and turns the
 * lower-level outcomes into a FileResult. A path is encoded with QFile::encodeName before it goes
 * to the read and save functions, and their error text comes back as a QString through the local
 * encoding. An ok result becomes an empty FileResult, CannotOpen stays CannotOpen, and other
 * failures become Failed.
 */
#include "files/windows/file_access.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "files/file_read.h"
#include "files/safe_save.h"
#include "window_base/ducton_dialog.h"
#include "window_base/error_report.h"

namespace ducton {

namespace {

// Saving wins over several: with request.save set, the dialog takes one name, which need not exist
// yet.
QStringList RunDialog(QWidget* parent, const FileDialogRequest& request, bool several) {
  QFileDialog dialog(parent, QString(), QString(), request.filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile
                     : several    ? QFileDialog::ExistingFiles
                                  : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // its filters ignore the case of names
  dialog.setOption(
      QFileDialog::DontConfirmOverwrite);  // an existing file is replaced without asking
  dialog.setDefaultSuffix(request.suffix);
  // A start that is not an existing folder is split in two: for data/a.dta the dialog opens data
  // and a.dta goes to selectFile, even if that file is gone.
  if (!request.start.isEmpty()) {
    const QFileInfo start(request.start);
    if (start.isDir()) {
      dialog.setDirectory(start.absoluteFilePath());
    } else {
      dialog.setDirectory(start.absolutePath());
      dialog.selectFile(start.fileName());
    }
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
  const QStringList chosen = RunDialog(parent, request, false);
  return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QStringList RunFilesDialog(QWidget* parent, const FileDialogRequest& request) {
  return RunDialog(parent, request, true);
}

QString ChooseFile(DuctonDialog* dialog, const FileChooser& chooser,
                   const FileDialogRequest& request) {
  dialog->SetAutoHideSuspended(true);
  const QString path = chooser ? chooser(dialog, request) : RunFileDialog(dialog, request);
  dialog->SetAutoHideSuspended(false);
  return path;
}

// maxBytes must not be negative: the cast to size_t would make a huge limit of it.
FileResult LoadWholeFile(const QString& path, qint64 maxBytes, std::string& bytes) {
  const ReadResult read =
      ReadFileBytes(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(maxBytes),
                    bytes, FileKinds::RegularOnly);
  if (read.ok()) return {};
  const FileOutcome outcome =
      read.outcome == ReadOutcome::CannotOpen ? FileOutcome::CannotOpen : FileOutcome::Failed;
  return {outcome, QString::fromLocal8Bit(read.error.c_str())};
}

namespace {

FileResult FromSaveResult(const SaveResult& saved) {
  if (saved.ok()) return {};
  const FileOutcome outcome =
      saved.outcome == SaveOutcome::CannotOpen ? FileOutcome::CannotOpen : FileOutcome::Failed;
  return {outcome, QString::fromLocal8Bit(saved.error.c_str())};
}

}  // namespace

FileResult SaveWholeFile(const QString& path, const std::string& bytes) {
  return FromSaveResult(
      SafeSave(QFile::encodeName(path).toStdString(), bytes, FileKinds::RegularOnly));
}

// The two lists run in parallel: bytes[i] is the content for paths[i]. If bytes is the shorter
// one, at() throws before SaveAll is reached, so nothing is written.
std::vector<FileFailure> SaveWholeFiles(const QStringList& paths,
                                        const std::vector<std::string>& bytes) {
  std::vector<SaveFile> files;
  for (int i = 0; i < paths.size(); ++i)
    files.push_back({QFile::encodeName(paths[i]).toStdString(), bytes.at(static_cast<size_t>(i))});
  std::vector<FileFailure> failures;
  // f.index counts in files, which was filled in the order of paths, so it finds the path as the
  // caller gave it.
  for (const SaveFailure& f : SaveAll(files, FileKinds::RegularOnly))
    failures.push_back({paths[static_cast<int>(f.index)], FromSaveResult(f.result)});
  return failures;
}

void ReportFileError(DuctonDialog* dialog, const QString& text) {
  dialog->SetAutoHideSuspended(true);
  ShowErrorReport(dialog, text);
  dialog->SetAutoHideSuspended(false);
}

QString FileNameOnly(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace ducton
