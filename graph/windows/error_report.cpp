/*
 * Shows an error in a modal box and waits until it is closed, or hands the text to a hook instead
 * if one is set.
 */
#include "graph/windows/error_report.h"

#include <QMessageBox>

namespace ducton {

namespace {

const char* const kReportName = "ductonErrorReport";

// Made at first use, so it exists whenever a caller sets it.
ErrorReportHook& Hook() {
  static ErrorReportHook hook;
  return hook;
}

}  // namespace

void SetErrorReportHook(ErrorReportHook hook) { Hook() = std::move(hook); }

void ShowErrorReport(QWidget* parent, const QString& text) {
  if (Hook()) {
    Hook()(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ducton"), text, QMessageBox::Ok, parent);
  // IsErrorReportWindow knows the box by this name.
  box.setObjectName(QString::fromLatin1(kReportName));
  box.exec();
}

bool IsErrorReportWindow(const QWidget* window) {
  return window && window->objectName() == QLatin1String(kReportName);
}

}  // namespace ducton
