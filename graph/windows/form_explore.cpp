#include "graph/windows/form_explore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "entry/figure_texts.h"
#include "entry/kind_names.h"
#include "entry/numbers.h"
#include "graph/windows/explore_chart.h"
#include "graph/windows/optimize_panel.h"

namespace ducton {
namespace {

constexpr ExploreParam kParams[kExploreParams] = {
    ExploreParam::Chamber,     ExploreParam::Length,  ExploreParam::Stub,
    ExploreParam::Throat,      ExploreParam::Exit,    ExploreParam::Density,
    ExploreParam::Hemispheres, ExploreParam::PathDiff};

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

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
  // The plot and the search share one place, so the window fits a small screen.
  tabs_ = new QTabWidget(this);
  tabs_->addTab(chart_, "Max SPL");
  // The front's plot opens below the search's settings: it scrolls rather than grow the window.
  auto* search = new QScrollArea(this);
  search->setWidget(optimizer_);
  search->setWidgetResizable(true);
  search->setFrameShape(QFrame::NoFrame);
  search->setMinimumSize(optimizer_->sizeHint() +
                         QSize(search->verticalScrollBar()->sizeHint().width(), 0));
  tabs_->addTab(search, "Optimize");
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(tabs_, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addLayout(buttons);
}

FormExplore::~FormExplore() = default;

void FormExplore::BuildRows(QGridLayout* grid) {
  for (ExploreParam p : kParams) {
    Row& row = rows_[Index(p)];
    row.label = new QLabel(this);
    row.slider = new QSlider(Qt::Horizontal, this);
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
    connect(row.field, &QLineEdit::editingFinished, this, [this, p] { FieldEdited(p); });
  }
  taper_ = new QComboBox(this);
  taper_->setObjectName("Taper");
  for (int kind = 0; kind < kTaperKinds; ++kind) taper_->addItem(TaperKindName(kind).list);
  grid->addWidget(new QLabel("Taper", this), kExploreParams, 0);
  grid->addWidget(taper_, kExploreParams, 1);
  connect(taper_, qOverload<int>(&QComboBox::currentIndexChanged), this, &FormExplore::TaperChosen);
}

void FormExplore::BuildFigures(QGridLayout* grid) {
  const std::vector<FigureRow> rows = FigureRows({}, state_.design, state_.units);
  for (std::size_t i = 0; i < figureValues_.size(); ++i) {
    figureLabels_[i] = new QLabel(Text(rows[i].first), this);
    grid->addWidget(figureLabels_[i], static_cast<int>(i), 0);
    figureValues_[i] = new QLabel(this);
    figureValues_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(figureValues_[i], static_cast<int>(i), 1);
  }
}

void FormExplore::BuildOptimizer() {
  optimizer_ = new OptimizePanel(this);
  optimizer_->SetApply([this](const Design& d) { TakeSearchDesign(d); });
  connect(optimizer_, &OptimizePanel::StartRequested, this, [this] {
    if (session_) optimizer_->Start(state_.design, state_.settings);
  });
  connect(optimizer_, &OptimizePanel::FrontRequested, this, [this] {
    if (session_) optimizer_->StartFront(state_.design, state_.settings);
  });
  connect(optimizer_, &OptimizePanel::FiguresLimitsChanged, this, [this] {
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

void FormExplore::SetCallbacks(std::function<void()> repaint, Finished finished) {
  repaint_ = std::move(repaint);
  finished_ = std::move(finished);
}

void FormExplore::Open() {
  if (!session_) {
    GraphContext g = state_.graphContext();
    session_ = std::make_unique<ExploreSession>(g);
    for (ExploreParam p : kParams) {
      ranges_[Index(p)] = DefaultRange(p, ParamValue(state_.design, state_.settings, p));
    }
    optimizer_->Reset(state_.design, state_.settings, state_.units);
    ShowControls();
    Step();
  }
  show();
  raise();
  activateWindow();
}

void FormExplore::ShowUnits() {
  if (!session_) return;  // Open shows the units there are then
  optimizer_->ShowUnits(state_.units);
  ShowControls();
  ShowFigures();
}

void FormExplore::FollowPathEntry() {
  if (!session_) return;
  ParamRange& range = ranges_[Index(ExploreParam::PathDiff)];
  range = WidenedRange(range, state_.settings.PathDiff);
  ShowControls();
  Step();
}

void FormExplore::ShowControls() {
  for (ExploreParam p : kParams) {
    Row& row = rows_[Index(p)];
    const double value = ParamValue(state_.design, state_.settings, p);
    row.label->setText(Text(ParamLabel(state_.units, p)));
    row.field->setText(Text(ShowParam(state_.units, p, value)));
    const QSignalBlocker blocker(row.slider);
    row.slider->setValue(SliderPosition(ranges_[Index(p)], value));
    const bool available = ParamAvailable(state_.design, p);
    row.slider->setEnabled(available);
    row.field->setEnabled(available);
  }
  const QSignalBlocker blocker(taper_);
  taper_->setCurrentIndex(state_.design.TaperKind);
}

void FormExplore::SliderMoved(ExploreParam p, int position) {
  if (!session_) return;
  SetParam(state_.design, state_.settings, p, SliderValue(ranges_[Index(p)], position));
  rows_[Index(p)].field->setText(
      Text(ShowParam(state_.units, p, ParamValue(state_.design, state_.settings, p))));
  Step();
}

void FormExplore::FieldEdited(ExploreParam p) {
  if (!session_) return;
  const std::optional<double> typed = ReadNumber(rows_[Index(p)].field->text().toStdString());
  if (typed) {
    const double value = *typed * ParamFactor(state_.units, p);
    ranges_[Index(p)] = WidenedRange(ranges_[Index(p)], value);
    SetParam(state_.design, state_.settings, p, value);
  }
  ShowControls();
  Step();
}

void FormExplore::TaperChosen(int kind) {
  if (!session_) return;
  SetTaper(state_.design, kind);
  ShowControls();
  Step();
}

void FormExplore::Step() {
  GraphContext g = state_.graphContext(repaint_);
  const SweepStatus status = session_->Step(g, optimizer_->FiguresBand());
  status_->setText(status.ok ? QString()
                             : QStringLiteral("The sweep failed: %1").arg(Text(status.message)));
  ShowFigures();
}

void FormExplore::ShowFigures() {
  const DesignFigures& f = session_->Figures();
  const std::vector<FigureRow> rows =
      FigureRows(f, state_.design, state_.units, optimizer_->FiguresBand());
  for (std::size_t i = 0; i < figureValues_.size(); ++i) {
    figureLabels_[i]->setText(Text(rows[i].first));
    figureValues_[i]->setText(Text(rows[i].second));
  }
  const bool over = ExitVelocityOver(f, optimizer_->ExitVelocityLimit());
  figureValues_[kExitVelocityRow]->setStyleSheet(over ? "color: red" : "");
  chart_->Show(session_->Limits());
}

void FormExplore::KeepClick() { Finish(true); }

void FormExplore::RevertClick() {
  optimizer_->Stop();
  if (session_) {
    GraphContext g = state_.graphContext(repaint_);
    session_->Revert(g);
  }
  Finish(false);
}

void FormExplore::Finish(bool kept) {
  optimizer_->Stop();
  if (!session_) return;
  const std::vector<GraphKind> live = session_->Kinds();
  session_.reset();
  hide();
  if (finished_) finished_(kept, live);
}

void FormExplore::closeEvent(QCloseEvent* e) {
  Finish(true);
  QWidget::closeEvent(e);
}

}  // namespace ducton
