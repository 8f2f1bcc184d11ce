/*
 * Reads the search's ranges, limits and objective from the fields, runs the search on a worker
 * thread and shows its progress and outcome. Start and StartFront go through Prepare, which checks
 * the entries and sets up a fresh Shared, and then Launch, which starts the thread and the timer.
 * The worker writes to Shared under its lock and touches no widget; Poll, on the timer, copies
 * from it and passes better designs to apply_. When the worker is done, Join ends the run and
 * shows the result or the front. Reset must come first, as it fills the labels and bounds.
 */
#include "graph/windows/optimize_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "entry/explore_params.h"
#include "entry/number_text.h"
#include "entry/numbers.h"
#include "graph/windows/front_chart.h"
#include "search/rounding.h"
#include "search/search_defaults.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

// The variable of each row; the explorer's slider range of each gives the default bounds.
PipeVariable RowVariable(int i) { return RangeVariables()[static_cast<std::size_t>(i)]; }

constexpr int kPollMs = 40;
// The tooltip of the Front button says six in words, so it has to change along with this number.
constexpr int kFrontCaps = 6;
// The status can hold the result, the note on the exit velocity limit and the note on the bounds,
// each starting on a line of its own.
constexpr int kStatusLines = 3;

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString MaxVolumeLabel(const Units& u) {
  return u.MetricUnits ? "Max. volume - liters" : "Max. volume - cu ft";
}

std::optional<double> Read(const QLineEdit* field) {
  return ReadNumber(field->text().toStdString());
}

std::string ShowHz(double hz) { return QString::number(hz, 'g', 6).toStdString() + " Hz"; }

// Until a design meets the limits, the best value is kept out of the text. Four significant digits
// are shown: 34.567 becomes "best F3 34.57 Hz".
QString StatusText(long evaluated, bool feasible, double best, bool flat) {
  if (!feasible) return QStringLiteral("%1 designs, none within the limits yet").arg(evaluated);
  return QStringLiteral("%1 designs, best %2 %3")
      .arg(evaluated)
      .arg(flat ? "RMS" : "F3")
      .arg(QString::number(best, 'g', 4) + (flat ? " dB" : " Hz"));
}

const QColor kBoundMark{255, 230, 150};  // a bound field the answer sits on

// One line for the values on a bound of their ranges, so that the status keeps its room: each
// value once, and which bound only for a single value, as its marked field shows it anyway.
QString BoundNote(const std::vector<BoundReached>& reached, const Units& units) {
  QStringList values;
  for (std::size_t i = 0; i < reached.size(); ++i) {
    const PipeVariable v = reached[i].variable;
    // Two bounds of one variable are recognised by being neighbours in the list, so its entries
    // must stay grouped by variable.
    if (i > 0 && v == reached[i - 1].variable) continue;  // a range within one step
    values << QString::fromLatin1(RowOf(v).name) + " " +
                  Text(ShowWithUnit(units, v, reached[i].value));
  }
  if (values.isEmpty()) return {};
  QString note;
  if (values.size() > 1) {
    const QString last = values.takeLast();
    note = QStringLiteral("%1 and %2 are at their bounds: widen the ranges.")
               .arg(values.join(", "), last);
  } else {
    // One value from two entries means that the range is so narrow that the value sits on both
    // ends. reached[0] exists here, since an empty list has returned above.
    const char* side = reached.size() > 1 ? "upper and lower bounds"
                       : reached[0].upper ? "upper bound"
                                          : "lower bound";
    note = QStringLiteral("%1 is at its %2: widen the range.").arg(values[0], side);
  }
  note[0] = note[0].toUpper();
  return note;
}

}  // namespace

