#pragma once
// The explorer's "Optimize" panel: which pipe values vary and within what bounds, the limits and
// the objective, then the search on a worker thread. The best design so far is handed to the
// explorer as the search improves; Cancel hands back the design there was before it began.

#include <QGroupBox>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/design.h"
#include "entry/pipe_variables.h"
#include "entry/units.h"
#include "search/optimizer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ducton {

class FrontChart;

constexpr int kSearchVariables = kRangeVariables;  // the taper is a check box of its own

class OptimizePanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit OptimizePanel(QWidget* parent);
  ~OptimizePanel() override;

  // Called on the user-interface thread with each better design, and with the design as it was
  // when the search is cancelled.
  void SetApply(std::function<void(const Design&)> apply) { apply_ = std::move(apply); }
  // Bounds around the design's values, in the units shown.
  void Reset(const Design& design, const SimSettings& settings, const Units& units);
  // The values the design lets the search vary are enabled; the ticks and bounds stay.
  void ShowAvailable(const Design& design);
  // The labels and the typed bounds again in other units, the same values.
  void ShowUnits(const Units& units);
  void Start(const Design& design, const SimSettings& settings);
  // The lowest-F3 search for six caps up to the max. volume; the front is plotted when it ends,
  // and a click on a point loads that design. The plot is the owner's to place.
  void StartFront(const Design& design, const SimSettings& settings);
  void Cancel();
  // Stops a running search and keeps what it found so far.
  void Stop();
  bool Running() const { return worker_.joinable(); }

  QCheckBox* Vary(int variable) const { return rows_[variable].vary; }
  QLineEdit* Low(int variable) const { return rows_[variable].lo; }
  QLineEdit* High(int variable) const { return rows_[variable].hi; }
  QCheckBox* Tapers() const { return tapers_; }
  QComboBox* ObjectiveList() const { return objective_; }
  QLineEdit* MaxVolume() const { return maxVolume_; }
  QLineEdit* Budget() const { return budget_; }
  QLineEdit* PeakTopField() const { return peakTop_; }
  QLineEdit* MaxExitVelocity() const { return maxExitVelocity_; }
  // The band and the exit velocity limit as typed, for the explorer's figures.
  ReferenceBand FiguresBand() const;
  double ExitVelocityLimit() const;
  QPushButton* OptimizeButton() const { return optimize_; }
  QPushButton* FrontButton() const { return front_; }
  FrontChart* Front() const { return frontChart_; }
  const std::vector<SearchResult>& FrontResults() const { return frontResults_; }
  QPushButton* CancelButton() const { return cancel_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* Status() const { return status_; }

 signals:
  void StartRequested();  // the Optimize button: the owner calls Start with its design
  void FrontRequested();  // the Front button: the owner calls StartFront
  void Finished();
  void FiguresLimitsChanged();  // the peak top or the exit velocity limit was edited
  void FrontFound();            // the front's plot holds a new front

 private:
  struct Row {
    QCheckBox* vary = nullptr;
    QLineEdit *lo = nullptr, *hi = nullptr;
  };
  // What the worker leaves for the user-interface thread.
  struct Shared {
    std::mutex lock;
    SearchProgress progress;
    Design best;
    long version = 0;  // counts the better designs
    std::vector<SearchResult> front;
    SearchResult result;  // a single search's answer
    bool resultSet = false;
    long earlier = 0, lastEvaluated = 0;  // a front's designs of the caps before
    std::atomic<bool> done{false};
  };
  std::string ReadSettings(SearchSettings& s) const;
  void Poll();
  bool Prepare(const Design& design, SearchSettings& s, bool front);
  void Launch(std::function<void()> search, long budget);
  void ShowFront();
  void ShowResult();
  void ClearBoundMarks();
  void MarkBounds(const Design& design);
  void PlotFront();  // the front found, in the units shown
  void Join();
  void ShowRunning(bool running);

  std::array<Row, kSearchVariables> rows_{};
  QCheckBox* tapers_ = nullptr;
  QComboBox* objective_ = nullptr;
  QLabel* maxVolumeLabel_ = nullptr;
  QLineEdit *maxVolume_ = nullptr, *maxPeak_ = nullptr, *maxDip_ = nullptr, *budget_ = nullptr;
  QLineEdit *peakTop_ = nullptr, *maxExitVelocity_ = nullptr;
  QPushButton *optimize_ = nullptr, *front_ = nullptr, *cancel_ = nullptr;
  FrontChart* frontChart_ = nullptr;
  std::vector<double> frontCaps_;  // litres
  std::vector<SearchResult> frontResults_;
  bool frontMode_ = false;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QString limitNote_;  // why the exit velocity limit does not apply, for the status
  QTimer* timer_ = nullptr;
  Units units_;
  SimSettings settings_;             // of the last search
  std::vector<VariableRange> vary_;  // its ranges, metric
  std::function<void(const Design&)> apply_;

  std::thread worker_;
  std::atomic<bool> cancelFlag_{false};  // read by the search
  bool cancelled_ = false;               // by Cancel: the design goes back
  std::unique_ptr<Shared> shared_;
  Design before_;
  long shownVersion_ = 0;
};

}  // namespace ducton
