#include "entry/windows/entry_field.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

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
  // The style's disabled text is a pale grey that the preset stuffing values are hard to read in.
  QPalette palette = field->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(72, 72, 72));
  field->setPalette(palette);
}

namespace {

bool TextFits(const QLineEdit* field, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
  const QRect inside = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  constexpr int kLineEditMargin = 2;  // QLineEdit's own horizontal margin, each side
  return field->fontMetrics().horizontalAdvance(text) <= inside.width() - 2 * kLineEditMargin;
}

}  // namespace

void ShowNumberText(QLineEdit* field, const QString& text) {
  field->setText(text);
  field->setCursorPosition(0);
  field->setToolTip(TextFits(field, text) ? QString() : text.trimmed());
}

void MakeDisplayOnly(QLineEdit* field) {
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  QPalette palette = field->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  field->setPalette(palette);
}

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) { SizeForNumbers(this); }

void EntryField::ShowValue(double value, double factor) {
  ShowNumberText(this, QString::fromStdString(ShowNumber(value, factor, 2, 10)));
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