OptimizePanel::OptimizePanel(QWidget* parent) : QGroupBox("Optimize", parent) {
  setObjectName("OptimizePanel");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Vary", this), 0, 0);
  grid->addWidget(new QLabel("From", this), 0, 1);
  grid->addWidget(new QLabel("To", this), 0, 2);
  for (int i = 0; i < kSearchVariables; ++i) {
    Row& r = rows_[i];
    r.vary = new QCheckBox(this);
    r.lo = new QLineEdit(this);
    r.hi = new QLineEdit(this);
    r.lo->setFixedWidth(70);
    r.hi->setFixedWidth(70);
    grid->addWidget(r.vary, i + 1, 0);
    grid->addWidget(r.lo, i + 1, 1);
    grid->addWidget(r.hi, i + 1, 2);
  }
  int row = kSearchVariables + 1;
  tapers_ = new QCheckBox("Try the linear, conic and exponential tapers", this);
  grid->addWidget(tapers_, row++, 0, 1, 3);
  // The field parameter is a reference to the member pointer, so the member itself is set here.
  // row is shared with the code around the lambda, so the order of the calls is the order on the
  // panel.
  auto addField = [&](const char* label, const QString& value, QLineEdit*& field) {
    grid->addWidget(new QLabel(label, this), row, 0);
    field = new QLineEdit(value, this);
    field->setFixedWidth(70);
    grid->addWidget(field, row++, 1);
  };
  maxVolumeLabel_ = new QLabel(this);
  grid->addWidget(maxVolumeLabel_, row, 0);
  maxVolume_ = new QLineEdit(this);
  maxVolume_->setFixedWidth(70);
  grid->addWidget(maxVolume_, row++, 1);
  const auto shortest = [](double value) { return Text(ShortestText(value)); };
  addField("Max. peak, dB", shortest(kDefaultMaxPeakDb), maxPeak_);
  addField("Max. dip, dB", shortest(kDefaultMaxDipDb), maxDip_);
  addField("Peak top, Hz", shortest(PeakTop(ReferenceBand{})), peakTop_);
  peakTop_->setToolTip("Peak is judged from F3 up to here");
  addField("Max. exit velocity, m/s", shortest(kDefaultMaxExitVelocity), maxExitVelocity_);
  maxExitVelocity_->setToolTip("At the Max SPL drive, up to the band's top; 0: none");
  addField("Designs, at most", QString::number(kDefaultBudget), budget_);
  objective_ = new QComboBox(this);
  objective_->addItem("Lowest F3");
  objective_->addItem("Flattest");
  grid->addWidget(new QLabel("Objective", this), row, 0);
  grid->addWidget(objective_, row++, 1, 1, 2);
  progress_ = new QProgressBar(this);
  grid->addWidget(progress_, row++, 0, 1, 3);
  optimize_ = new QPushButton("Optimize", this);
  optimize_->setObjectName("Optimize");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("CancelOptimize");
  front_ = new QPushButton("Front", this);
  front_->setObjectName("Front");
  front_->setToolTip("The lowest F3 for six volumes up to the max. volume");
  grid->addWidget(front_, row, 0);
  grid->addWidget(optimize_, row, 1);
  grid->addWidget(cancel_, row++, 2);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  // Room for the result and its bounds from the start, so that the tab need not scroll for them.
  status_->setMinimumHeight(kStatusLines * status_->fontMetrics().lineSpacing());
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(status_, row++, 0, 1, 3);
  frontChart_ = new FrontChart(this);  // the owner places it
  connect(front_, &QPushButton::clicked, this, &OptimizePanel::FrontRequested);
  for (QLineEdit* field : {peakTop_, maxExitVelocity_}) {
    connect(field, &QLineEdit::editingFinished, this, &OptimizePanel::FiguresLimitsChanged);
  }
  // The index is that of the entry and not of the drawn point, so it fits frontResults_ even where
  // caps without a design are left out. During a search a click must not replace the design.
  connect(frontChart_, &FrontChart::PointChosen, this, [this](int i) {
    if (!Running() && apply_ && i < static_cast<int>(frontResults_.size())) {
      apply_(frontResults_[static_cast<std::size_t>(i)].best);
    }
  });
  timer_ = new QTimer(this);
  timer_->setInterval(kPollMs);
  connect(timer_, &QTimer::timeout, this, &OptimizePanel::Poll);
  connect(optimize_, &QPushButton::clicked, this, &OptimizePanel::StartRequested);
  connect(cancel_, &QPushButton::clicked, this, &OptimizePanel::Cancel);
  ShowRunning(false);
}

