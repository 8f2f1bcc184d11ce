/*
 * Runs the explorer window, where sliders, fields, lists or a search change the shared design and
 * each change sweeps and draws it at once. A session, started by Open through TakeReference, holds
 * the reference that Revert goes back to, and Finish ends it for Keep, Revert and closing alike. A
 * control writes to the design, then Step sweeps it and ShowFigures shows the outcome. When a
 * main-window command takes over, AwaitReference hands out the live curves and the window waits;
 * CatchUp then asks the main window for a new reference before the next edit counts. Session,
 * flags and ranges must therefore change together.
 */
#include "graph/windows/form_explore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/end_port.h"
#include "entry/figure_texts.h"
#include "entry/kind_names.h"
#include "entry/numbers.h"
#include "entry/pipe_entry.h"
#include "graph/windows/explore_chart.h"
#include "graph/windows/front_chart.h"
#include "graph/windows/optimize_panel.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The window is a child of the main window, which deletes it, yet stands on the screen as a window
// of its own. No session exists until Open, so handlers that can run earlier check session_ first.
FormExplore::FormExplore(AppState& state, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), state_(state) {
  setObjectName("FormExplore");
  setWindowTitle("Explore");
  auto* controls = new QGridLayout;
  BuildRows(controls);
  auto* figures = new QGridLayout;
  BuildFigures(figures);
  chart_ = new ExploreChart(this);
  BuildOptimizer();

  auto* keep = new QPushButton("Keep", this);
  keep->setObjectName("Keep");
  auto* revert = new QPushButton("Revert", this);
  revert->setObjectName("Revert");
  connect(keep, &QPushButton::clicked, this, &FormExplore::KeepClick);
  connect(revert, &QPushButton::clicked, this, &FormExplore::RevertClick);
  status_ = new QLabel(this);
  status_->setStyleSheet("color: red");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status_, 1);
  buttons->addWidget(keep);
  buttons->addWidget(revert);

  auto* left = new QVBoxLayout;
  left->addLayout(controls);
  left->addLayout(figures);
  left->addStretch(1);
  // Puts the chart and the search panel into tabs, so both must have been made by now.
  BuildTabs();
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(tabs_, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addLayout(buttons);
  // Done last, so that the search goes through a finished window and also finds fields nested in
  // its panels.
  for (QLineEdit* field : findChildren<QLineEdit*>()) field->installEventFilter(this);
}

