/*
 * Dialog that reads a free-air impedance file and an optional second one, fits them, and writes
 * the resulting driver into the shared design. Opening a file or pressing Fit runs FitClick, which
 * gathers the typed range and fact and leaves its result in driver_ and secondFit_. ShowResults
 * displays those two, and UseClick applies driver_ as it stands. Editing a field or changing the
 * method does not refit, so the values used are those of the last fit. ShowFromMain must run
 * before the labels have their unit texts and the cone area and mass their starting values.
 */
#include "measure/windows/form_fit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "entry/completion.h"
#include "entry/numbers.h"
#include "entry/slot_table.h"
#include "files/windows/form_d.h"
#include "measure/windows/fit_chart.h"
#include "window_base/dialog_font.h"
#include "window_base/widgets.h"
#include "window_base/window_place.h"

namespace ducton {
namespace {

const UnitTexts kBoxLabel = {"Closed box - liters", "Closed box - cu ft"};

struct ResultText {
  UnitTexts label;
  int decimals;
};
// The order must match the values array in ShowResults, and V(as) must sit at index VasRow, the
// row that is converted to the volume unit.
const ResultText kResultTexts[kFitResults] = {
    {{"R(e) - ohms", "R(e) - ohms"}, 2},
    {{"f(s) - Hz", "f(s) - Hz"}, 2},
    {{"Q(ms)", "Q(ms)"}, 3},
    {{"Q(es)", "Q(es)"}, 3},
    {{"Q(ts)", "Q(ts)"}, 3},
    {{"L(e) - mH", "L(e) - mH"}, 3},
    {{"V(as) - liters", "V(as) - cu ft"}, 2},
    {{"Moving mass - gm", "Moving mass - gm"}, 2},
    {{"RMS error - ohms", "RMS error - ohms"}, 3},
};

QString Shown(double v, double factor, int decimals) {
  return QString::fromStdString(ShowNumber(v, factor, decimals, 0));
}

// A long file name is cut at the label's end rather than widening the window.
void KeepWidth(QLabel* label) {
  // Plain text keeps a file name containing markup characters from being rendered as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setMinimumWidth(200);
}

// A typed number for an empty field; a field that holds no number is `bad`.
std::optional<double> Typed(const QLineEdit* field, bool& bad) {
  const QString text = field->text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  const std::optional<double> v = ReadNumber(text.toStdString());
  // The flag is only set here and never cleared, so one flag can gather the state of several
  // fields read in turn.
  bad = bad || !v;
  return v;
}

// What a field shown from the design holds (metric): the design's own value while the rounded
// text shown is left as it is, so that the window gives the driver the batch tool gives.
double Held(const QLineEdit* field, const ShownValue& shown, double factor, bool& bad) {
  // An area of 132.7323 shown as 132.73 comes back as 132.7323 while the text is untouched; typing
  // 132.8 gives 132.8 times the factor. An emptied field gives 0 without setting bad, the same
  // value VasFact starts with.
  if (field->text() == shown.text) return shown.value;
  return Typed(field, bad).value_or(0.0) * factor;
}

QStringList Warnings(const ImpedanceFit& fit, const QString& prefix) {
  QStringList lines;
  for (const std::string& w : fit.warnings)
    lines << QStringLiteral("Warning: ") + prefix + QString::fromStdString(w);
  return lines;
}

}  // namespace

// BuildLayout has to come before the connections, since it creates the buttons and the group they
// refer to.
FormFit::FormFit(AppState& state, QWidget* mainWindow) : DuctonDialog(mainWindow), state_(state) {
  setObjectName(QStringLiteral("FormFit"));
  setWindowTitle(QStringLiteral("  Fit From Impedance"));
  setFont(DialogFont());
  BuildLayout();
  connect(openFree_, &QPushButton::clicked, this, [this] { ChooseMeasurement(false); });
  connect(openSecond_, &QPushButton::clicked, this, [this] { ChooseMeasurement(true); });
  connect(fit_, &QPushButton::clicked, this, &FormFit::FitClick);
  connect(use_, &QPushButton::clicked, this, &FormFit::UseClick);
  connect(return_, &QPushButton::clicked, this, &FormFit::HideAndReturn);
  connect(methodGroup_, &QButtonGroup::idClicked, this, [this] { MethodChanged(); });
  SetEscapeLeaves(true);
}

QWidget* FormFit::BuildMeasurement() {
  auto* box = new QGroupBox(QStringLiteral("Impedance in free air"), this);
  auto* grid = new QGridLayout(box);
  freeName_ = new QLabel(QStringLiteral("None"), box);
  KeepWidth(freeName_);
  openFree_ = MakeButton(box, QStringLiteral("OpenFree"), QStringLiteral("Open .zma..."));
  grid->addWidget(freeName_, 0, 0, 1, 3);
  grid->addWidget(openFree_, 0, 3);
  rangeLo_ = new QLineEdit(box);
  rangeHi_ = new QLineEdit(box);
  // An empty field leaves FitRange at its default end, 0 or infinity, so two empty fields take in
  // the whole measurement.
  for (QLineEdit* field : {rangeLo_, rangeHi_}) field->setPlaceholderText(QStringLiteral("all"));
  grid->addWidget(new QLabel(QStringLiteral("Fit from - Hz"), box), 1, 0);
  grid->addWidget(rangeLo_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("to - Hz"), box), 1, 2);
  grid->addWidget(rangeHi_, 1, 3);
  return box;
}

