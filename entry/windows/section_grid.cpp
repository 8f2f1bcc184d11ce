/*
 * Builds the element table and the rules for editing in it. The delegate remembers the open editor
 * and its cell, and turns the editor's keys and focus events into signals; the grid closes the
 * editor, moves on and signals its window, which does the storing. Text can thus sit in an item or
 * in an open editor, and CellText and SetCellText deal with both.
 */
#include "entry/windows/section_grid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

#include "entry/sections.h"
#include "window_base/widgets.h"

namespace ducton {

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Kept so the grid can read the text while it is being typed. The QPointer turns null when Qt
  // deletes the editor.
  editor_ = editor;
  index_ = index;
  return editor;
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::setEditorData(editor, index);
  // Qt also calls this when the cell's item changes under an open editor, so the signal can come
  // more than once for one editor.
  emit EditorTookText({index.column(), index.row()});
}

namespace {

constexpr int kBorderGrip = 2;  // pixels either side of a column border

bool LeavesWindow(QEvent* e) {
  return e->type() == QEvent::FocusAboutToChange &&
         static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason;
}

}  // namespace

bool CellEditorDelegate::eventFilter(QObject* watched, QEvent* e) {
  auto* editor = qobject_cast<QWidget*>(watched);
  // The event comes before the focus moves, so the listener can still read the open editor.
  if (editor && LeavesWindow(e)) emit WindowLeaving();
  if (editor && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Enter commits the cell at once (the base class would do it later, queued); Tab moves on
    // to the next cell only once the cell has its text.
    if (IsEnterKey(key)) {
      emit EnterPressed(editor);
      return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      emit TabPressed(editor, key == Qt::Key_Tab);
      return true;
    }
    // What is typed stays the cell's text until it is committed; Escape takes nothing back.
    if (key == Qt::Key_Escape) return true;
  }
  return QStyledItemDelegate::eventFilter(watched, e);
}

// One heading row and 16 rows of elements, in two banks of four columns: 2 * 16 = 32 elements.
SectionGrid::SectionGrid(QWidget* parent) : QTableWidget(17, 8, parent) {
  setObjectName("StringGrid1");
  delegate_ = new CellEditorDelegate(this);
  setItemDelegate(delegate_);
  // Ten-character numbers in 63-pixel columns: the dialog font's narrow blanks make them fit.
  setTextElideMode(Qt::ElideNone);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(17);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
  viewport()->setMouseTracking(true);  // the sizing cursor over the heading's borders
  for (int row = 0; row < rowCount(); ++row) {
    for (int column = 0; column < columnCount(); ++column) {
      // SetCellText writes into existing items and skips a cell without one, so the whole table
      // gets its items here.
      auto* item = new QTableWidgetItem;
      if (SelectableCell({column, row})) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      } else {
        item->setFlags(Qt::ItemIsEnabled);
        if (row == 0) item->setBackground(palette().button());
      }
      setItem(row, column, item);
    }
  }
  connect(delegate_, &CellEditorDelegate::EditorTookText, this, &SectionGrid::EditorTookText);
  connect(delegate_, &CellEditorDelegate::WindowLeaving, this, &SectionGrid::WindowLeaving);
  connect(delegate_, &CellEditorDelegate::EnterPressed, this, [this](QWidget* editor) {
    FinishEditor(editor);
    emit EnterPressed();
  });
  connect(delegate_, &CellEditorDelegate::TabPressed, this, [this](QWidget* editor, bool forward) {
    FinishEditor(editor);
    TabKey(forward);
  });
}

namespace {

constexpr int kCellColumns[] = {2, 3, 6, 7};

// The area or damping cell after (before) the given one in reading order; invalid past the end.
QPoint NextCell(int column, int row, bool forward) {
  int i = 0;
  while (i < 4 && kCellColumns[i] != column) ++i;
  // With no current cell the column is -1, which is not in the list, and the walk starts at column
  // 2, row 1.
  if (i == 4) return {kCellColumns[0], std::max(row, 1)};
  // Forward from column 3 goes to 6 in the same row, and from column 7, row 4 to column 2, row 5;
  // backward from column 2, row 4 goes to column 7, row 3.
  i += forward ? 1 : -1;
  if (i == 4) return {kCellColumns[0], row + 1};
  if (i < 0) return {kCellColumns[3], row - 1};
  return {kCellColumns[i], row};
}

bool IsTabKey(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(e);
  const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  return plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
}

}  // namespace

void SectionGrid::TabKey(bool forward) {
  const QPoint next = NextCell(currentColumn(), currentRow(), forward);
  // Row 0 is the heading and row 17 lies past the end: Tab in column 7, row 16 leaves the table,
  // as does Backtab in column 2, row 1.
  if (next.y() >= 1 && next.y() < rowCount()) {
    setCurrentCell(next.y(), next.x());
    return;
  }
  // No selection changes on this way out, so the signal stands in for it and has the last edited
  // cell committed.
  emit EnterPressed();
  QTableWidget::focusNextPrevChild(forward);
}

