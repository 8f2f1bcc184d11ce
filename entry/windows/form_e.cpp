/*
 * Runs the window in which a pipe's areas and damping values are typed into a table or bridged
 * between two elements. Typed text reaches the design through ReadCell, which stores a cell and
 * then shows it again from the design. Opening an editor sets editedCell_, and Enter, a move to
 * another cell or leaving the window commits that cell, while selectedCell_ follows the selection
 * and feeds the bridge panel. FormActivate refills the table on entry, and CommitOnLeaving
 * finishes the last edit and updates the pipe's exit area.
 */
#include "entry/windows/form_e.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "entry/windows/entry_dialog.h"
#include "window_base/dialog_font.h"
#include "window_base/widgets.h"

namespace ducton {

namespace {

constexpr int kColumnWidths[8] = {31, 63, 63, 63, 31, 63, 63, 63};
constexpr int kRowHeight = 17;

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FormE::FormE(AppState& state, QWidget* mainWindow) : DuctonDialog(mainWindow), state_(state) {
  setObjectName("FormE");
  setWindowTitle("   Pipe Sections");
  setFont(DialogFont());
  grid_ = new SectionGrid(this);
  const int frame = 2 * grid_->frameWidth();
  int width = 0;
  for (int w : kColumnWidths) width += w;
  grid_->setFixedSize(width + frame, grid_->rowCount() * kRowHeight + frame);

  // The controls stand left of the table, under the throat label that points at row 1.
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(BuildSide(), 0, Qt::AlignTop);
  layout->addWidget(grid_, 0, Qt::AlignTop);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(grid_, &SectionGrid::currentCellChanged, this,
          [this](int row, int column, int previousRow, int previousColumn) {
            CellSelected({column, row}, {previousColumn, previousRow});
          });
  connect(grid_, &SectionGrid::EditorTookText, this, [this](GridCell cell) { editedCell_ = cell; });
  connect(grid_, &SectionGrid::EnterPressed, this, [this] { ReadCell(editedCell_); });
  connect(grid_, &SectionGrid::WindowLeaving, this, &FormE::CommitOnLeaving);
  // The focus may be on a button when the user switches windows, and the table reports its own
  // leaving, so the other focusable children are watched here. This must come after BuildSide, or
  // its buttons would not be found.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child != grid_ && child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  }
}

QWidget* FormE::BuildSide() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  column->addSpacing(kRowHeight + grid_->frameWidth());
  auto* throat = new QLabel("Pipe throat (fixed area)  -->", this);
  throat->setFixedHeight(kRowHeight);
  throat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  column->addWidget(throat);
  column->addSpacing(8);
  const auto plusRow = [this, column](const QString& caption, const QString& name) {
    auto* row = new QHBoxLayout;
    QPushButton* plus = MakeButton(this, name, "+");
    plus->setFixedWidth(plus->sizeHint().height());
    row->addWidget(plus);
    row->addWidget(new QLabel(caption, this));
    row->addStretch();
    column->addLayout(row);
    return plus;
  };
  connect(plusRow("Bridge areas", "BridgeAreas"), &QPushButton::clicked, this,
          [this] { OpenBridgePanel(AreaKind, "Areas"); });
  connect(plusRow("Bridge damping", "BridgeDamping"), &QPushButton::clicked, this,
          [this] { OpenBridgePanel(DampingKind, "Damping"); });

