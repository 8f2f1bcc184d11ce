#include "entry/windows/form_b.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "engine/sweep.h"
#include "entry/commit.h"
#include "entry/completion.h"
#include "entry/numbers.h"
#include "entry/windows/form_e.h"

namespace ducton {

namespace {

const char* const kFixedLabels[13] = {
    "",
    "",
    "",
    "",
    "",  // by units
    "Damping lopass - Hz",
    "Slope - dBi / octave / m",
    "Losses - dBi / m",
    "Speed coefficient",
    "Radiation - hemispheres",
    "",
    "",
    "",  // by units
};

const char* const kStuffingEntries[] = {"  Acousta Stuf", "  Fiberglass", "  Microfiber",
                                        "  Polyester",    "  Wool",       "  Empty",
                                        "  Unlisted"};
const char* const kTaperEntries[] = {"  Linear", "  Conic", "  Exponential", "  Special"};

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

  Design& d = state_.design;
  d.PipeData = kPipeDataStart;
  for (int slot = 0; slot <= 10; ++slot) ShowPipeSlot(slot);
  unlisted_ = UnlistedStuffing{};
  {
    const QSignalBlocker b1(listBox1_), b2(listBox2_);
    listBox1_->setCurrentRow(0);
    listBox2_->setCurrentRow(0);
  }
  d.TaperKind = Linear;
  d.StuffingKind = AcoustaStuf;
  SetStuffingMode(true);
  ShowTotalVolume();
}

void FormB::BuildFields(QGridLayout* grid) {
  for (int slot = 0; slot <= 12; ++slot) {
    auto* label = new QLabel(kFixedLabels[slot], this);
    label->setObjectName(QString("Label%1").arg(slot));
    labels_[static_cast<size_t>(slot)] = label;
  }
  for (int slot = 0; slot <= 10; ++slot) {
    EntryField* field = AddField(slot, [this, slot] { CommitSlot(slot); });
    field->SetEnter([this, slot] { EnterIn(slot); });
    if (slot >= 5 && slot <= 8) field->setFocusPolicy(Qt::ClickFocus);
  }
  edit11_ = ReadOnlyField("Edit11", this);
  edit12_ = ReadOnlyField("Edit12", this);
  label10b_ = new QLabel(this);
  label10b_->setObjectName("Label10b");
  QPalette maroon = label10b_->palette();
  maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
  label10b_->setPalette(maroon);

  // Shown top to bottom as the pipe is built: chamber and geometry, stuffing, derived values.
  const int rows[13] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 5, 11, 12};
  for (int slot = 0; slot <= 12; ++slot) {
    QWidget* field = slot <= 10   ? static_cast<QWidget*>(Field(slot))
                     : slot == 11 ? edit11_
                                  : edit12_;
    if (slot == 10) {
      auto* pair = new QHBoxLayout;
      pair->addWidget(labels_[10]);
      pair->addWidget(label10b_);
      pair->addStretch();
      grid->addLayout(pair, rows[slot], 0);
    } else {
      grid->addWidget(labels_[static_cast<size_t>(slot)], rows[slot], 0);
    }
    grid->addWidget(field, rows[slot], 1);
  }
  const int order[] = {0, 1, 2, 3, 4, 10, 9};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(Field(order[i - 1]), Field(order[i]));
  setTabOrder(Field(9), EntriesOk());
}

void FormB::BuildLists(QGridLayout* grid) {
  auto* column = new QVBoxLayout;
  column->addWidget(new QLabel("Stuffing -", this));
  listBox1_ = new QListWidget(this);
  listBox1_->setObjectName("ListBox1");
  for (const char* entry : kStuffingEntries) listBox1_->addItem(entry);
  column->addWidget(listBox1_);
  column->addWidget(new QLabel("Taper -", this));
  listBox2_ = new QListWidget(this);
  listBox2_->setObjectName("ListBox2");
  for (const char* entry : kTaperEntries) listBox2_->addItem(entry);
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
    list->setFixedHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth());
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
    if (list->row(item) == rowAtPress_) (this->*click)();
  });
}

bool FormB::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    if (watched == listBox1_->viewport()) rowAtPress_ = listBox1_->currentRow();
    if (watched == listBox2_->viewport()) rowAtPress_ = listBox2_->currentRow();
  }
  return EntryDialog::eventFilter(watched, e);
}

void FormB::SetSectionsEditor(FormE* editor) {
  editor_ = editor;
  if (editor_) editor_->SetPipeWindow(this);
}

void FormB::SetUnitLabels() {
  const bool metric = state_.units.MetricUnits;
  labels_[0]->setText(metric ? "Coupling chamber - liters" : "Coupling chamber - cu ft");
  labels_[1]->setText(metric ? "Total pipe length - m" : "Total pipe length - ft");
  labels_[2]->setText(metric ? "Stub length - m" : "Stub length - ft");
  labels_[3]->setText(metric ? "Throat area - sq cm" : "Throat area - sq in");
  labels_[4]->setText(metric ? "Exit area - sq cm" : "Exit area - sq in");
  labels_[10]->setText(metric ? "Grams / liter" : "Pounds / cu ft");
  labels_[11]->setText(metric ? "Cone area - sq cm" : "Cone area - sq in");
  labels_[12]->setText(metric ? "Total volume - liters" : "Total volume - cu ft");
}

