/*
 * Edits the pipe's geometry and stuffing in the shared design and keeps the shown total volume in
 * step. A field's commit runs through CommitSlot, which stores the value and then settles the
 * density or recomputes taper and volume, depending on the slot. The two lists choose the stuffing
 * and taper kinds, which also decide which fields are enabled; the special taper hands over to the
 * sections editor. Signals from the lists count as user choices, so code that sets a row from the
 * design blocks them first.
 */
#include "entry/windows/form_b.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/completion.h"
#include "entry/kind_names.h"
#include "entry/numbers.h"
#include "entry/pipe_entry.h"
#include "entry/slot_table.h"
#include "entry/windows/form_e.h"
#include "window_base/widgets.h"

namespace ducton {

namespace {

// Label and field 11 show the cone area (Edit11) in the spare slot's place; 12 the total volume.
constexpr int kConeAreaRow = 11;

// The slot table's texts for row 11 are empty, so the cone area label is put in here.
const UnitTexts& RowLabel(int row) {
  return row == kConeAreaRow ? kPipeConeAreaLabel : PipeSlotEntry(row).window;
}

QString ListEntry(const KindTexts& kind) { return QStringLiteral("  ") + kind.list; }

QLineEdit* ReadOnlyField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  SizeForNumbers(field);
  MakeDisplayOnly(field);
  return field;
}

}  // namespace

FormB::FormB(AppState& state, QWidget* mainWindow) : EntryDialog(state, mainWindow) {
  setObjectName("FormB");
  setWindowTitle(" Pipe / Coupling Chamber");
  auto* grid = new QGridLayout;
  BuildFields(grid);
  BuildLists(grid);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addWidget(EntriesOk(), 0, Qt::AlignHCenter);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  SetUnitLabels();
  // The design's values and kinds, as the window would show them after a job or the explorer.
  for (int slot = ChamberSlot; slot <= DensitySlot; ++slot) ShowPipeSlot(slot);
  // Must follow the loop above: for unlisted stuffing it replaces the density number just shown
  // with a question mark.
  ShowKindsOfDesign();
  ShowVolumeText();
}

void FormB::BuildFields(QGridLayout* grid) {
  for (int row = ChamberSlot; row <= VolumeSlot; ++row) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("Label%1").arg(row));
    labels_[static_cast<size_t>(row)] = label;
  }
  // Only slots 0 to 10 get an entry field; Field(11) or Field(12) would throw, as those rows are
  // display-only fields held separately.
  for (int slot = ChamberSlot; slot <= DensitySlot; ++slot) {
    EntryField* field = AddField(slot, [this, slot] { CommitSlot(slot); });
    field->SetEnter([this, slot] { EnterIn(slot); });
    // Click focus keeps the four stuffing values out of the Tab order; a click or Enter from one
    // of their neighbours still reaches them.
    if (slot >= LowpassSlot && slot <= SpeedSlot) field->setFocusPolicy(Qt::ClickFocus);
  }
  edit11_ = ReadOnlyField("Edit11", this);
  edit12_ = ReadOnlyField("Edit12", this);
  label10b_ = new QLabel(this);
  label10b_->setObjectName("Label10b");
  SetColor(label10b_, QPalette::WindowText, QColor(128, 0, 0));  // maroon

  // Shown top to bottom as the pipe is built: chamber and geometry, stuffing, derived values.
  const int rows[VolumeSlot + 1] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 5, 11, 12};
  // rows maps a slot to its grid row: density, slot 10, goes to row 5 right below the exit area,
  // and slots 5 to 9 each move down by one.
  for (int slot = ChamberSlot; slot <= VolumeSlot; ++slot) {
    QWidget* field = slot <= DensitySlot    ? static_cast<QWidget*>(Field(slot))
                     : slot == kConeAreaRow ? edit11_
                                            : edit12_;
    // This row carries a second label, which ShowDampingVaries fills when the damping varies.
    if (slot == DensitySlot) {
      auto* pair = new QHBoxLayout;
      pair->addWidget(labels_[DensitySlot]);
      pair->addWidget(label10b_);
      pair->addStretch();
      grid->addLayout(pair, rows[slot], 0);
    } else {
      grid->addWidget(labels_[static_cast<size_t>(slot)], rows[slot], 0);
    }
    grid->addWidget(field, rows[slot], 1);
  }
  // Tab follows the rows on screen, so density comes before hemispheres although its slot number
  // is higher.
  const int order[] = {ChamberSlot, LengthSlot,  StubSlot,       ThroatSlot,
                       ExitSlot,    DensitySlot, HemispheresSlot};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(Field(order[i - 1]), Field(order[i]));
  setTabOrder(Field(HemispheresSlot), EntriesOk());
}

