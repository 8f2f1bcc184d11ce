/*
 * Asks questions and shows notices, each through its hook when one is set and otherwise in a box
 * run by RunReportBox(), so the parent dialog stays up meanwhile.
 */
#include "window_base/user_question.h"

#include "window_base/ducton_dialog.h"
#include "window_base/error_report.h"

namespace ducton {

namespace {

// A static inside the function is built on first use, so a hook can be set even during static
// initialization.
QuestionHook& Question() {
  static QuestionHook hook;
  return hook;
}

NoticeHook& Notice() {
  static NoticeHook hook;
  return hook;
}

}  // namespace

void SetQuestionHook(QuestionHook hook) { Question() = std::move(hook); }
void SetNoticeHook(NoticeHook hook) { Notice() = std::move(hook); }

QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
  if (Question()) return Question()(text, buttons);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Ducton"), text, buttons, parent);
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(RunReportBox(parent, box));
}

void ShowNotice(QWidget* parent, const QString& text, int shownLines) {
  if (Notice()) {
    Notice()(text);
    return;
  }
  const QStringList lines = text.split(QLatin1Char('\n'));
  // Exactly `shownLines` lines still fit whole. With 25 lines and a limit of 20, the box shows the
  // first 20 and "(5 more lines in the details)", and the details hold all 25. A trailing newline
  // counts as one more, empty line.
  const bool tooLong = lines.size() > shownLines;
  QString shown = tooLong ? lines.mid(0, shownLines).join(QLatin1Char('\n')) : text;
  if (tooLong)
    shown += QStringLiteral("\n(%1 more lines in the details)").arg(lines.size() - shownLines);
  QMessageBox box(QMessageBox::Information, QStringLiteral("Ducton"), shown, QMessageBox::Ok,
                  parent);
  if (tooLong) box.setDetailedText(text);
  RunReportBox(parent, box);
}

}  // namespace ducton