// The children outlive this window's members while QWidget's destructor hides them: the focus
// leaving a field would otherwise reach a handler of a window already gone.
FormExplore::~FormExplore() {
  for (QObject* child : findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
}

// Builds one row per slider variable at the grid row given by Index(p), the same index that rows_
// and ranges_ use. The two lists come below, at rows kExploreParams and kExploreParams + 1.
void FormExplore::BuildRows(QGridLayout* grid) {
  for (ExploreParam p : SliderVariables()) {
    Row& row = rows_[Index(p)];
    row.label = new QLabel(this);
    row.slider = new QSlider(Qt::Horizontal, this);
    // Positions are whole steps, not values: ranges_ gives them their meaning, so a widened range
    // changes what the same position stands for.
    row.slider->setRange(0, kSliderSteps);
    row.slider->setSingleStep(5);
    row.slider->setPageStep(50);
    row.slider->setMinimumWidth(180);
    row.field = new QLineEdit(this);
    row.field->setFixedWidth(80);
    row.field->setToolTip("A value beyond the slider's ends widens its range");
    const int r = static_cast<int>(Index(p));
    grid->addWidget(row.label, r, 0);
    grid->addWidget(row.slider, r, 1);
    grid->addWidget(row.field, r, 2);
    connect(row.slider, &QSlider::valueChanged, this, [this, p](int v) { SliderMoved(p, v); });
    // The chart is told of a drag at both ends; Finish clears the state for a drag that never sees
    // its release.
    connect(row.slider, &QSlider::sliderPressed, this, [this] { chart_->SetDragging(true); });
    connect(row.slider, &QSlider::sliderReleased, this, [this] { chart_->SetDragging(false); });
    connect(row.field, &QLineEdit::editingFinished, this, [this, p] { FieldEdited(p); });
  }
  taper_ = new QComboBox(this);
  taper_->setObjectName("Taper");
  // Items are added in the order of the taper kinds, so the list's index is the kind itself and
  // can be stored unchanged.
  for (int kind = 0; kind < kTaperKinds; ++kind) taper_->addItem(TaperKindName(kind).list);
  grid->addWidget(new QLabel("Taper", this), kExploreParams, 0);
  grid->addWidget(taper_, kExploreParams, 1);
  // Connected after the items are in, because the first item added to an empty list already
  // changes the current index and would call the handler.
  connect(taper_, qOverload<int>(&QComboBox::currentIndexChanged), this, &FormExplore::TaperChosen);
  wiring_ = new QComboBox(this);
  wiring_->setObjectName("Wiring");
  // Index 0 is the wiring that is not series and index 1 the series one, which lets the index
  // serve as the variable's value.
  for (const bool series : {false, true}) wiring_->addItem(WiringName(series));
  grid->addWidget(new QLabel(Text(VariableLabel(state_.units, PipeVariable::Wiring)), this),
                  kExploreParams + 1, 0);
  grid->addWidget(wiring_, kExploreParams + 1, 1);
  connect(wiring_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &FormExplore::WiringChosen);
}

void FormExplore::BuildFigures(QGridLayout* grid) {
  // Empty figures are enough here, as only the captions are used. FigureRows must give at least as
  // many rows as figureValues_ holds, since the loop does not check.
  const std::vector<FigureRow> rows = FigureRows({}, state_.design, state_.units);
  for (std::size_t i = 0; i < figureValues_.size(); ++i) {
    figureLabels_[i] = new QLabel(Text(rows[i].first), this);
    grid->addWidget(figureLabels_[i], static_cast<int>(i), 0);
    figureValues_[i] = new QLabel(this);
    figureValues_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(figureValues_[i], static_cast<int>(i), 1);
  }
}

// The plot and the search share one place, so the window fits a small screen; the front has a
// tab of its own, so its plot is seen whole.
void FormExplore::BuildTabs() {
  tabs_ = new QTabWidget(this);
  tabs_->addTab(chart_, "Max SPL");
  auto* search = new QScrollArea(this);  // scrolls on a screen too small for it
  search->setWidget(optimizer_);
  search->setWidgetResizable(true);
  search->setFrameShape(QFrame::NoFrame);
  // The scroll bar's width is added so that a bar appearing does not cut into the panel's own
  // width.
  search->setMinimumSize(optimizer_->sizeHint() +
                         QSize(search->verticalScrollBar()->sizeHint().width(), 0));
  tabs_->addTab(search, "Optimize");
  const int front = tabs_->addTab(optimizer_->Front(), "Front");
  // There is nothing to see until a front is found; the first FrontFound enables the tab, and it
  // stays enabled for later sessions.
  tabs_->setTabEnabled(front, false);
  connect(optimizer_, &OptimizePanel::FrontFound, this, [this] {
    // The tab is looked up by its widget, so this goes on working if tabs are added or moved.
    tabs_->setTabEnabled(tabs_->indexOf(FrontTab()), true);
    tabs_->setCurrentWidget(FrontTab());
  });
}

QWidget* FormExplore::FrontTab() const { return optimizer_->Front(); }

void FormExplore::BuildOptimizer() {
  optimizer_ = new OptimizePanel(this);
  optimizer_->SetApply([this](const Design& d) { TakeSearchDesign(d); });
  connect(optimizer_, &OptimizePanel::StartRequested, this, [this] {
    // A main-window command may have left a new design, so the reference is brought up to date
    // before the search takes its starting point. ShowControls afterwards locks the controls for
    // as long as the search runs.
    CatchUp();
    if (session_) optimizer_->Start(state_.design, state_.settings);
    ShowControls();
  });
  connect(optimizer_, &OptimizePanel::FrontRequested, this, [this] {
    CatchUp();
    if (session_) optimizer_->StartFront(state_.design, state_.settings);
    ShowControls();
  });
  connect(optimizer_, &OptimizePanel::Finished, this, [this] {
    // Unlocks the controls, now that the search no longer owns the design.
    if (session_) ShowControls();
  });
  connect(optimizer_, &OptimizePanel::FiguresLimitsChanged, this, [this] {
    // The band and the limits enter the figures, so the same design is swept and shown again.
    if (session_) Step();
  });
}

// The search's best so far, or the design as it was when the search is cancelled.
void FormExplore::TakeSearchDesign(const Design& d) {
  if (!session_) return;
  state_.design = d;
  ShowControls();
  Step();
}

// The repaint runs through the graph context during a step or a revert, finished once when a
// session ends, and catchUp when a new reference is due. The last two may be empty.
void FormExplore::SetCallbacks(std::function<void()> repaint, Finished finished,
                               std::function<void()> catchUp) {
  repaint_ = std::move(repaint);
  finished_ = std::move(finished);
  catchUp_ = std::move(catchUp);
}

// Starts a session when there is none, and otherwise only brings the window to the front with its
// state untouched.
void FormExplore::Open() {
  if (!session_) {
    if (searchSettingsShown_) {
      // From the second session on, the panel is not reset and only follows the units, so the
      // search settings of the last session remain.
      optimizer_->ShowUnits(state_.units);
    } else {
      optimizer_->Reset(state_.design, state_.settings, state_.units);
      searchSettingsShown_ = true;
    }
    // The reference is taken before the first step, so that Revert can return to the state from
    // before the explorer drew anything.
    TakeReference();
    Step();
  }
  if (!placed_ && firstPlace_) {
    // The place depends on the window's size, so the size is settled first. This happens once;
    // later openings leave the window where the user put it.
    adjustSize();  // with the values and figures shown
    move(firstPlace_(size()));
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
}

// Gives the drawn curves to the main window and marks the reference as outdated. The session
// itself stays, so the window remains open and usable until TakeReference replaces it.
std::vector<GraphKind> FormExplore::AwaitReference() {
  if (!session_) return {};
  optimizer_->Stop();  // its best so far is drawn first
  // Read after the stop, which may still draw, and before drawn_ is cleared, which would make the
  // list empty.
  const std::vector<GraphKind> live = LiveCurves();
  awaitingReference_ = true;
  drawn_ = false;  // the curves drawn so far are the main window's now
  return live;
}

// Empty without a session, after a failed step, and between a hand-over and the next step.
std::vector<GraphKind> FormExplore::LiveCurves() const {
  return session_ && drawn_ ? session_->Kinds() : std::vector<GraphKind>{};
}

// Makes the design as it now stands the new reference. The slider ranges start afresh around its
// values, so widening done by earlier entries is lost, and they must be set before ShowControls
// turns values into positions.
void FormExplore::TakeReference() {
  awaitingReference_ = false;
  drawn_ = false;
  GraphContext g = state_.graphContext();
  session_ = std::make_unique<ExploreSession>(g, optimizer_->FiguresBand());
  for (ExploreParam p : SliderVariables()) {
    ranges_[Index(p)] = DefaultRange(p, VariableValue(state_.design, state_.settings, p));
  }
  optimizer_->ShowAvailable(state_.design);
  ShowControls();
  ShowFigures();
}

// Asks the main window to finish its pending work, which normally ends in TakeReference. While one
// of its dialogs is still shown nothing happens and the flag stays set, so the next edit asks
// again.
void FormExplore::CatchUp() {
  if (awaitingReference_ && catchUp_) catchUp_();
}

void FormExplore::ShowUnits() {
  if (!session_) return;  // Open shows the units there are then
  optimizer_->ShowUnits(state_.units);
  ShowControls();
  ShowFigures();
}

// Called after the main window has committed its path field. The range is widened first, so that
// the slider can stand at a value beyond its former ends.
void FormExplore::FollowPathEntry() {
  if (!session_ || awaitingReference_) return;  // the new reference holds the path
  ParamRange& range = ranges_[Index(ExploreParam::PathDiff)];
  range = WidenedRange(range, state_.settings.PathDiff);
  ShowControls();
  Step();
}

// While a search runs the design is the search's: an edit would be overwritten when it ends.
void FormExplore::ShowControls() {
  const bool editable = !optimizer_->Running();
  for (ExploreParam p : SliderVariables()) {
    Row& row = rows_[Index(p)];
    const double value = VariableValue(state_.design, state_.settings, p);
    row.label->setText(Text(VariableLabel(state_.units, p)));
    row.field->setText(Text(ShowVariable(state_.units, p, value)));
    // Without the blocker, setting the position would call SliderMoved, and a typed value lying
    // between two steps would be replaced in the design by the value of the step.
    const QSignalBlocker blocker(row.slider);
    row.slider->setValue(SliderPosition(ranges_[Index(p)], value));
    const bool available = VariableAvailable(state_.design, p);
    row.slider->setEnabled(available && editable);
    // During a search the field stays enabled but read-only, so its figure can still be read and
    // copied; a slider has no such state and is disabled.
    row.field->setEnabled(available);
    row.field->setReadOnly(!editable);
  }
  const QSignalBlocker blocker(taper_);
  // Blocked like the sliders, since TaperChosen would otherwise start a step of its own.
  taper_->setCurrentIndex(state_.design.TaperKind);
  taper_->setEnabled(editable);
  ShowWiring();
}

// One driver has no wiring to choose.
void FormExplore::ShowWiring() {
  const QSignalBlocker blocker(wiring_);
  wiring_->setCurrentIndex(
      static_cast<int>(VariableValue(state_.design, state_.settings, PipeVariable::Wiring)));
  wiring_->setEnabled(!optimizer_->Running() &&
                      VariableValue(state_.design, state_.settings, PipeVariable::DriverCount) > 1);
}

// Writes the value of the position into the design and then shows what the design holds, not what
// was asked for. The other rows stay as they are, which leaves the slider alone under the mouse.
void FormExplore::SliderMoved(ExploreParam p, int position) {
  CatchUp();
  if (!session_) return;
  SetVariable(state_.design, state_.settings, p, SliderValue(ranges_[Index(p)], position));
  rows_[Index(p)].field->setText(
      Text(ShowVariable(state_.units, p, VariableValue(state_.design, state_.settings, p))));
  // The driver count decides whether there is a wiring to choose: going from 1 to 2 enables the
  // list.
  if (p == PipeVariable::DriverCount) ShowWiring();
  Step();
}

void FormExplore::FieldEdited(ExploreParam p) {
  CatchUp();
  if (!session_ || optimizer_->Running()) return;
  const std::optional<double> typed = ReadNumber(rows_[Index(p)].field->text().toStdString());
  // Turns the typed number into the design's unit: with a factor of 0.01, a typed 25 becomes 0.25.
  // The 0.0 for a text that is no number is not used, as the test below needs typed as well.
  const double value = typed.value_or(0.0) * VariableFactor(state_.units, p);
  // A value the entry windows would refuse is refused as a text that is no number.
  if (typed && !VariableEntryRefused(state_.design, state_.settings, p, value)) {
    ranges_[Index(p)] = WidenedRange(ranges_[Index(p)], value);
    SetVariable(state_.design, state_.settings, p, value);
  }
  // Runs after a refusal too, and then puts the design's value back in place of the refused text.
  ShowControls();
  Step();
}

void FormExplore::TaperChosen(int kind) {
  CatchUp();
  if (!session_) return;
  SetVariable(state_.design, state_.settings, PipeVariable::Taper, kind);
  // All rows are shown again, because the availability of a variable is judged from the design,
  // which has just changed.
  ShowControls();
  Step();
}

void FormExplore::WiringChosen(int index) {
  CatchUp();
  if (!session_) return;
  SetVariable(state_.design, state_.settings, PipeVariable::Wiring, index);
  Step();
}

// Sweeps and draws the design as it stands. The caller must have made sure that a session exists.
void FormExplore::Step() {
  GraphContext g = state_.graphContext(repaint_);
  const SweepStatus status = session_->Step(g, optimizer_->FiguresBand());
  drawn_ = status.ok;  // a failed step leaves the reference alone
  status_->setText(status.ok ? QString()
                             : QStringLiteral("The sweep failed: %1").arg(Text(status.message)));
  // Needed after a failure as well, to empty the figures and the plot of a design without results.
  ShowFigures();
}

// A design the sweep could not solve has no figures: its fields and the plot stay empty.
void FormExplore::ShowFigures() {
  const bool shown = session_->HasFigures();
  const DesignFigures& f = session_->Figures();
  // The captions are made anew with the values, since they can change with the units and the band.
  const std::vector<FigureRow> rows =
      FigureRows(f, state_.design, state_.units, optimizer_->FiguresBand());
  for (std::size_t i = 0; i < figureValues_.size(); ++i) {
    figureLabels_[i]->setText(Text(rows[i].first));
    figureValues_[i]->setText(shown ? Text(rows[i].second) : QString());
  }
  // Without figures nothing counts as over the limit, so an empty field does not stay marked red.
  const bool over = shown && ExitVelocityOver(f, optimizer_->ExitVelocityLimit());
  // A style sheet set anew restyles the label even when unchanged.
  const QString style = over ? QStringLiteral("color: red") : QString();
  QLabel* velocity = figureValues_[kExitVelocityRow];
  if (velocity->styleSheet() != style) velocity->setStyleSheet(style);
  if (shown) {
    chart_->Show(session_->Limits(), HasPort(state_.design));
  } else {
    chart_->Clear();
  }
}

void FormExplore::KeepClick() {
  CatchUp();
  Finish(true);
}

void FormExplore::RevertClick() {
  CatchUp();
  // The search must end before the revert: stopping it can still write its design into the state,
  // which would undo the revert if left to Finish.
  optimizer_->Stop();
  if (session_) {
    GraphContext g = state_.graphContext(repaint_);
    session_->Revert(g);
  }
  Finish(false);
}

// The common end of Keep, Revert and closing. A second call, such as closing after Keep, finds no
// session and returns, so the main window is told once per session.
void FormExplore::Finish(bool kept) {
  optimizer_->Stop();
  if (!session_) return;
  // Read while the session still exists, as the list comes from it.
  const std::vector<GraphKind> live = LiveCurves();
  // Released before hide, because hiding takes the focus from a field and the edit this reports
  // must find no session to change.
  session_.reset();
  awaitingReference_ = false;
  chart_->SetDragging(false);  // a drag that the window's end cut short
  hide();
  if (finished_) finished_(kept, live);
}

bool FormExplore::event(QEvent* e) {
  // Queued: the dialog left for this window hands over its entries on its deactivation,
  // which comes after this window's activation.
  if (e->type() == QEvent::WindowActivate && awaitingReference_) {
    // CatchUp tests the flag again when the timer fires, so nothing is done twice if the reference
    // has been taken by then.
    QTimer::singleShot(0, this, &FormExplore::CatchUp);
  }
  return QWidget::event(e);
}

// Watches the fields of this window. The actions compared with are those the main window has added
// here, so its command keys work while a field has the focus.
bool FormExplore::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride &&
      IsShortcutOf(actions(), *static_cast<QKeyEvent*>(e))) {
    e->ignore();  // the command runs; the field must not take the key as an editing key
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void FormExplore::closeEvent(QCloseEvent* e) {
  // Closing counts as Keep: pending main-window work is taken in first, then the explored design
  // stays.
  CatchUp();
  Finish(true);
  QWidget::closeEvent(e);
}

}  // namespace ducton
