#include "window_base/error_report.h"

#include <QMessageBox>

#include "window_base/ducton_dialog.h"

namespace ducton {

namespace {

const char* const kReportName = "ductonErrorReport";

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
  MarkAsReportWindow(&box);
  // A dialog that reports must outlast its box: losing activation to it is no leaving.
  auto* dialog = parent ? qobject_cast<DuctonDialog*>(parent->window()) : nullptr;
  const bool wasSuspended = dialog && dialog->AutoHideSuspended();
  if (dialog) dialog->SetAutoHideSuspended(true);
  box.exec();
  if (dialog) dialog->SetAutoHideSuspended(wasSuspended);
}

void MarkAsReportWindow(QWidget* box) { box->setObjectName(QString::fromLatin1(kReportName)); }

bool IsErrorReportWindow(const QWidget* window) {
  return window && window->objectName() == QLatin1String(kReportName);
}

}  // namespace ducton
