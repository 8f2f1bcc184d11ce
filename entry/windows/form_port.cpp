/*
 * Shows and edits the design's end port and its drivers. Entries and choices are written into the
 * design first, then ShowValues draws the controls from it again, so the one value the window
 * keeps for itself is keptArea_. Signals raised by that redrawing must not count as the user's
 * choices, which is why some are blocked and the handlers compare with the design.
 */
#include "entry/windows/form_port.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <tuple>

#include "engine/drivers.h"
#include "engine/end_port.h"
#include "entry/commit.h"
#include "entry/kind_names.h"
#include "entry/slot_table.h"

namespace ducton {

namespace {

QLabel* AddRow(QGridLayout* grid, int row, const QString& text, QWidget* field) {
  auto* label = new QLabel(text, field->parentWidget());
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  return label;
}

}  // namespace

FormPort::FormPort(AppState& state, QWidget* mainWindow) : EntryDialog(state, mainWindow) {
  setObjectName("FormPort");
  setWindowTitle("End port");
  BuildLayout();
  ShowValues();
}

void FormPort::BuildLayout() {
  auto* port = new QGroupBox("End port", this);
  auto* portGrid = new QGridLayout(port);
  noPort_ = new QCheckBox("none", port);
  noPort_->setObjectName("NoPort");
  portGrid->addWidget(noPort_, 0, 0, 1, 2);
  EntryField* area = AddField(kAreaField, [this] { CommitPortSlot(kAreaField, PortAreaSlot); });
  EntryField* length =
      AddField(kLengthField, [this] { CommitPortSlot(kLengthField, PortLengthSlot); });
  // AddRow gives the label the field's parent, so the fields must move into the group box first.
  area->setParent(port);
  length->setParent(port);
  areaLabel_ = AddRow(portGrid, 1, QString(), area);
  lengthLabel_ = AddRow(portGrid, 2, QString(), length);
  area->SetEnter([length] { length->setFocus(Qt::TabFocusReason); });
  length->SetEnter([this] { FocusEntriesOk(); });

  auto* drivers = new QGroupBox("Drivers", this);
  auto* driverGrid = new QGridLayout(drivers);
  count_ = new QSpinBox(drivers);
  count_->setObjectName("DriverCount");
  // Done before valueChanged is connected: raising the box's initial 0 to 1 emits it, and
  // CountChosen would store 1 over a design with 3 drivers.
  count_->setRange(1, kMostDrivers);
  wiring_ = new QComboBox(drivers);
  wiring_->setObjectName("Wiring");
  // Index 0 is parallel and 1 is series; ShowValues and WiringChosen rely on this order.
  for (bool series : {false, true}) wiring_->addItem(WiringName(series));
  AddRow(driverGrid, 0, "Number of drivers", count_);
  AddRow(driverGrid, 1, "Wiring", wiring_);

  connect(noPort_, &QCheckBox::toggled, this, &FormPort::NoPortToggled);
  connect(count_, qOverload<int>(&QSpinBox::valueChanged), this, &FormPort::CountChosen);
  // activated fires for the user's choices alone, so ShowValues can set the index without a
  // blocker.
  connect(wiring_, qOverload<int>(&QComboBox::activated), this, &FormPort::WiringChosen);
  setTabOrder(area, length);
  setTabOrder(length, count_);
  setTabOrder(count_, wiring_);
  setTabOrder(wiring_, EntriesOk());

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(port);
  outer->addWidget(drivers);
  outer->addWidget(EntriesOk(), 0, Qt::AlignHCenter);
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Every showing follows the design, which a job, the explorer or a search may have changed.
void FormPort::ShowValues() {
  const Design& d = state_.design;
  const bool port = HasPort(d);
  for (auto [label, field, slot] : {std::tuple{areaLabel_, kAreaField, PortAreaSlot},
                                    std::tuple{lengthLabel_, kLengthField, PortLengthSlot}}) {
    const SlotEntry& entry = PipeSlotEntry(slot);
    label->setText(entry.window.In(state_.units));
    // Without a port the area shows 0 whatever the design stores, while the length keeps its
    // value; both fields are disabled.
    Field(field)->ShowValue(port || slot == PortLengthSlot ? d.PipeData[slot] : 0.0,
                            SlotFactor(entry, state_.units));
    Field(field)->setEnabled(port);
  }
  // toggled and valueChanged also fire for changes made by code; unblocked, setChecked could run
  // NoPortToggled and rewrite the area.
  const QSignalBlocker b1(noPort_), b2(count_);
  noPort_->setChecked(!port);
  count_->setValue(DriverCount(d));
  wiring_->setCurrentIndex(DriversInSeries(d) ? 1 : 0);
  wiring_->setEnabled(DriverCount(d) > 1);
}

void FormPort::FormActivate() {
  ShowValues();
  FocusEntriesOk();
}

// An area that is not a positive number is no port.
void FormPort::CommitPortSlot(int field, PipeSlot slot) {
  const SlotEntry& entry = PipeSlotEntry(slot);
  state_.design.PipeData[slot] =
      PortEntryValue(Field(field)->Text(), SlotFactor(entry, state_.units), entry.unit);
  ShowValues();
}

// "none" keeps the port's area, to bring it back when unticked; a port never given starts as
// wide as the line's exit, where it tends to the open exit as its length tends to 0.
void FormPort::NoPortToggled(bool none) {
  Design& d = state_.design;
  if (none) {
    // Kept only while there is a port, so the value of a closed one cannot replace it. With 50 sq
    // cm stored, ticking keeps 50 and writes 0.0, and unticking writes 50 again.
    if (HasPort(d)) keptArea_ = d.PipeData[PortAreaSlot];
    d.PipeData[PortAreaSlot] = 0.0;
  } else {
    d.PipeData[PortAreaSlot] = keptArea_ > kNoPortArea ? keptArea_ : d.PipeData[ExitSlot];
  }
  ShowValues();
}

// Only a choice the user makes is stored: an old job's 0 stays 0 until then.
void FormPort::CountChosen(int count) {
  if (count == DriverCount(state_.design)) return;
  SetDriverCount(state_.design, count);
  ShowValues();
}

void FormPort::WiringChosen(int index) {
  // activated also fires when the shown item is picked again; the design then stays untouched.
  if ((index == 1) == DriversInSeries(state_.design)) return;
  SetDriversInSeries(state_.design, index == 1);
  ShowValues();
}

}  // namespace ducton