// The worker uses plain pointers to shared_ and cancelFlag_, so it must end before these members
// go; a std::thread destroyed while joinable would also end the program. The flag is set first to
// keep the wait short.
OptimizePanel::~OptimizePanel() {
  cancelFlag_ = true;
  if (worker_.joinable()) worker_.join();
}

void OptimizePanel::Reset(const Design& design, const SimSettings& settings, const Units& units) {
  units_ = units;
  for (int i = 0; i < kSearchVariables; ++i) {
    const PipeVariable p = RowVariable(i);
    const ParamRange r = DefaultRange(p, VariableValue(design, settings, p));
    rows_[i].vary->setText(Text(VariableLabel(units, p)));
    rows_[i].vary->setChecked(VariableAvailable(design, p) && RowOf(p).tickedAtFirst);
    rows_[i].lo->setText(Text(ShowVariable(units, p, r.lo)));
    rows_[i].hi->setText(Text(ShowVariable(units, p, r.hi)));
  }
  maxVolumeLabel_->setText(MaxVolumeLabel(units));
  // The max. volume has no variable of its own, so it borrows the chamber's unit; ShowUnits and
  // ReadSettings convert it the same way.
  maxVolume_->setText(
      Text(ShowVariable(units, PipeVariable::Chamber, design.PipeData[VolumeSlot])));
  tapers_->setChecked(design.TaperKind != Special);
  ShowAvailable(design);
  status_->clear();
  progress_->reset();
  ClearBoundMarks();
}

// The tick on a box that gets disabled stays, and ReadSettings passes over it, so the choice is
// back when the design allows the value again.
void OptimizePanel::ShowAvailable(const Design& design) {
  for (int i = 0; i < kSearchVariables; ++i) {
    rows_[i].vary->setEnabled(VariableAvailable(design, RowVariable(i)));
  }
  tapers_->setEnabled(design.TaperKind != Special);
}

void OptimizePanel::ShowUnits(const Units& units) {
  const auto reshow = [&](QLineEdit* field, PipeVariable p) {
    field->setText(Text(ReshowVariable(units_, units, p, field->text().toStdString())));
  };
  for (int i = 0; i < kSearchVariables; ++i) {
    const PipeVariable p = RowVariable(i);
    rows_[i].vary->setText(Text(VariableLabel(units, p)));
    reshow(rows_[i].lo, p);
    reshow(rows_[i].hi, p);
  }
  maxVolumeLabel_->setText(MaxVolumeLabel(units));
  reshow(maxVolume_, PipeVariable::Chamber);
  // Set after the conversions above, which read the old units from units_, and before PlotFront,
  // which needs the new ones.
  units_ = units;
  if (!frontResults_.empty()) PlotFront();
}

