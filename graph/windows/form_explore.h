#pragma once
// "Explore": sliders over the design's main values with live curves on the main canvas, the
// design figures and a plot of Max SPL and exit velocity. Keep leaves the design as explored,
// Revert brings back the one there was when the window opened; closing the window keeps.
// A main-window command keeps what was explored and the explorer goes on from the picture,
// design and settings the command leaves: they are its new reference.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "entry/explore_params.h"
#include "graph/app_state.h"
#include "graph/explore_session.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace ducton {

class ExploreChart;
class OptimizePanel;

class FormExplore : public QWidget {
  Q_OBJECT
 public:
  FormExplore(AppState& state, QWidget* mainWindow);
  ~FormExplore() override;

  // repaint copies the canvas to the main window; finished runs when the explorer ends, with
  // the kinds it drew.
  using Finished = std::function<void(bool kept, const std::vector<GraphKind>& live)>;
  // catchUp runs before the explorer acts while it awaits a new reference: the main window
  // then takes what its dialog changed, and the new reference.
  void SetCallbacks(std::function<void()> repaint, Finished finished,
                    std::function<void()> catchUp);
  // Where the window opens the first time, from its size; later it stays where the user
  // leaves it, at the size the user gives it.
  void SetFirstPlace(std::function<QPoint(QSize)> place) { firstPlace_ = std::move(place); }
  // Takes the canvas and design as the reference, draws the live curves and shows the window.
  // The Optimize tab keeps what it held at the last use.
  void Open();
  bool Exploring() const { return session_ != nullptr; }
  // A main-window command is about to run: the search stops with what it found, and the
  // explorer waits for the command's outcome as its new reference. Returns the kinds of the
  // live curves on the canvas, which are the main window's from now on.
  std::vector<GraphKind> AwaitReference();
  bool AwaitsReference() const { return awaitingReference_; }
  // The picture, design and settings as they are now become the reference; nothing is drawn.
  void TakeReference();
  // The kinds whose curves the explorer has drawn over its reference: none until its first step.
  std::vector<GraphKind> LiveCurves() const;
  // The main window's units changed: the fields, labels and figures show them at once.
  void ShowUnits();
  // The main window's path length field was committed: the slider follows and the curves redraw.
  void FollowPathEntry();

  QLabel* Label(ExploreParam p) const { return rows_[Index(p)].label; }
  QSlider* Slider(ExploreParam p) const { return rows_[Index(p)].slider; }
  QLineEdit* Field(ExploreParam p) const { return rows_[Index(p)].field; }
  QComboBox* TaperList() const { return taper_; }
  QComboBox* WiringList() const { return wiring_; }  // "parallel", "series"
  QLabel* FigureLabel(int row) const { return figureLabels_.at(static_cast<std::size_t>(row)); }
  QLabel* FigureValue(int row) const { return figureValues_.at(static_cast<std::size_t>(row)); }
  QTabWidget* Tabs() const { return tabs_; }
  QWidget* FrontTab() const;
  QLabel* Status() const { return status_; }
  ExploreChart* Chart() const { return chart_; }
  OptimizePanel* Optimizer() const { return optimizer_; }
  const ExploreSession* Session() const { return session_.get(); }

 public slots:
  void KeepClick();
  void RevertClick();

 protected:
  bool event(QEvent* e) override;
  // The main window's command shortcuts reach it from the number fields too.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  struct Row {
    QLabel* label = nullptr;
    QSlider* slider = nullptr;
    QLineEdit* field = nullptr;
  };
  static std::size_t Index(ExploreParam p) { return static_cast<std::size_t>(p); }
  void BuildRows(QGridLayout* grid);
  void BuildFigures(QGridLayout* grid);
  void SliderMoved(ExploreParam p, int position);
  void FieldEdited(ExploreParam p);
  void TaperChosen(int kind);
  void WiringChosen(int index);
  void ShowWiring();
  void Step();
  void ShowControls();
  void ShowFigures();
  void Finish(bool kept);
  void BuildOptimizer();
  void BuildTabs();
  void TakeSearchDesign(const Design& d);
  void CatchUp();

  AppState& state_;
  std::unique_ptr<ExploreSession> session_;
  std::array<ParamRange, kExploreParams> ranges_{};
  std::array<Row, kExploreParams> rows_{};
  std::array<QLabel*, 10> figureLabels_{};
  std::array<QLabel*, 10> figureValues_{};
  QTabWidget* tabs_ = nullptr;
  QComboBox* taper_ = nullptr;
  QComboBox* wiring_ = nullptr;
  QLabel* status_ = nullptr;
  ExploreChart* chart_ = nullptr;
  OptimizePanel* optimizer_ = nullptr;
  std::function<void()> repaint_;
  Finished finished_;
  std::function<void()> catchUp_;
  std::function<QPoint(QSize)> firstPlace_;
  bool placed_ = false;
  bool awaitingReference_ = false;
  bool drawn_ = false;                // the live curves are on the canvas
  bool searchSettingsShown_ = false;  // the Optimize tab holds its first settings
};

}  // namespace ducton
