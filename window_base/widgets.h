#pragma once
// The windows' habits, each written once: buttons that only a focused Enter presses, placed
// labels, and the Enter key.

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QString>

class QAction;
class QEvent;
class QKeyEvent;

namespace ducton {

// A push button that is never a default button, so Enter presses it only when it has the
// focus. A null geometry leaves the placing to a layout or the caller.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text,
                        const QRect& geometry = QRect());

// The small bold "+" button that stands beside its caption, 21 by 19 pixels at `at`.
QPushButton* MakePlusButton(QWidget* parent, const QString& name, const QPoint& at);

void SetBold(QWidget* widget);

// A label at `at`, as wide and high as its text.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QPoint& at);
// A label of a fixed rectangle.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);

// Text too long for the label keeps its start and its end, and is read whole in the tooltip.
void SetElidedText(QLabel* label, const QString& text);

// One role's colour in a widget's palette.
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);
// The red of the windows' disk-error and failure notes.
inline const QColor kErrorRed{255, 0, 0};
// A window's status line: the text, in red when it tells of a failure.
void SetStatusText(QLabel* label, const QString& text, bool error);

bool IsEnterKey(int key);  // Return or the keypad's Enter

// Enter clicks the focused button and nothing else: when `e` is an Enter key press meant for
// the push button `target`, clicks it and returns true (the event is used up).
bool ClickOnEnter(QObject* target, QEvent* e);

// Whether the key pressed is the shortcut of one of the actions.
bool IsShortcutOf(const QList<QAction*>& actions, const QKeyEvent& key);

}  // namespace ducton
