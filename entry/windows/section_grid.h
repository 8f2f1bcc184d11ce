#pragma once
// The sections editor's table: a heading row, two banks of element columns of which only the
// area and damping columns can be selected, and an in-place editor whose current text a
// commit can read while it is still open.

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "entry/grid_cell.h"

namespace ducton {

class CellEditorDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  QWidget* OpenEditor() const { return editor_.data(); }
  QModelIndex EditorIndex() const { return index_; }

 signals:
  void EditorTookText(GridCell cell) const;
  void EnterPressed(QWidget* editor) const;
  void TabPressed(QWidget* editor, bool forward) const;
  void WindowLeaving() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  mutable QPointer<QWidget> editor_;
  mutable QPersistentModelIndex index_;
};

class SectionGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit SectionGrid(QWidget* parent = nullptr);

  QString CellText(GridCell cell) const;
  void SetCellText(GridCell cell, const QString& text);
  void CloseCellEditor();  // keeps the text it shows
  QWidget* OpenEditor() const;

 signals:
  void EditorTookText(GridCell cell);
  void EnterPressed();
  // The focus, in the table or its editor, is about to go to another window.
  void WindowLeaving();

 protected:
  bool event(QEvent* e) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool Refused(const QModelIndex& index) const;
  // Tab and Backtab walk the area and damping cells row by row, each move a selection that
  // commits the cell edited last; past the last cell the focus leaves the table, the cell
  // committed first.
  void TabKey(bool forward);
  // The user sizes a column by dragging its right border in the heading row.
  int BorderAt(const QPoint& p) const;
  bool DragBorder(QMouseEvent* e);
  void FinishEditor(QWidget* editor);

  CellEditorDelegate* delegate_;
  int sizedColumn_ = -1;
  int dragStartX_ = 0;
  int dragStartWidth_ = 0;
};

}  // namespace ducton