double FormB::SlotFactor(int slot) const {
  const auto& f = state_.units.UnitFactors;
  switch (slot) {
    case 0:
      return f[VolumeUnit];
    case 1:
    case 2:
      return f[LengthUnit];
    case 3:
    case 4:
      return f[AreaUnit];
    case 10:
      return f[DensityUnit];
    default:
      return 1.0;
  }
}

void FormB::ShowPipeSlot(int slot) {
  Field(slot)->ShowValue(state_.design.PipeData[static_cast<size_t>(slot)], SlotFactor(slot));
}

void FormB::ReadPipeSlot(int slot) {
  Design& d = state_.design;
  const double value = PipeSlotValue(Field(slot)->Text(), SlotFactor(slot));
  d.PipeData[static_cast<size_t>(slot)] = value;
  // The stub field keeps its text until it is committed or the window is shown again.
  ClampStub(d);
  if (d.StuffingKind == Unlisted && slot >= 5 && slot <= 8) {
    unlisted_.values[static_cast<size_t>(slot)] = value;
  }
  ShowPipeSlot(slot);
}

void FormB::CommitSlot(int slot) {
  if (slot == 10) {
    CommitDensity();
    return;
  }
  ReadPipeSlot(slot);
  if (slot <= 4) ShowTotalVolume();
}

void FormB::CommitDensity() {
  ReadPipeSlot(10);
  SettleDensity(state_.design);
  for (int slot : {5, 6, 7, 8, 10}) ShowPipeSlot(slot);
}

void FormB::EnterIn(int slot) {
  const bool unlisted = state_.design.StuffingKind == Unlisted;
  switch (slot) {
    case 0:
      if (Field(1)->isEnabled()) {
        Field(1)->setFocus(Qt::TabFocusReason);
      } else {
        Field(0)->CommitNow();
      }
      return;
    case 1:
    case 2:
    case 3:
      Field(slot + 1)->setFocus(Qt::TabFocusReason);
      return;
    case 4:
      Field(unlisted ? 9 : 10)->setFocus(Qt::TabFocusReason);
      return;
    case 5:
    case 6:
    case 7:
    case 8:
      Field(slot == 8 ? 5 : slot + 1)->setFocus(Qt::TabFocusReason);
      return;
    case 9:
      FocusEntriesOk();
      return;
    case 10:
      Field(10)->CommitNow();
      Field(9)->setFocus(Qt::TabFocusReason);
      return;
    default:
      return;
  }
}

void FormB::ShowTotalVolume() {
  Design& d = state_.design;
  ApplyTaper(d, d.TaperKind);
  ComputeTotalVolume(d);
  ShowNumberText(edit12_, QString::fromStdString(ShowNumber(
                              d.PipeData[12], state_.units.UnitFactors[VolumeUnit], 2, 10)));
}

void FormB::ShowDampingVaries() {
  label10b_->setText(DampingVaries(state_.design) ? "- varies" : "");
}

void FormB::SetStuffingMode(bool preset) {
  for (int slot = 5; slot <= 8; ++slot) Field(slot)->setEnabled(!preset);
  Field(10)->setEnabled(preset);
  if (preset) {
    ShowPipeSlot(10);
  } else {
    Field(10)->setText("   ?");
  }
}

void FormB::SelectStuffing(int kind) {
  TakeStuffingKind(state_.design, unlisted_, kind);
  SetStuffingMode(kind != Unlisted);
  for (int slot = 5; slot <= 8; ++slot) ShowPipeSlot(slot);
}

void FormB::ListBox1Click() { SelectStuffing(listBox1_->currentRow()); }

void FormB::ListBox2Click() {
  const int kind = listBox2_->currentRow();
  if (kind == Special) {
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
  for (int slot = 1; slot <= 4; ++slot) Field(slot)->setEnabled(enabled);
}

void FormB::OpenSectionsEditor() {
  EnableGeometry(false);
  if (!editor_) return;
  hide();
  editor_->OpenFromPipeWindow();
}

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

void FormB::FormActivate() {
  SetUnitLabels();
  ShowNumberText(edit11_,
                 QString::fromStdString(ShowNumber(PistonArea(state_.design),
                                                   state_.units.UnitFactors[AreaUnit], 2, 10)));
  ShowDampingVaries();
  for (int slot = 0; slot <= 10; ++slot) ShowPipeSlot(slot);
  if (state_.design.StuffingKind == Unlisted) Field(10)->setText("   ?");
  ShowTotalVolume();
  FocusEntriesOk();
}

}  // namespace ducton