bool SectionGrid::event(QEvent* e) {
  if (LeavesWindow(e)) emit WindowLeaving();
  // Handled here because QWidget::event turns Tab into a focus change before keyPressEvent sees
  // it.
  if (IsTabKey(e)) {
    const auto* key = static_cast<QKeyEvent*>(e);
    TabKey(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
  }
  return QTableWidget::event(e);
}

bool SectionGrid::Refused(const QModelIndex& index) const {
  return index.isValid() && !SelectableCell({index.column(), index.row()});
}

QWidget* SectionGrid::OpenEditor() const {
  QWidget* editor = delegate_->OpenEditor();
  // A closed editor is hidden first and deleted later, so a hidden one counts as closed.
  return editor && !editor->isHidden() ? editor : nullptr;
}

QString SectionGrid::CellText(GridCell cell) const {
  if (QWidget* editor = OpenEditor()) {
    const QModelIndex index = delegate_->EditorIndex();
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && GridCell{index.column(), index.row()} == cell) return line->text();
  }
  const QTableWidgetItem* shown = item(cell.row, cell.column);
  return shown ? shown->text() : QString();
}

void SectionGrid::SetCellText(GridCell cell, const QString& text) {
  if (QTableWidgetItem* shown = item(cell.row, cell.column)) shown->setText(text);
  // An open editor has to follow, or closing it would write its old text back over the item. Equal
  // text is left alone, which keeps the cursor where it is.
  if (QWidget* editor = OpenEditor()) {
    const QModelIndex index = delegate_->EditorIndex();
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && GridCell{index.column(), index.row()} == cell && line->text() != text) {
      line->setText(text);
    }
  }
}

void SectionGrid::FinishEditor(QWidget* editor) {
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SectionGrid::CloseCellEditor() {
  if (QWidget* editor = OpenEditor()) FinishEditor(editor);
}

QModelIndex SectionGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
  // An arrow key that aims at a refused cell, such as Up from row 1 into the heading, leaves the
  // current cell as it is.
  return Refused(next) ? currentIndex() : next;
}

int SectionGrid::BorderAt(const QPoint& p) const {
  if (rowAt(p.y()) != 0) return -1;
  // Searched from the right, so a column made very narrow wins over its left neighbour and can be
  // widened again. For column 0, 31 pixels wide, x from 29 to 33 counts.
  for (int column = columnCount() - 1; column >= 0; --column) {
    const int right = columnViewportPosition(column) + columnWidth(column);
    if (std::abs(p.x() - right) <= kBorderGrip) return column;
  }
  return -1;
}

// Press, move and release of a border drag; false when the event is no part of one.
bool SectionGrid::DragBorder(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (e->button() != Qt::LeftButton || BorderAt(p) < 0) return false;
      sizedColumn_ = BorderAt(p);
      dragStartX_ = p.x();
      dragStartWidth_ = columnWidth(sizedColumn_);
      return true;
    case QEvent::MouseMove:
      if (sizedColumn_ < 0) {
        viewport()->setCursor(BorderAt(p) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        return false;
      }
      // Measured from the press, not from the last move: a column 63 wide, pressed at x 94,
      // becomes 69 at x 100, and 1 at x 10, where the sum would be -21.
      setColumnWidth(sizedColumn_, std::max(1, dragStartWidth_ + p.x() - dragStartX_));
      return true;
    case QEvent::MouseButtonRelease:
      if (sizedColumn_ < 0) return false;
      sizedColumn_ = -1;
      return true;
    default:
      return false;
  }
}

void SectionGrid::mousePressEvent(QMouseEvent* e) {
  if (DragBorder(e) || Refused(indexAt(e->position().toPoint()))) return;
  QTableWidget::mousePressEvent(e);
}

void SectionGrid::mouseMoveEvent(QMouseEvent* e) {
  if (DragBorder(e) || Refused(indexAt(e->position().toPoint()))) return;
  QTableWidget::mouseMoveEvent(e);
}

void SectionGrid::mouseReleaseEvent(QMouseEvent* e) {
  // Refused cells are not checked here: a press begun on a selectable cell needs its release
  // wherever the mouse is by then.
  if (DragBorder(e)) return;
  QTableWidget::mouseReleaseEvent(e);
}

void SectionGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (Refused(indexAt(e->position().toPoint()))) return;
  QTableWidget::mouseDoubleClickEvent(e);
}

void SectionGrid::keyPressEvent(QKeyEvent* e) {
  if (IsEnterKey(e->key())) {
    // Enter with no editor open also has the last edited cell committed, and the current cell
    // stays.
    emit EnterPressed();
    e->accept();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

}  // namespace ducton
