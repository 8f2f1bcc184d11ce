#pragma once
// Questions and notices in message boxes. Tests answer them through hooks instead of blocking
// on a modal box; an empty hook restores the box.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace ducton {

using QuestionHook =
    std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::StandardButtons)>;
void SetQuestionHook(QuestionHook hook);

// The button the user chose (Escape chooses No or Cancel).
QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton);

using NoticeHook = std::function<void(const QString& text)>;
void SetNoticeHook(NoticeHook hook);

// An information box with one OK button. Its text keeps to `shownLines` lines; the rest is
// behind "Show Details...". The hook gets the whole text.
void ShowNotice(QWidget* parent, const QString& text, int shownLines = 20);

}  // namespace ducton
