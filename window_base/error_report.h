#pragma once
// The general error message box: unexpected failures end the operation in progress and are
// shown here; the program then goes on waiting for input.

#include <QString>
#include <functional>

class QWidget;

namespace ducton {

// Tests capture the reports instead of blocking on a modal box; an empty hook restores the box.
using ErrorReportHook = std::function<void(const QString& text)>;
void SetErrorReportHook(ErrorReportHook hook);

void ShowErrorReport(QWidget* parent, const QString& text);

// True for the box ShowErrorReport shows: closing it must not count as coming back from a
// dialog, or a failure in an activation handler would report itself for ever.
bool IsErrorReportWindow(const QWidget* window);
// Other message boxes of the program count the same (questions, notices).
void MarkAsReportWindow(QWidget* box);

}  // namespace ducton