// Fills s in metric from the fields and returns an empty string, or else the reason for the status
// line. On a fault s may be half filled, so the caller must drop it. Tests such as !(x >= y) also
// refuse a NaN, which x < y would let through.
std::string OptimizePanel::ReadSettings(SearchSettings& s) const {
  for (int i = 0; i < kSearchVariables; ++i) {
    if (!rows_[i].vary->isChecked() || !rows_[i].vary->isEnabled()) continue;
    const PipeVariable p = RowVariable(i);
    const std::string label = VariableLabel(units_, p);
    for (const QLineEdit* field : {rows_[i].lo, rows_[i].hi}) {
      if (!Read(field)) return label + ": " + NoNumberReason(field->text().toStdString()) + ".";
    }
    const double lo = *Read(rows_[i].lo), hi = *Read(rows_[i].hi);
    if (lo > hi) return "Each varied value needs From <= To.";
    const double f = VariableFactor(units_, p);
    const VariableRange range{p, lo * f, hi * f, 0};
    // The one rule a window's bounds can break: the least value the variable takes.
    if (!BoundsRuleBroken(range).empty()) {
      return label + ": From is at least " + ShowVariable(units_, p, RowOf(p).least) + ".";
    }
    s.vary.push_back(range);
  }
  if (tapers_->isChecked() && tapers_->isEnabled()) {
    s.vary.push_back({PipeVariable::Taper, 0, 2, 0});
  }
  if (s.vary.empty()) return "Choose the values to vary.";
  const std::optional<double> volume = Read(maxVolume_), peak = Read(maxPeak_), dip = Read(maxDip_),
                              budget = Read(budget_);
  if (!volume || !(*volume > 0)) return "The max. volume must be a positive number.";
  if (!peak || !dip || *peak < 0 || *dip < 0) return "The max. peak and dip must be dB >= 0.";
  if (!budget) return "Designs, at most: " + NoNumberReason(budget_->text().toStdString()) + ".";
  // With the count held between 1 and kMostDesigns, the cast to long below is in range. It cuts
  // fractions, so 1500.7 gives 1500, while 0.5 is refused here and not cut to 0.
  if (!(*budget >= 1)) return "The designs must be 1 or more.";
  if (*budget > kMostDesigns)
    return "The designs must be at most " + std::to_string(kMostDesigns) + ".";
  const std::optional<double> peakTop = Read(peakTop_), velocity = Read(maxExitVelocity_);
  if (!peakTop || !(*peakTop >= s.goal.band.hi) || !std::isfinite(*peakTop)) {
    return "The peak top must be at least the band's top, " + ShowHz(s.goal.band.hi) + ".";
  }
  if (!velocity || !(*velocity >= 0) || !std::isfinite(*velocity)) {
    return "The max. exit velocity must be m/s >= 0.";
  }
  s.goal.band.peak_top = *peakTop;
  s.goal.maxExitVelocity = *velocity;
  s.goal.maxVolume = *volume * VariableFactor(units_, PipeVariable::Chamber);
  s.goal.maxPeak = *peak;
  s.goal.maxDip = *dip;
  s.goal.objective = objective_->currentIndex() == 1 ? Objective::Flattest : Objective::LowestF3;
  s.budget = static_cast<long>(*budget);
  return {};
}

// Text that gives no finite number leaves the default peak top, so the explorer's figures still
// have a band to work with.
ReferenceBand OptimizePanel::FiguresBand() const {
  ReferenceBand band;
  const std::optional<double> top = Read(peakTop_);
  if (top && std::isfinite(*top)) band.peak_top = *top;
  return band;
}

double OptimizePanel::ExitVelocityLimit() const {
  const std::optional<double> v = Read(maxExitVelocity_);
  return v && std::isfinite(*v) ? *v : SearchGoal{}.maxExitVelocity;
}

// The lambda takes copies of the design and the settings, since the caller's objects may change or
// go away while the worker runs.
void OptimizePanel::Start(const Design& design, const SimSettings& settings) {
  SearchSettings s;
  if (!Prepare(design, s, false)) return;
  settings_ = settings;
  Shared* shared = shared_.get();
  Launch(
      [design, settings, s, shared] {
        SearchResult result = RunSearch(design, settings, s);
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->result = std::move(result);
        shared->resultSet = true;
      },
      s.budget);
}

void OptimizePanel::StartFront(const Design& design, const SimSettings& settings) {
  SearchSettings s;
  if (!Prepare(design, s, true)) return;
  settings_ = settings;
  frontCaps_.clear();
  // Equal steps that end on the full volume: 60 litres give 10, 20, 30, 40, 50 and 60.
  for (int i = 1; i <= kFrontCaps; ++i) frontCaps_.push_back(s.goal.maxVolume * i / kFrontCaps);
  Shared* shared = shared_.get();
  Launch(
      [design, settings, s, caps = frontCaps_, shared] {
        std::vector<SearchResult> front = RunFront(design, settings, s, caps);
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->front = std::move(front);
      },
      s.budget * kFrontCaps);
}

