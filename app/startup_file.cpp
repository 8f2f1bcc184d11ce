#include "app/startup_file.h"

#include <QEvent>
#include <QTimer>
#include <functional>
#include <utility>

namespace ducton {
namespace {

// Runs an action once, after the dialog's activation step: that step clears the messages
// the action would show.
class AfterActivation : public QObject {
 public:
  AfterActivation(QWidget* dialog, std::function<void()> action)
      : QObject(dialog), action_(std::move(action)) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::WindowActivate) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), std::move(action_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> action_;
};

void RunOnceActive(QWidget* dialog, std::function<void()> action) {
  if (dialog->isActiveWindow()) {
    QTimer::singleShot(0, dialog, std::move(action));
  } else {
    new AfterActivation(dialog, std::move(action));
  }
}

void OpenJob(const QString& path, const StartupWindows& w) {
  const FormX::OpenResult result = w.formX.TakeJobFile(path);
  const bool opened = result.outcome == FormX::OpenResult::Opened;
  // The main window's step after the job window then takes the job, with the start-up sweep.
  if (opened) w.state.DialogLetter = 'X';
  // Run now rather than on an activation that a window manager may deliver late or never.
  w.form1.FormActivate();
  if (opened) return;
  w.form1.OpenJobClick();
  FormX& formX = w.formX;
  RunOnceActive(&formX, [&formX, result] { formX.ShowOpenResult(result); });
}

void OpenDatabase(const QString& path, const StartupWindows& w) {
  w.form1.FormActivate();
  w.form1.SpkrDatabaseClick();
  FormD& formD = w.formD;
  RunOnceActive(&formD, [&formD, path] { formD.OpenDatabaseFile(path); });
}

}  // namespace

void OpenStartupFile(const CommandLine& line, const StartupWindows& windows) {
  if (line.kind == StartupFileKind::Job) OpenJob(line.path, windows);
  if (line.kind == StartupFileKind::Database) OpenDatabase(line.path, windows);
}

}  // namespace ducton