void FormB::BuildLists(QGridLayout* grid) {
  auto* column = new QVBoxLayout;
  column->addWidget(new QLabel("Stuffing -", this));
  listBox1_ = new QListWidget(this);
  listBox1_->setObjectName("ListBox1");
  for (int kind = 0; kind < kStuffingKinds; ++kind) {
    listBox1_->addItem(ListEntry(StuffingKindName(kind)));
  }
  column->addWidget(listBox1_);
  column->addWidget(new QLabel("Taper -", this));
  listBox2_ = new QListWidget(this);
  listBox2_->setObjectName("ListBox2");
  for (int kind = 0; kind < kTaperKinds; ++kind) listBox2_->addItem(ListEntry(TaperKindName(kind)));
  column->addWidget(listBox2_);
  auto* hint = new QVBoxLayout;
  hint->setSpacing(0);
  for (const char* line : {"Select 'Special'", "to edit individual", "elements"}) {
    hint->addWidget(new QLabel(line, this));
  }
  column->addLayout(hint);
  column->addStretch();
  for (QListWidget* list : {listBox1_, listBox2_}) {
    list->setFocusPolicy(Qt::ClickFocus);
    // The height is computed from the rows, so the entries must have been added before this.
    list->setFixedHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth());
    // Mouse presses arrive at the viewport, not at the list itself.
    list->viewport()->installEventFilter(this);
  }
  WatchClicks(listBox1_, &FormB::ListBox1Click);
  WatchClicks(listBox2_, &FormB::ListBox2Click);
  grid->addLayout(column, 0, 2, 13, 1);
}

// A change of entry (mouse or arrow keys) is a click; so is a click on the entry already
// chosen ("Special" again reopens the editor), which changes nothing the list would report.
void FormB::WatchClicks(QListWidget* list, void (FormB::*click)()) {
  connect(list, &QListWidget::currentRowChanged, this, [this, click](int row) {
    if (row >= 0) (this->*click)();
  });
  connect(list, &QListWidget::itemClicked, this, [this, list, click](QListWidgetItem* item) {
    // With row 1 chosen, a click on row 3 is already handled by currentRowChanged; the row at the
    // press was 1, so it does not run twice. A click on row 1 changes no row, matches, and runs
    // here.
    if (list->row(item) == rowAtPress_) (this->*click)();
  });
}

// The filter sees the press before the list acts on it, so currentRow still gives the old choice,
// which WatchClicks compares with.
bool FormB::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    if (watched == listBox1_->viewport()) rowAtPress_ = listBox1_->currentRow();
    if (watched == listBox2_->viewport()) rowAtPress_ = listBox2_->currentRow();
  }
  return EntryDialog::eventFilter(watched, e);
}

void FormB::SetSectionsEditor(FormE* editor) {
  // A null editor becomes an empty function, which OpenSectionsEditor takes as having no editor.
  SetSectionsEditor(editor ? SectionsEditor([editor] { return editor; }) : SectionsEditor());
}

void FormB::SetSectionsEditor(SectionsEditor editor) { editor_ = std::move(editor); }

void FormB::SetUnitLabels() {
  for (int row = ChamberSlot; row <= VolumeSlot; ++row) {
    labels_[static_cast<size_t>(row)]->setText(RowLabel(row).In(state_.units));
  }
}

