/*
 * Shows message boxes and remembers which window they were run for until the user next acts.
 * RunReportBox() keeps the parent dialog from hiding and notes its window in one application-wide
 * InputWatch, which ReportAwaitsInput() reads. The watch forgets that window on the first press
 * after the last open box has closed.
 */
#include "window_base/error_report.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

#include "window_base/ducton_dialog.h"

namespace ducton {

namespace {

const char* const kReportName = "ductonErrorReport";

ErrorReportHook& Hook() {
  static ErrorReportHook hook;
  return hook;
}

bool IsUserPress(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::KeyPress || type == QEvent::Wheel;
}

// Remembers the window whose report is open, or closed with no key or button pressed since.
class InputWatch : public QObject {
 public:
  QPointer<QWidget> owner;
  int openReports = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The press that closes a box arrives while openReports is still above 0, so it does not end
    // the wait. With two nested boxes the count goes 2, 1, 0, and only a press after 0 clears the
    // owner. The event is passed on in either case.
    if (owner && openReports == 0 && IsUserPress(e->type())) owner = nullptr;
    return QObject::eventFilter(watched, e);
  }
};

InputWatch* Watch() {
  static QPointer<InputWatch> watch;
  // The watch is a child of the application and goes with it; the QPointer then turns null and the
  // next application gets a new one. Without an application the result is null, which callers
  // check.
  if (!watch && qApp) {
    watch = new InputWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
  }
  return watch;
}

}  // namespace

void SetErrorReportHook(ErrorReportHook hook) { Hook() = std::move(hook); }

void ShowErrorReport(QWidget* parent, const QString& text) {
  if (Hook()) {
    Hook()(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ducton"), text, QMessageBox::Ok, parent);
  RunReportBox(parent, box);
}

int RunReportBox(QWidget* parent, QMessageBox& box) {
  MarkAsReportWindow(&box);
  // A dialog that reports must outlast its box: losing activation to it is no leaving.
  auto* dialog = parent ? qobject_cast<DuctonDialog*>(parent->window()) : nullptr;
  // The earlier state is put back, not plain false: a box run inside another, or during a
  // suspension the dialog set itself, must not end that suspension early.
  const bool wasSuspended = dialog && dialog->AutoHideSuspended();
  if (dialog) dialog->SetAutoHideSuspended(true);
  InputWatch* watch = Watch();
  if (watch) {
    watch->owner = parent ? parent->window() : nullptr;
    ++watch->openReports;
  }
  const int result = box.exec();
  if (watch) --watch->openReports;
  if (dialog) dialog->SetAutoHideSuspended(wasSuspended);
  return result;
}

bool ReportAwaitsInput(const QWidget* window) {
  const InputWatch* watch = Watch();
  return watch && window && watch->owner && watch->owner == window->window();
}

void MarkAsReportWindow(QWidget* box) { box->setObjectName(QString::fromLatin1(kReportName)); }

bool IsErrorReportWindow(const QWidget* window) {
  return window && window->objectName() == QLatin1String(kReportName);
}

}  // namespace ducton