QWidget* FormFit::BuildFacts() {
  auto* box = new QGroupBox(QStringLiteral("V(as) and moving mass from"), this);
  auto* grid = new QGridLayout(box);
  methodGroup_ = new QButtonGroup(this);
  // The index m is at once the button's id, the VasMethod value and the grid row, so the enum's
  // order fixes the layout. Method 0, None, gets no entry field, which is why loops over facts_
  // start at 1.
  for (int m = 0; m < kVasMethods; ++m) {
    methods_[m] = new QRadioButton(box);
    methodGroup_->addButton(methods_[m], m);
    grid->addWidget(methods_[m], m, 0);
    if (m == 0) continue;
    facts_[m] = new QLineEdit(box);
    grid->addWidget(facts_[m], m, 1);
  }
  methods_[0]->setText(QStringLiteral("Nothing more: the driver's mass stays"));
  methods_[0]->setChecked(true);
  // Row 0 has no field beside it, so its button spans both columns.
  grid->addWidget(methods_[0], 0, 0, 1, 2);
  coneAreaLabel_ = new QLabel(box);
  coneArea_ = new QLineEdit(box);
  grid->addWidget(coneAreaLabel_, kVasMethods, 0);
  grid->addWidget(coneArea_, kVasMethods, 1);
  secondName_ = new QLabel(QStringLiteral("Second impedance: none"), box);
  KeepWidth(secondName_);
  openSecond_ = MakeButton(box, QStringLiteral("OpenSecond"), QStringLiteral("Open .zma..."));
  grid->addWidget(secondName_, kVasMethods + 1, 0, 1, 2);
  grid->addWidget(openSecond_, kVasMethods + 2, 1);
  return box;
}