double FormB::SlotFactor(int slot) const {
  return ducton::SlotFactor(PipeSlotEntry(slot), state_.units);
}

void FormB::ShowPipeSlot(int slot) {
  Field(slot)->ShowValue(state_.design.PipeData[static_cast<size_t>(slot)], SlotFactor(slot));
}

void FormB::ReadPipeSlot(int slot) {
  Design& d = state_.design;
  const double value = PipeEntryValue(d, slot, Field(slot)->Text(), SlotFactor(slot));
  d.PipeData[static_cast<size_t>(slot)] = value;
  // The stub field keeps its text until it is committed or the window is shown again.
  ClampStub(d);
  // Stuffing values typed while the kind is Unlisted are also kept in unlisted_, the store that
  // TakeStuffingKind works with when the kind changes.
  if (d.StuffingKind == Unlisted && slot >= LowpassSlot && slot <= SpeedSlot) {
    unlisted_.values[static_cast<size_t>(slot)] = value;
  }
  // Reads the design again instead of showing value, so a stub changed by ClampStub appears as it
  // is now held.
  ShowPipeSlot(slot);
}

void FormB::CommitSlot(int slot) {
  if (slot == DensitySlot) {
    CommitDensity();
    return;
  }
  ReadPipeSlot(slot);
  // Slots 0 to 4, the chamber and the geometry, lead to a new volume; stuffing and radiation
  // entries do not.
  if (slot <= ExitSlot) ShowTotalVolume();
}

// The density must be in the design before SettleDensity runs, and the four stuffing values are
// redrawn with it because they may have changed too.
void FormB::CommitDensity() {
  ReadPipeSlot(DensitySlot);
  SettleDensity(state_.design);
  for (int slot : {LowpassSlot, SlopeSlot, LossesSlot, SpeedSlot, DensitySlot}) ShowPipeSlot(slot);
}

// Moving the focus is enough to commit, because the field left behind commits on its focus-out.
void FormB::EnterIn(int slot) {
  const bool unlisted = state_.design.StuffingKind == Unlisted;
  switch (slot) {
    case ChamberSlot:
      if (Field(LengthSlot)->isEnabled()) {
        Field(LengthSlot)->setFocus(Qt::TabFocusReason);
      } else {
        // With the special taper the length field is disabled and cannot take the focus, so the
        // chamber value is committed in place.
        Field(ChamberSlot)->CommitNow();
      }
      return;
    case LengthSlot:
    case StubSlot:
    case ThroatSlot:
      Field(slot + 1)->setFocus(Qt::TabFocusReason);
      return;
    case ExitSlot:
      // Unlisted stuffing disables the density field, so Enter skips it.
      Field(unlisted ? HemispheresSlot : DensitySlot)->setFocus(Qt::TabFocusReason);
      return;
    case LowpassSlot:
    case SlopeSlot:
    case LossesSlot:
    case SpeedSlot:
      // Enter circles through the four stuffing values: 5, 6, 7, 8 and back to 5.
      Field(slot == SpeedSlot ? LowpassSlot : slot + 1)->setFocus(Qt::TabFocusReason);
      return;
    case HemispheresSlot:
      FocusEntriesOk();
      return;
    case DensitySlot:
      Field(DensitySlot)->CommitNow();
      Field(HemispheresSlot)->setFocus(Qt::TabFocusReason);
      return;
    default:
      return;
  }
}

void FormB::ShowTotalVolume() {
  Design& d = state_.design;
  // The taper comes first, so that the volume is computed from the design as the taper leaves it.
  ApplyTaper(d, d.TaperKind);
  ComputeTotalVolume(d);
  ShowVolumeText();
}

void FormB::ShowVolumeText() {
  ShowNumberText(edit12_,
                 QString::fromStdString(ShowNumber(state_.design.PipeData[VolumeSlot],
                                                   state_.units.UnitFactors[VolumeUnit], 2, 10)));
}

void FormB::ShowDampingVaries() {
  label10b_->setText(DampingVaries(state_.design) ? "- varies" : "");
}

