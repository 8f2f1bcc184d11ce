/*
 * Shows the driver's values in a column of fields and writes each typed value back into the shared
 * design. A commit goes through CommitDriverEntry or CommitConeAreaEntry, which return the slots
 * to show again, so one entry can refresh several fields. Enter walks down the column to the OK
 * button, and every activation reloads the texts, labels and numbers from the state.
 */
#include "entry/windows/form_a.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "entry/completion.h"
#include "entry/driver_entry.h"
#include "entry/slot_table.h"

namespace ducton {

namespace {

// A blank database row holds code-0 characters; they end the text as shown, not as stored.
QString ModelLabelText(const std::string& model) {
  // Without a code 0, find returns npos and substr keeps the whole text.
  return QString::fromStdString(model.substr(0, model.find('\0')));
}

}  // namespace

FormA::FormA(AppState& state, QWidget* mainWindow) : EntryDialog(state, mainWindow) {
  setObjectName("FormA");
  setWindowTitle("Speaker Data");
  BuildLayout();
  SetUnitLabels();
  for (int slot = DiameterSlot; slot <= VasSlot; ++slot) ShowDriverSlot(slot);
}

void FormA::BuildLayout() {
  auto* grid = new QGridLayout;
  label11_ = new QLabel(this);
  label11_->setObjectName("Label11");
  label11_->setTextFormat(Qt::PlainText);  // a model text from a file is not markup
  // A long text from a job file is cut at the window's edge rather than widening the window.
  label11_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  grid->addWidget(label11_, 0, 0, 1, 2);

  edit00_ = new EntryField(this);
  edit00_->setObjectName("Edit00");
  edit00_->SetCommit([this] { CommitConeArea(); });
  edit00_->SetEnter([this] { EnterIn(0); });
  label00_ = new QLabel(this);
  label00_->setObjectName("Label00");
  grid->addWidget(label00_, 1, 0);
  grid->addWidget(edit00_, 1, 1);

  QWidget* previous = edit00_;
  // Slot s sits in grid row s + 2, below the model text and the cone area: slot 0 in row 2, slot
  // 10 in row 12, and the button in row 13.
  for (int slot = DiameterSlot; slot <= VasSlot; ++slot) {
    EntryField* field = AddField(slot, [this, slot] { CommitSlot(slot); });
    // EnterIn takes the slot to go to, not the one being left; the cone area's field therefore
    // passes 0.
    field->SetEnter([this, slot] { EnterIn(slot + 1); });
    labels_[static_cast<size_t>(slot)] = new QLabel(this);
    labels_[static_cast<size_t>(slot)]->setObjectName(QString("Label%1").arg(slot));
    grid->addWidget(labels_[static_cast<size_t>(slot)], slot + 2, 0);
    grid->addWidget(field, slot + 2, 1);
    setTabOrder(previous, field);
    previous = field;
  }
  setTabOrder(previous, EntriesOk());
  grid->addWidget(EntriesOk(), 13, 0, 1, 2, Qt::AlignHCenter);

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

void FormA::SetUnitLabels() {
  label00_->setText(kConeAreaLabel.In(state_.units));
  for (int slot = DiameterSlot; slot <= VasSlot; ++slot) {
    labels_[static_cast<size_t>(slot)]->setText(DriverSlotEntry(slot).window.In(state_.units));
  }
}

double FormA::SlotFactor(int slot) const {
  return ducton::SlotFactor(DriverSlotEntry(slot), state_.units);
}

void FormA::ShowDriverSlot(int slot) {
  Field(slot)->ShowValue(state_.design.DriverData[static_cast<size_t>(slot)], SlotFactor(slot));
  // The cone area is derived from the diameter, so its field would go stale if it were not redrawn
  // here.
  if (slot == DiameterSlot) ShowPistonArea();
}

void FormA::ShowPistonArea() {
  edit00_->ShowValue(PistonArea(state_.design), state_.units.UnitFactors[AreaUnit]);
}

void FormA::CommitSlot(int slot) {
  for (int shown : CommitDriverEntry(state_.design, slot, Field(slot)->Text(), SlotFactor(slot)))
    ShowDriverSlot(shown);
}

// When the returned slots include the diameter, ShowDriverSlot also redraws the cone area field
// from the design.
void FormA::CommitConeArea() {
  const double factor = state_.units.UnitFactors[AreaUnit];
  for (int shown : CommitConeAreaEntry(state_.design, edit00_->Text(), factor))
    ShowDriverSlot(shown);
}

// Enter moves on to the field of `slot`; past the last field, to "Entries OK".
void FormA::EnterIn(int slot) {
  if (slot > VasSlot) {
    FocusEntriesOk();
    return;
  }
  Field(slot)->setFocus(Qt::TabFocusReason);
}

void FormA::FormActivate() {
  // Units, model and values are read again here because they live in the shared state, not in this
  // window.
  label11_->setText(ModelLabelText(state_.design.texts.model));
  SetUnitLabels();
  for (int slot = DiameterSlot; slot <= VasSlot; ++slot) ShowDriverSlot(slot);
  FocusEntriesOk();
}

void FormA::FormDeactivate() {
  // The cone area field is not made by AddField, so the base class's search cannot find it;
  // without this test its typed text would miss the commit before hiding.
  if (edit00_->hasFocus()) {
    edit00_->CommitBeforeHide();
    return;
  }
  EntryDialog::FormDeactivate();
}

}  // namespace ducton
