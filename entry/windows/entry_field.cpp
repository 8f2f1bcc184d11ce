#include "entry/windows/entry_field.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include "entry/numbers.h"
#include "window_base/widgets.h"

namespace ducton {

QFont EntryFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(11);
  return font;
}

void SizeForNumbers(QLineEdit* field) {
  field->setFont(EntryFont());
  field->setFixedWidth(QFontMetrics(field->font()).horizontalAdvance(QString(12, '0')) + 12);
}

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) { SizeForNumbers(this); }

void EntryField::ShowValue(double value, double factor) {
  setText(QString::fromStdString(ShowNumber(value, factor, 2, 10)));
}

void EntryField::CommitNow() {
  if (commit_) commit_();
  emit Committed();
}

void EntryField::CommitBeforeHide() {
  if (committedBeforeHide_) return;
  CommitNow();
  committedBeforeHide_ = true;
}

bool EntryField::event(QEvent* e) {
  // Qt activates the main window before it deactivates this one, and the main window
  // recomputes on activation: commit while the focus is only about to go.
  if (e->type() == QEvent::FocusAboutToChange && hasFocus() && !isReadOnly() &&
      static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason) {
    CommitBeforeHide();
  }
  return QLineEdit::event(e);
}

void EntryField::focusInEvent(QFocusEvent* e) {
  committedBeforeHide_ = false;
  QLineEdit::focusInEvent(e);
}

void EntryField::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A context menu borrows the focus and gives it back; that is no loss of focus.
  if (e->reason() == Qt::PopupFocusReason) return;
  if (committedBeforeHide_) {
    committedBeforeHide_ = false;
    return;
  }
  if (!isReadOnly()) CommitNow();
}

void EntryField::keyPressEvent(QKeyEvent* e) {
  if (IsEnterKey(e->key())) {
    if (enter_) enter_();
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

}  // namespace ducton