  column->addWidget(BuildHelpArea());
  column->addWidget(BuildBridgePanel());
  // Both take the same height, so the window keeps its size whichever is shown.
  const int height = std::max(helpArea_->sizeHint().height(), groupBox2_->sizeHint().height());
  helpArea_->setFixedHeight(height);
  groupBox2_->setFixedHeight(height);
  QPushButton* back = MakeButton(this, "OkReturn", "OK - Return");
  connect(back, &QPushButton::clicked, this, &FormE::OkReturn);
  column->addWidget(back);
  column->addStretch();
  side->setFixedWidth(side->sizeHint().width());  // the bridge panel must not move the table
  return side;
}

// The bridge panel takes this place while it is shown, so the window keeps its size.
QWidget* FormE::BuildHelpArea() {
  helpArea_ = new QWidget(this);
  auto* lines = new QVBoxLayout(helpArea_);
  lines->setContentsMargins(0, 0, 0, 0);
  auto* help = new QGroupBox(helpArea_);
  help->setObjectName("GroupBox1");
  auto* helpLines = new QVBoxLayout(help);
  helpLines->addWidget(new QLabel("Select cell with mouse or arrow keys.", help));
  helpLines->addWidget(new QLabel("Type entry and press 'Enter'.", help));
  lines->addWidget(help);
  auto* note = new QVBoxLayout;
  note->setSpacing(0);
  note->addWidget(new QLabel("Damping indicates relative", helpArea_));
  note->addWidget(new QLabel("losses, not packing density.", helpArea_));
  lines->addLayout(note);
  lines->addStretch();
  return helpArea_;
}

// The one going is hidden first: for a moment both would count and the window would grow.
void FormE::ShowBridgePanel(bool shown) {
  QWidget* going = shown ? helpArea_ : static_cast<QWidget*>(groupBox2_);
  QWidget* coming = shown ? static_cast<QWidget*>(groupBox2_) : helpArea_;
  going->hide();
  coming->show();
}

QGroupBox* FormE::BuildBridgePanel() {
  groupBox2_ = new QGroupBox(this);
  groupBox2_->setObjectName("GroupBox2");
  auto* panel = new QVBoxLayout(groupBox2_);
  // Each label says which element its "+" took, so it sits right beside that button.
  const auto plusRow = [this, panel](const char* caption, const char* name, QLabel*& label,
                                     const char* labelName) {
    QPushButton* plus = MakeButton(groupBox2_, name, "+");
    plus->setFixedWidth(plus->sizeHint().height());
    label = new QLabel(caption, groupBox2_);
    label->setObjectName(labelName);
    auto* row = new QHBoxLayout;
    row->addWidget(plus);
    row->addWidget(label, 1);
    panel->addLayout(row);
    return plus;
  };
  QPushButton* start = plusRow("Set start -", "SetStart", startLabel_, "StartLabel");
  QPushButton* end = plusRow("Set end  -", "SetEnd", endLabel_, "EndLabel");

  auto* radio = new QGroupBox(groupBox2_);
  radio->setObjectName("RadioGroup1");
  auto* radioLines = new QVBoxLayout(radio);
  radioLines->setSpacing(0);
  shapes_ = new QButtonGroup(this);
  int id = 0;
  for (const char* shape : {"Linear", "Conic", "Exponential"}) {
    auto* button = new QRadioButton(shape, radio);
    radioLines->addWidget(button);
    // The ids 0, 1 and 2 follow the order of the names, and BridgeOk uses them as an index into
    // its letters; a new order here needs the same order there.
    shapes_->addButton(button, id++);
  }
  panel->addWidget(radio);
  QPushButton* ok = MakeButton(groupBox2_, "BridgeOk", "OK");
  QPushButton* cancel = MakeButton(groupBox2_, "BridgeCancel", "Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  panel->addLayout(buttons);
  // An explicit hide keeps the panel from appearing with the window, since Qt shows the children
  // that are not hidden this way along with their parent.
  groupBox2_->hide();

  connect(start, &QPushButton::clicked, this,
          [this] { bridgeStart_ = TakeSelectedElement(startLabel_, "Set start -"); });
  connect(end, &QPushButton::clicked, this,
          [this] { bridgeEnd_ = TakeSelectedElement(endLabel_, "Set end  -"); });
  connect(shapes_, &QButtonGroup::idClicked, this, [this] { grid_->setFocus(); });
  connect(ok, &QPushButton::clicked, this, &FormE::BridgeOk);
  connect(cancel, &QPushButton::clicked, this, &FormE::BridgeCancel);
  return groupBox2_;
}

void FormE::OpenFromPipeWindow() {
  if (QWidget* main = mainWindow()) PlaceAt(main->pos() + QPoint(96, 45));
  show();
  raise();
  activateWindow();
}

// Runs at each activation, which brings back the standard widths of columns the user has dragged
// and shows the unit chosen meanwhile. column % 4 gives both banks the same headings: columns 2
// and 6 take the area.
void FormE::SetupGrid() {
  const QString area = state_.units.MetricUnits ? "  Sq cm" : "  Sq in";
  const QString headings[4] = {" #", " Distance", area, " Damping"};
  for (int column = 0; column < 8; ++column) {
    grid_->setColumnWidth(column, kColumnWidths[column]);
    grid_->SetCellText({column, 0}, headings[column % 4]);
  }
  for (int element = 1; element <= kElements; ++element) {
    grid_->SetCellText(NumberCell(element), Text(ElementNumberText(element)));
  }
  for (int row = 0; row < grid_->rowCount(); ++row) grid_->setRowHeight(row, kRowHeight);
}

void FormE::ShowElement(int kind, int element) {
  grid_->SetCellText(ElementCell(kind, element),
                     Text(ElementText(state_.design, state_.units, {kind, element})));
}

void FormE::FillGrid() {
  for (int element = 1; element <= kElements; ++element) {
    grid_->SetCellText(DistanceCell(element),
                       Text(DistanceText(state_.design, state_.units, element)));
  }
  for (int element = 1; element <= kElements; ++element) {
    ShowElement(AreaKind, element);
    ShowElement(DampingKind, element);
  }
}

// CellText returns what an open editor shows, so the cell can be stored while it is still being
// typed in. Showing the element again replaces the typed text with the design's value in the
// current units.
void FormE::ReadCell(GridCell cell) {
  const SectionCell target = CellTarget(cell);
  StoreCell(state_.design, state_.units, target, grid_->CellText(cell).toStdString());
  ShowElement(target.kind, target.element);
}

// Qt reports a change of current cell after the fact; a refused cell is undone at once.
void FormE::CellSelected(GridCell cell, GridCell previous) {
  // Going back to the previous cell raises currentCellChanged again, inside this call; the flag
  // makes that inner call return, so going back commits nothing and leaves selectedCell_ alone.
  if (refusing_) return;
  if (!SelectableCell(cell)) {
    refusing_ = true;
    if (previous.row >= 0 && previous.column >= 0) {
      grid_->setCurrentCell(previous.row, previous.column);
    }
    refusing_ = false;
    return;
  }
  // The new cell is noted first, then the cell edited before it is stored; editedCell_ changes
  // when an editor opens, not with the selection.
  selectedCell_ = cell;
  ReadCell(editedCell_);
}

void FormE::MoveCurrentCell(GridCell cell) {
  // The column moves first, then the row; each move is a selection of its own.
  const int currentRow = grid_->currentRow() >= 1 ? grid_->currentRow() : 1;
  // From column 6, row 9 to a target in column 2, row 2, this selects column 2, row 9 and then the
  // target. Without a current cell it starts at row 1, below the heading.
  grid_->setCurrentCell(currentRow, cell.column);
  grid_->setCurrentCell(cell.row, cell.column);
}

void FormE::OpenBridgePanel(int mode, const char* caption) {
  bridgeMode_ = mode;
  groupBox2_->setTitle(caption);
  ShowBridgePanel(true);
  grid_->setFocus();
}

int FormE::TakeSelectedElement(QLabel* label, const char* caption) {
  // The element's number stands in the first column of its bank: a selection in column 6, row 3
  // reads column 4, row 3.
  const int column = selectedCell_.column < 4 ? 0 : 4;
  const QString number = grid_->CellText({column, selectedCell_.row});
  label->setText(caption + number);
  grid_->setFocus();
  return number.trimmed().toInt();
}

void FormE::BridgeOk() {
  static const char kLetters[3] = {'L', 'C', 'X'};
  const int id = shapes_->checkedId();
  // checkedId is -1 when no shape is checked, which falls back to 'L'; id 2, "Exponential", gives
  // 'X'.
  const char letter = id >= 0 && id < 3 ? kLetters[id] : 'L';
  ShowBridgePanel(false);
  auto& values =
      bridgeMode_ == AreaKind ? state_.design.SectionAreas : state_.design.SectionDamping;
  Bridge(values, letter, bridgeStart_, bridgeEnd_);
  for (int element = 1; element <= kElements; ++element) ShowElement(bridgeMode_, element);
  grid_->setFocus();
}

void FormE::BridgeCancel() {
  ShowBridgePanel(false);
  grid_->setFocus();
}

void FormE::FormActivate() {
  committedOnLeaving_ = false;
  SetupGrid();
  // The table must be filled before the cell moves: the move runs ReadCell on editedCell_, and
  // text left from an earlier design would be stored over the present one.
  FillGrid();
  MoveCurrentCell({2, 2});
  selectedCell_ = {2, 2};
  shapes_->button(0)->setChecked(true);
  grid_->setFocus();
}

// Qt activates the main window, which recomputes, before it deactivates this one: the cell
// and the exit area are committed while the focus is only about to go, and only once.
void FormE::CommitOnLeaving() {
  // Several signals can report the same leaving, from the table, its editor or a button, and the
  // flag lets the first one through. A hidden window commits nothing.
  if (committedOnLeaving_ || !isVisible()) return;
  committedOnLeaving_ = true;
  ReadCell(editedCell_);
  Design& d = state_.design;
  // The last element's area is also the pipe's exit, so it is copied after ReadCell, which may
  // just have changed it.
  d.PipeData[ExitSlot] = ElementArea(d, kElements);
}

bool FormE::eventFilter(QObject* watched, QEvent* e) {
  // Moving the focus between this window's own controls has another reason and commits nothing;
  // the event goes on to the base class in both cases.
  if (e->type() == QEvent::FocusAboutToChange &&
      static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason) {
    CommitOnLeaving();
  }
  return DuctonDialog::eventFilter(watched, e);
}

void FormE::Leave() {
  // Does nothing if a focus signal has already committed. The flag is then cleared for the next
  // visit, and the editor, whose text has been stored by now, is closed.
  CommitOnLeaving();
  committedOnLeaving_ = false;
  grid_->CloseCellEditor();
}

void FormE::FormDeactivate() { Leave(); }

void FormE::OkReturn() {
  // Must come before hide, because CommitOnLeaving ignores a window that is not visible. Without a
  // pipe window set, the editor is hidden and no other window is raised.
  Leave();
  hide();
  if (pipeWindow_) {
    pipeWindow_->show();
    pipeWindow_->raise();
    pipeWindow_->activateWindow();
  }
}

}  // namespace ducton