// Reads the settings and wires the search's progress and cancel flag to a fresh shared state.
bool OptimizePanel::Prepare(const Design& design, SearchSettings& s, bool front) {
  // A second start during a run is ignored, as replacing shared_ or clearing cancelFlag_ would
  // pull them from under the worker.
  if (Running()) return false;
  std::string fault = ReadSettings(s);
  if (fault.empty()) fault = CheckRanges(design, s.vary);
  if (fault.empty()) fault = RangeWithoutSteps(s.vary);
  if (!fault.empty()) {
    status_->setText(Text(fault));
    return false;
  }
  before_ = design;
  vary_ = s.vary;
  ClearBoundMarks();
  frontMode_ = front;
  limitNote_.clear();
  if (s.goal.maxExitVelocity > 0 && !ExitVelocityLimitApplies(s.goal, design)) {
    limitNote_ =
        QStringLiteral("\nNo exit velocity limit: no Max SPL: %1.").arg(NoMaxSplReason(design));
  }
  // A new object starts the counts, the version and the done flag afresh. The previous worker has
  // been joined by now, so it no longer uses the object freed here.
  shared_ = std::make_unique<Shared>();
  shownVersion_ = 0;
  cancelFlag_ = false;
  cancelled_ = false;
  s.cancel = &cancelFlag_;
  s.progressSeconds = 0.05;
  Shared* shared = shared_.get();
  s.progress = [shared](const SearchProgress& p) {
    std::lock_guard<std::mutex> hold(shared->lock);
    // A front runs one search per cap, each counting from the start.
    if (p.evaluated < shared->lastEvaluated) shared->earlier += shared->lastEvaluated;
    shared->lastEvaluated = p.evaluated;
    // Compared before shared->progress is overwritten below; afterwards the values would be equal
    // and just the first design would count. A report with the same best and feasibility adds no
    // version, so Poll does not apply it again.
    const bool better = p.design && (shared->version == 0 || p.best != shared->progress.best ||
                                     p.feasible != shared->progress.feasible);
    shared->progress = p;
    // The pointer leads to the search's own design, so the design is copied into best and the
    // pointer is not kept beyond this call.
    shared->progress.design = nullptr;
    // If the first cap ends at 900 designs and the second then reports 50, earlier becomes 900 and
    // the total shown is 950.
    shared->progress.evaluated += shared->earlier;
    if (better) {
      shared->best = *p.design;
      ++shared->version;
    }
  };
  return true;
}

void OptimizePanel::Launch(std::function<void()> search, long budget) {
  progress_->setRange(0, static_cast<int>(std::min<long>(budget, kMostDesigns)));
  progress_->setValue(0);
  status_->setText(frontMode_ ? "Searching for each volume..." : "Searching...");
  ShowRunning(true);
  Shared* shared = shared_.get();
  // done is set after search() has stored its result, so a poll that sees the flag also finds the
  // result.
  worker_ = std::thread([shared, search] {
    search();
    shared->done = true;
  });
  timer_->start();
}

void OptimizePanel::Poll() {
  if (!shared_) return;
  // Read before the progress: the worker reports its last progress before it is done.
  const bool finished = shared_->done;
  SearchProgress p;
  Design best;
  bool newer = false;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    p = shared_->progress;
    if (shared_->version != shownVersion_) {
      best = shared_->best;
      shownVersion_ = shared_->version;
      newer = true;
    }
  }
  // QProgressBar ignores a value above its maximum, so the count is capped first.
  progress_->setValue(static_cast<int>(std::min<long>(p.evaluated, progress_->maximum())));
  status_->setText(StatusText(p.evaluated, p.feasible, p.best, objective_->currentIndex() == 1) +
                   limitNote_);
  // Called with the lock released, so that a slow redraw does not hold up the worker. Versions
  // between two polls are skipped: going from 3 to 7 applies the design of 7 once.
  if (newer && !cancelled_ && !frontMode_ && apply_) apply_(best);
  if (finished) Join();
}

