#pragma once
// The general error message box: unexpected failures end the operation in progress and are
// shown here; the program then goes on waiting for input.

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace ducton {

// Tests capture the reports instead of blocking on a modal box; an empty hook restores the box.
using ErrorReportHook = std::function<void(const QString& text)>;
void SetErrorReportHook(ErrorReportHook hook);

void ShowErrorReport(QWidget* parent, const QString& text);

// Runs any box of the program for `parent` (a report, a question, a notice) and returns its
// result: marked as a report window, the dialog that shows it kept, and watched as below.
int RunReportBox(QWidget* parent, QMessageBox& box);

// True while a box run for `window` is open, and after it closed until the user presses a
// key or a mouse button. The window manager hands the activation back when the box closes,
// at once or later: an activation step that reported a failure must not run again on that
// activation, or the failure would report itself for ever.
bool ReportAwaitsInput(const QWidget* window);

// True for the boxes RunReportBox runs.
bool IsErrorReportWindow(const QWidget* window);
void MarkAsReportWindow(QWidget* box);

}  // namespace ducton
