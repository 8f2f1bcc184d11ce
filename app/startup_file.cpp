#include "app/startup_file.h"

#include <QEvent>
#include <QTimer>
#include <functional>
#include <utility>

namespace ducton {
namespace {

// Runs an action once, after the window's activation step: a dialog's step clears the messages
// the action would show, and the main window's ends any dialog opened before it.
class AfterActivation : public QObject {
 public:
  AfterActivation(QWidget* window, std::function<void()> action)
      : QObject(window), action_(std::move(action)) {
    window->installEventFilter(this);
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

void RunOnceActive(QWidget* window, std::function<void()> action) {
  if (window->isActiveWindow()) {
    QTimer::singleShot(0, window, std::move(action));
  } else {
    new AfterActivation(window, std::move(action));
  }
}

void OpenJob(const QString& path, const StartupWindows& w) {
  FormX& formX = w.formX();
  const FormX::OpenResult result = formX.TakeJobFile(path);
  const bool opened = result.outcome == FormX::OpenResult::Opened;
  // The main window's step after the job window then takes the job, with the start-up sweep.
  if (opened) w.state.DialogLetter = 'X';
  // Run now rather than on an activation that a window manager may deliver late or never.
  w.form1.FormActivate();
  if (opened) return;
  Form1& form1 = w.form1;
  // A dialog opened before the main window is up would leave again on the main window's first
  // activation, which a window manager may deliver after the dialog has shown its message.
  RunOnceActive(&form1, [&form1, &formX, result] {
    form1.OpenJobClick();
    RunOnceActive(&formX, [&formX, result] { formX.ShowOpenResult(result); });
  });
}

void OpenDatabase(const QString& path, const StartupWindows& w) {
  w.form1.FormActivate();
  Form1& form1 = w.form1;
  FormD& formD = w.formD();
  RunOnceActive(&form1, [&form1, &formD, path] {  // once the main window is up, as a job's
    form1.SpkrDatabaseClick();
    RunOnceActive(&formD, [&formD, path] { formD.OpenDatabaseFile(path); });
  });
}

}  // namespace

void OpenStartupFile(const CommandLine& line, const StartupWindows& windows) {
  if (line.kind == StartupFileKind::Job) OpenJob(line.path, windows);
  if (line.kind == StartupFileKind::Database) OpenDatabase(line.path, windows);
}

}  // namespace ducton