// Ends a run that finished by itself or through Stop, which has joined the worker already, hence
// the test. The buttons and the result are settled before Finished goes out, so its listeners find
// no search running.
void OptimizePanel::Join() {
  timer_->stop();
  if (worker_.joinable()) worker_.join();
  ShowRunning(false);
  // The bar ends full: 700 of 1000 designs become 700 of 700. The maximum is at least 1 because a
  // range from 0 to 0 makes QProgressBar show a busy bar.
  progress_->setMaximum(std::max(1, progress_->value()));  // a search may end before its budget
  if (frontMode_ && !cancelled_) ShowFront();
  if (!frontMode_ && !cancelled_) ShowResult();
  emit Finished();
}

// The search's answer, on the display's steps, replaces the best so far that was shown.
void OptimizePanel::ShowResult() {
  SearchResult result;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    if (!shared_->resultSet) return;
    result = shared_->result;
  }
  if (apply_) apply_(result.best);
  const bool flat = objective_->currentIndex() == 1;
  const double best = flat ? result.evaluation.flatness : result.evaluation.figures.f3.hz;
  // Has to come before MarkBounds, which adds its line to the text set here.
  status_->setText(StatusText(progress_->value(), result.Feasible(), best, flat) + limitNote_);
  MarkBounds(result.best);
}

void OptimizePanel::ClearBoundMarks() {
  for (Row& r : rows_) {
    for (QLineEdit* field : {r.lo, r.hi}) field->setPalette(QPalette());
  }
}

// Each value on a bound of its range: its bound field is marked and a line says so.
void OptimizePanel::MarkBounds(const Design& design) {
  const std::vector<BoundReached> reached = BoundsReached(design, settings_, vary_);
  for (const BoundReached& b : reached) {
    // The rows are built in the order of RangeVariables, so the position found there is the row to
    // mark.
    const auto& order = RangeVariables();
    const int i =
        static_cast<int>(std::find(order.begin(), order.end(), b.variable) - order.begin());
    SetColor(b.upper ? rows_[i].hi : rows_[i].lo, QPalette::Base, kBoundMark);
  }
  const QString note = BoundNote(reached, units_);
  if (!note.isEmpty()) status_->setText(status_->text() + "\n" + note);
}

void OptimizePanel::ShowFront() {
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    frontResults_ = shared_->front;
  }
  PlotFront();
  status_->setText("The front: click a point to load its design.");
  emit FrontFound();
}

void OptimizePanel::PlotFront() {
  const double factor = VariableFactor(units_, PipeVariable::Chamber);
  std::vector<double> volumes, f3s;
  for (std::size_t i = 0; i < frontResults_.size(); ++i) {
    volumes.push_back(frontCaps_[i] / factor);
    // NaN makes the chart leave out this cap, while the entry keeps its place so that the indexes
    // of clicks still fit.
    f3s.push_back(frontResults_[i].Feasible() ? frontResults_[i].evaluation.figures.f3.hz : NAN);
  }
  frontChart_->Show(volumes, f3s, maxVolumeLabel_->text().replace("Max. volume", "Volume cap"));
}

void OptimizePanel::Cancel() {
  if (!Running()) return;
  // This flag sets Cancel apart from Stop: no result is shown and the design goes back. The join
  // below blocks the window until the search has seen cancelFlag_, so that flag must be set before
  // it.
  cancelled_ = true;
  cancelFlag_ = true;
  timer_->stop();
  worker_.join();
  ShowRunning(false);
  status_->setText("Cancelled: the design is as it was.");
  if (apply_) apply_(before_);
  emit Finished();
}

// Leaves cancelled_ false, unlike Cancel. With the worker joined, done is set, so this one Poll
// takes the last progress and goes on through Join to show the result or the front.
void OptimizePanel::Stop() {
  if (!Running()) return;
  cancelFlag_ = true;
  worker_.join();
  Poll();
}

void OptimizePanel::ShowRunning(bool running) {
  optimize_->setEnabled(!running);
  front_->setEnabled(!running);
  cancel_->setEnabled(running);
}

}  // namespace ducton
