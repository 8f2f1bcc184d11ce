#pragma once
// File dialogs, whole-file reads and saves for the job, database and export windows. Saves go
// through SafeSave (files/safe_save.h): a failed save leaves the old file whole.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace ducton {

class DuctonDialog;

struct FileDialogRequest {
  bool save = false;
  QString filter;  // "Dc data (*.dcn)"
  QString suffix;  // added when the typed name has none
  QString start;   // folder or file the dialog starts at
};

// Returns the chosen path, empty when the user cancels. Tests replace it.
using FileChooser = std::function<QString(QWidget* parent, const FileDialogRequest& request)>;
QString RunFileDialog(QWidget* parent, const FileDialogRequest& request);
// An open dialog that takes several files at once; none when the user cancels.
using FilesChooser = std::function<QStringList(QWidget* parent, const FileDialogRequest& request)>;
QStringList RunFilesDialog(QWidget* parent, const FileDialogRequest& request);

// Runs the chooser with the dialog's auto-hide suspended: the file dialog takes the activation.
// (The job and database windows go through FileWindow, which also ignores the return.)
QString ChooseFile(DuctonDialog* dialog, const FileChooser& chooser,
                   const FileDialogRequest& request);

enum class FileOutcome { Done, CannotOpen, Failed };  // Failed: a read or write error after opening
struct FileResult {
  FileOutcome outcome = FileOutcome::Done;
  QString error;  // the file system's own words
};

// Regular files only: anything else is refused, before it is opened, as "NAME is not a regular
// file". A file larger than maxBytes cannot be opened as the format it was chosen for.
FileResult LoadWholeFile(const QString& path, qint64 maxBytes, std::string& bytes);
FileResult SaveWholeFile(const QString& path, const std::string& bytes);

// Files saved together (files/safe_save.h SaveAll): none is replaced unless all can be.
// Returns every file that could not be written.
struct FileFailure {
  QString path;
  FileResult result;
};
std::vector<FileFailure> SaveWholeFiles(const QStringList& paths,
                                        const std::vector<std::string>& bytes);

// The general error report, keeping the dialog shown while the box has the activation.
void ReportFileError(DuctonDialog* dialog, const QString& text);

// The name without its folder, as the windows show it.
QString FileNameOnly(const QString& path);

}  // namespace ducton
