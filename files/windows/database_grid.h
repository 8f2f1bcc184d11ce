#pragma once
// The database window's table: a string grid whose in-place editor reports when it opens,
// whose Enter key is the window's to handle, and whose open editor can be committed on demand
// (the window's deactivation arrives before the editor's own focus-out).

#include <QStyledItemDelegate>
#include <QTableWidget>

#include "entry/grid_cell.h"

namespace ducton {

// Shows the blank record's one-character text (code 0) as an empty cell, and leaves the cell
// untouched when its editor closes untyped-in, so an opened-and-left blank cell stays blank
// (while one typed in and emptied holds the empty text, as the insert test expects).
class DatabaseCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 signals:
  void enterPressed();

 protected:
  bool eventFilter(QObject* editor, QEvent* e) override;
};

class DatabaseGrid : public QTableWidget {
  Q_OBJECT
 public:
  DatabaseGrid(int rows, int columns, QWidget* parent);

  // Commits and closes the in-place editor, if one is open.
  void CommitEditor();
  bool IsEditing() const { return state() == EditingState; }

 signals:
  void editorOpened(GridCell tableCell);  // the table's own cell: its row 0 is the first record
  void enterPressed();
  void focusLost();

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace ducton
