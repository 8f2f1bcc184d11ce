/*
 * Joins a table and its cell delegate so that Enter, an opened editor and lost focus reach the
 * owner as signals. The delegate catches Enter while an editor is open, the grid catches it
 * otherwise, and both end in the grid's enterPressed.
 */
#include "files/windows/database_grid.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "window_base/widgets.h"

namespace ducton {
namespace {

// A blank record's text is one character of code 0, which is dropped for display and editing.
QString Visible(QString text) { return text.remove(QChar(0)); }

bool IsEnter(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  return IsEnterKey(static_cast<const QKeyEvent*>(e)->key());
}

}  // namespace

QString DatabaseCellDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  return Visible(QStyledItemDelegate::displayText(value, locale));
}

void DatabaseCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(Visible(index.data(Qt::EditRole).toString()));
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void DatabaseCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // The editor was filled with the stripped text, so writing it back untouched would turn a blank
  // text into an empty one.
  if (line && !line->isModified()) return;
  QStyledItemDelegate::setModelData(editor, model, index);
}

bool DatabaseCellDelegate::eventFilter(QObject* object, QEvent* e) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && IsEnter(e)) {
    // The order matters: the value is in the model and the editor closed before a listener hears
    // of Enter. Returning true keeps the key from being handled again.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit enterPressed();
    return true;
  }
  return QStyledItemDelegate::eventFilter(object, e);
}

DatabaseGrid::DatabaseGrid(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent) {
  auto* delegate = new DatabaseCellDelegate(this);
  setItemDelegate(delegate);
  connect(delegate, &DatabaseCellDelegate::enterPressed, this, &DatabaseGrid::enterPressed);
}

void DatabaseGrid::CommitEditor() {
  if (state() != EditingState) return;
  // The editors are children of the viewport, not of the grid itself.
  for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
    if (editor->isHidden()) continue;  // one closed already, waiting for deletion
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

bool DatabaseGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool opened = QTableWidget::edit(index, trigger, event);
  // The base class can return true without an open editor, when the delegate handled the event
  // itself, so the state is checked too. The position is given column first.
  if (opened && state() == EditingState) emit editorOpened({index.column(), index.row()});
  return opened;
}

void DatabaseGrid::keyPressEvent(QKeyEvent* e) {
  if (IsEnter(e)) {
    emit enterPressed();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

void DatabaseGrid::focusOutEvent(QFocusEvent* e) {
  // The base class goes first, so listeners hear of the loss after its own handling.
  QTableWidget::focusOutEvent(e);
  emit focusLost();
}

}  // namespace ducton