// Either the density or the four stuffing values can be edited, never both. The question mark is
// only field text; the density in the design stays as it is.
void FormB::SetStuffingMode(bool preset) {
  for (int slot = LowpassSlot; slot <= SpeedSlot; ++slot) Field(slot)->setEnabled(!preset);
  Field(DensitySlot)->setEnabled(preset);
  if (preset) {
    ShowPipeSlot(DensitySlot);
  } else {
    Field(DensitySlot)->setText("   ?");
  }
}

void FormB::SelectStuffing(int kind) {
  // The design must take the new kind first, since the calls below show its values.
  TakeStuffingKind(state_.design, unlisted_, kind);
  SetStuffingMode(kind != Unlisted);
  for (int slot = LowpassSlot; slot <= SpeedSlot; ++slot) ShowPipeSlot(slot);
}

// Entries were added in kind order, so the row number is the kind.
void FormB::ListBox1Click() { SelectStuffing(listBox1_->currentRow()); }

void FormB::ListBox2Click() {
  const int kind = listBox2_->currentRow();
  if (kind == Special) {
    // The kind is stored before the editor opens, and the return skips the taper and volume
    // computation below.
    state_.design.TaperKind = Special;
    OpenSectionsEditor();
    return;
  }
  TakeComputedTaper(state_.design, kind);
  label10b_->clear();
  EnableGeometry(true);
  ShowTotalVolume();
}

void FormB::EnableGeometry(bool enabled) {
  for (int slot = LengthSlot; slot <= ExitSlot; ++slot) Field(slot)->setEnabled(enabled);
}

void FormB::OpenSectionsEditor() {
  // Comes before the test for an editor, so the geometry is locked for the special taper even when
  // none is set.
  EnableGeometry(false);
  FormE* editor = editor_ ? editor_() : nullptr;
  if (!editor) return;
  editor->SetPipeWindow(this);
  hide();
  editor->OpenFromPipeWindow();
}

// Takes over the design's kinds as if chosen, but without opening the sections editor. The
// blockers stop setCurrentRow from running the click handlers, so SelectStuffing is called by
// hand, after KeepJobStuffing has been given the design's values.
void FormB::TakeKindsFromDesign() {
  Design& d = state_.design;
  KeepJobStuffing(d, unlisted_);
  {
    const QSignalBlocker blocker(listBox1_);
    listBox1_->setCurrentRow(d.StuffingKind);
  }
  SelectStuffing(d.StuffingKind);
  {
    const QSignalBlocker blocker(listBox2_);
    listBox2_->setCurrentRow(d.TaperKind);
  }
  EnableGeometry(d.TaperKind != Special);
}

// Shows the kinds without applying them: unlike TakeKindsFromDesign, it leaves the design and
// unlisted_ unchanged.
void FormB::ShowKindsOfDesign() {
  const Design& d = state_.design;
  {
    const QSignalBlocker stuffing(listBox1_);
    listBox1_->setCurrentRow(d.StuffingKind);
    const QSignalBlocker taper(listBox2_);
    listBox2_->setCurrentRow(d.TaperKind);
  }
  SetStuffingMode(d.StuffingKind != Unlisted);
  for (int slot = LowpassSlot; slot <= SpeedSlot; ++slot) ShowPipeSlot(slot);
  EnableGeometry(d.TaperKind != Special);
}

void FormB::FormActivate() {
  SetUnitLabels();
  ShowNumberText(edit11_,
                 QString::fromStdString(ShowNumber(PistonArea(state_.design),
                                                   state_.units.UnitFactors[AreaUnit], 2, 10)));
  ShowDampingVaries();
  for (int slot = ChamberSlot; slot <= DensitySlot; ++slot) ShowPipeSlot(slot);
  // The loop above has just written the density number, so the question mark has to be put back.
  if (state_.design.StuffingKind == Unlisted) Field(DensitySlot)->setText("   ?");
  // This also writes to the design: taper and volume are computed again on each activation.
  ShowTotalVolume();
  FocusEntriesOk();
}

}  // namespace ducton