QWidget* FormFit::BuildResults() {
  auto* box = new QGroupBox(QStringLiteral("Fitted driver"), this);
  auto* grid = new QGridLayout(box);
  for (int row = 0; row < kFitResults; ++row) {
    resultLabels_[row] = new QLabel(box);
    results_[row] = new QLabel(QStringLiteral("-"), box);
    // The window is fixed to its layout's size, so without a minimum width it would change size as
    // a dash gives way to a number.
    results_[row]->setMinimumWidth(results_[row]->fontMetrics().horizontalAdvance("00000.000"));
    results_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    results_[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Three label and value pairs per grid row: result 5, L(e), lands in grid row 1, columns 4 and
    // 5.
    grid->addWidget(resultLabels_[row], row / 3, 2 * (row % 3));
    grid->addWidget(results_[row], row / 3, 2 * (row % 3) + 1);
  }
  return box;
}

void FormFit::BuildLayout() {
  auto* left = new QVBoxLayout;
  left->addWidget(BuildMeasurement());
  left->addWidget(BuildFacts());
  left->addWidget(BuildResults());
  auto* buttons = new QHBoxLayout;
  fit_ = MakeButton(this, QStringLiteral("Fit"), QStringLiteral("Fit"));
  use_ = MakeButton(this, QStringLiteral("Use"), QStringLiteral("Use these values"));
  return_ = MakeButton(this, QStringLiteral("Return"), QStringLiteral("Return"));
  for (QPushButton* b : {fit_, use_, return_}) buttons->addWidget(b);
  left->addLayout(buttons);
  databaseBox_ = new QCheckBox(this);
  databaseBox_->setChecked(true);
  left->addWidget(databaseBox_);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  // The width is ignored so that a long message wraps instead of widening the fixed-size window,
  // and two lines of height are reserved so that short messages do not move the layout.
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  status_->setMinimumHeight(2 * status_->fontMetrics().height());
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  left->addWidget(status_);
  left->addStretch();
  chart_ = new FitChart(this);
  auto* outer = new QHBoxLayout(this);
  outer->addLayout(left);
  outer->addWidget(chart_, 1);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  use_->setEnabled(false);
  // Checking a button from code does not emit idClicked, so the fields' enabled state has to be
  // set once by hand. BuildFacts must have run by then.
  MethodChanged();
}

// Runs at each showing because the user's units may have changed since the last one. The label for
// None has no unit and is set once in BuildFacts.
void FormFit::SetUnitLabels() {
  const Units& u = state_.units;
  methods_[static_cast<int>(VasMethod::MovingMass)]->setText(
      DriverSlotEntry(MassSlot).window.In(u));
  methods_[static_cast<int>(VasMethod::AddedMass)]->setText(QStringLiteral("Added mass - gm"));
  methods_[static_cast<int>(VasMethod::ClosedBox)]->setText(kBoxLabel.In(u));
  methods_[static_cast<int>(VasMethod::KnownVas)]->setText(DriverSlotEntry(VasSlot).window.In(u));
  coneAreaLabel_->setText(kConeAreaLabel.In(u));
  for (int row = 0; row < kFitResults; ++row)
    resultLabels_[row]->setText(kResultTexts[row].label.In(u));
}

// The design's cone area and mass are where the facts start; the user's other entries stay.
void FormFit::ShowFromMain(char mode) {
  const Units& u = state_.units;
  SetUnitLabels();
  const double area = PistonArea(state_.design), mass = state_.design.DriverData[MassSlot];
  // Each rounded text is stored with the exact value behind it, which lets Held tell an untouched
  // field from an edited one. Both must be renewed together whenever the field is filled.
  shownArea_ = {Shown(area, u.UnitFactors[AreaUnit], 2), area};
  shownMass_ = {Shown(mass, 1.0, 2), mass};
  coneArea_->setText(shownArea_.text);
  FactEdit(VasMethod::MovingMass)->setText(shownMass_.text);
  ShowStatus(QString(), false);
  // A result from an earlier fit is still in driver_, so it is written again in the current units.
  ShowResults();
  OfferDatabaseRow();
  // Wider than the main window's dialogs: it opens beside the main window, on the screen.
  if (mainWindow()) PlaceBesideMain(*this, *mainWindow());
  DuctonDialog::ShowFromMain(mode);
}

// The selected row or the open database may have changed since the offer was last worded, so it is
// worked out again.
void FormFit::FormActivate() { OfferDatabaseRow(); }

void FormFit::OfferDatabaseRow() {
  // The text None in the database window's field stands for no open database. Without one the box
  // is hidden, and UseClick relies on that.
  const bool open = database_ && database_->Edit1()->text() != QStringLiteral("None");
  databaseBox_->setVisible(open);
  if (!open) return;
  databaseBox_->setText(QStringLiteral("Also into row %1 of %2")
                            .arg(database_->SelectedRow())
                            .arg(database_->Edit1()->text()));
}

// Enables only the inputs the chosen method reads. Disabled fields keep their text and a loaded
// second measurement stays loaded, so switching back loses nothing.
void FormFit::MethodChanged() {
  const int m = methodGroup_->checkedId();
  for (int i = 1; i < kVasMethods; ++i) facts_[i]->setEnabled(i == m);
  const bool second =
      m == static_cast<int>(VasMethod::AddedMass) || m == static_cast<int>(VasMethod::ClosedBox);
  openSecond_->setEnabled(second);
  secondName_->setEnabled(second);
  coneArea_->setEnabled(m != 0);
}

void FormFit::ChooseMeasurement(bool second) {
  FileDialogRequest request;
  request.filter = QStringLiteral("Impedance (*.zma)");
  request.start = folder_;
  const QString path = ChooseFile(this, chooser_, request);
  if (!path.isEmpty()) OpenMeasurement(path, second);
}

// The return value says whether the file was read, not whether a fit came of it. A failed read
// leaves the previous measurement, its name, the folder and the last fit untouched.
bool FormFit::OpenMeasurement(const QString& path, bool second) {
  const MeasurementRead read = ReadNamedMeasurement(
      QFile::encodeName(path).toStdString(), FileKinds::RegularOnly, MeasurementKind::Impedance);
  const QString name = FileNameOnly(path);
  if (!read.ok) {
    ShowStatus(name + ": " + QString::fromStdString(read.message), true);
    return false;
  }
  folder_ = QFileInfo(path).absolutePath();
  (second ? second_ : free_) = read.measurement;
  (second ? secondName_ : freeName_)->setText(second ? "Second impedance: " + name : name);
  // Refits at once with whatever is typed. If the second file is opened before the free-air one,
  // this only asks for the latter.
  FitClick();
  return true;
}

std::optional<FitRange> FormFit::TypedRange() {
  bool bad = false;
  const std::optional<double> lo = Typed(rangeLo_, bad), hi = Typed(rangeHi_, bad);
  FitRange range;
  if (lo) range.lo = *lo;
  if (hi) range.hi = *hi;
  // Written as a negated comparison so that equal ends and NaN are refused too. An upper end of
  // 200 alone gives 0 to 200; 200 to 20 is refused.
  if (bad || !(range.hi > range.lo)) {
    ShowStatus(QStringLiteral("The fit range must be two numbers in Hz, the first below the "
                              "second, or empty for all"),
               true);
    return std::nullopt;
  }
  return range;
}

// The method's number in the design's units, the cone area, and the second fit.
std::optional<VasFact> FormFit::TypedFact() {
  // Reads secondFit_, so FitClick must have fitted the second measurement first.
  VasFact fact;
  fact.method = static_cast<VasMethod>(methodGroup_->checkedId());
  // Returns before any field is read, so unreadable text left in a disabled field cannot block a
  // fit that needs no fact.
  if (fact.method == VasMethod::None) return fact;
  bool bad = false;
  const Units& u = state_.units;
  fact.coneAreaCm2 = Held(coneArea_, shownArea_, u.UnitFactors[AreaUnit], bad);
  const bool volume = fact.method == VasMethod::ClosedBox || fact.method == VasMethod::KnownVas;
  // Only the moving mass is filled in from the design and can be held at its exact value; the
  // other facts are always typed. Volumes are converted to litres, while grams are the same in
  // both unit systems.
  if (fact.method == VasMethod::MovingMass) {
    fact.grams = Held(FactEdit(fact.method), shownMass_, 1.0, bad);
  } else {
    const double typed = Typed(FactEdit(fact.method), bad).value_or(0.0);
    (volume ? fact.litres : fact.grams) = typed * (volume ? u.UnitFactors[VolumeUnit] : 1.0);
  }
  if (bad) {
    ShowStatus(QStringLiteral("The cone area and the chosen fact must be numbers"), true);
    return std::nullopt;
  }
  // When no second file is open, secondFit_ is a blank fit without a message, so the reason is
  // supplied here. A second fit that was tried and failed keeps its own message.
  fact.second = secondFit_;
  if ((fact.method == VasMethod::AddedMass || fact.method == VasMethod::ClosedBox) && !second_)
    fact.second.message = "open the second .zma file";
  return fact;
}

void FormFit::FitClick() {
  // Both results are cleared first, so every early exit leaves no driver and ShowResults disables
  // the Use button. The step that refuses the input has already set the status.
  driver_ = FittedDriver{};
  secondFit_ = ImpedanceFit{};
  if (!free_) {
    ShowStatus(QStringLiteral("Open the driver's impedance (.zma) first"), true);
    ShowResults();
    return;
  }
  const std::optional<FitRange> range = TypedRange();
  if (range) {
    // The second measurement is fitted whenever one is loaded, even if the method does not use it,
    // because the chart draws it as well. It gets the same frequency range as the free-air one.
    if (second_) secondFit_ = FitImpedance(*second_, *range);
    const std::optional<VasFact> fact = TypedFact();
    if (fact) {
      driver_ = DriverFromFit(FitImpedance(*free_, *range), *fact);
      ShowFitStatus(fact->method);
    }
  }
  ShowResults();
}

// Why there are no values, or what may be wrong with them.
void FormFit::ShowFitStatus(VasMethod method) {
  if (!driver_.ok) {
    ShowStatus(QString::fromStdString(driver_.message), true);
    return;
  }
  QStringList lines = Warnings(driver_.fit, QString());
  if (method == VasMethod::AddedMass || method == VasMethod::ClosedBox)
    lines << Warnings(secondFit_, QStringLiteral("second impedance: "));
  ShowStatus(lines.join('\n'), false);
}

void FormFit::ShowResults() {
  const ImpedanceFit& f = driver_.fit;
  const double vasFactor = state_.units.UnitFactors[VolumeUnit];
  // Same order as kResultTexts. The plain numbers always fill their optionals, so only V(as) and
  // the moving mass can be absent on their own. L(e) goes from henries to millihenries: 0.0005
  // becomes 0.5.
  const std::optional<double> values[kFitResults] = {
      f.re,      f.fs, f.qms, f.qes, f.qts, f.le * 1000.0, driver_.vasLitres, driver_.massGrams,
      f.rmsError};
  for (int row = 0; row < kFitResults; ++row) {
    // The rows depend on the fit's ok but the Use button on the driver's, so fitted values can be
    // on view while Use stays disabled.
    const bool shown = f.ok && values[row];
    results_[row]->setText(
        shown ? Shown(*values[row], row == VasRow ? vasFactor : 1.0, kResultTexts[row].decimals)
              : QStringLiteral("-"));
  }
  use_->setEnabled(driver_.ok);
  // The chart copies the points out during the call and keeps no pointer, so the measurements may
  // be replaced later.
  chart_->Show(free_ ? &*free_ : nullptr, f, second_ ? &*second_ : nullptr, secondFit_);
}

void FormFit::UseClick() {
  if (!driver_.ok) return;
  // Must come before the database step, which copies DriverData from the design after the fitted
  // values are in it.
  PutFittedDriver(state_.design, driver_);
  // The design receives L(e) per ohm and a minimum impedance of 1.0, neither of which carries the
  // fitted ohms, so R(e) is stored separately.
  state_.importedDcResistance = driver_.fit.re;
  state_.graph.GraphCurrent = false;
  // A hidden box keeps its check mark, so the check alone is not enough. isHidden reports the
  // box's own state, whereas isVisible would also be false whenever the window itself is not
  // showing.
  if (database_ && !databaseBox_->isHidden() && databaseBox_->isChecked())
    database_->PutRowValues(database_->SelectedRow(), state_.design.DriverData);
  // With a callback set, control passes to it and this function does not hide the dialog;
  // otherwise the dialog closes back to the main window.
  if (openDriverWindow_) {
    openDriverWindow_();
  } else {
    HideAndReturn();
  }
}

void FormFit::ShowStatus(const QString& text, bool error) {
  // An empty text never counts as an error, so clearing the status also clears the error state.
  statusError_ = error && !text.isEmpty();
  SetStatusText(status_, text, statusError_);
}

}  // namespace ducton
