/*
 * Builds and adjusts the small controls that windows share, and decides what an Enter press does.
 * The makers hand back widgets owned by the parent they are given. MakeButton() switches off the
 * default-button behaviour, which leaves Enter to ClickOnEnter().
 */
#include "window_base/widgets.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>

namespace ducton {

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text,
                        const QRect& geometry) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  if (!geometry.isNull()) button->setGeometry(geometry);
  // Buttons inside a QDialog are auto-default unless told otherwise, and Enter could then press
  // one without the focus.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QPushButton* MakePlusButton(QWidget* parent, const QString& name, const QPoint& at) {
  QPushButton* button = MakeButton(parent, name, QStringLiteral("+"), QRect(at, QSize(21, 19)));
  SetBold(button);
  return button;
}

void SetBold(QWidget* widget) {
  // Works on a copy of the widget's own font, so family and size stay as they were.
  QFont bold = widget->font();
  bold.setBold(true);
  widget->setFont(bold);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QPoint& at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(at);
  label->adjustSize();
  return label;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text,
                  const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

void SetStatusText(QLabel* label, const QString& text, bool error) {
  // An error gives "color: rgb(255, 0, 0);"; the empty sheet otherwise removes the red left by an
  // earlier failure.
  label->setStyleSheet(error ? QStringLiteral("color: rgb(%1, %2, %3);")
                                   .arg(kErrorRed.red())
                                   .arg(kErrorRed.green())
                                   .arg(kErrorRed.blue())
                             : QString());
  label->setText(text);
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool ClickOnEnter(QObject* target, QEvent* e) {
  // The type is tested first because only a key event may be cast to QKeyEvent.
  if (e->type() != QEvent::KeyPress || !IsEnterKey(static_cast<QKeyEvent*>(e)->key())) {
    return false;
  }
  // The cast also yields null for a null target, so a window with nothing focused simply gets
  // false.
  auto* button = qobject_cast<QPushButton*>(target);
  if (!button) return false;
  button->click();
  return true;
}

void SetElidedText(QLabel* label, const QString& text) {
  // Measured against the label's width at this moment, so the label must have its final size
  // before the call; a later resize does not shorten the text anew.
  label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
  label->setToolTip(text);
}

bool IsShortcutOf(const QList<QAction*>& actions, const QKeyEvent& key) {
  // The combination includes the modifiers, so S alone does not match Ctrl+S. Actions without a
  // shortcut are skipped.
  const QKeySequence pressed(key.keyCombination());
  for (const QAction* action : actions) {
    if (!action->shortcut().isEmpty() && action->shortcut() == pressed) return true;
  }
  return false;
}

}  // namespace ducton
