#pragma once
// The main window: the path-length entry, the graph buttons, the menu that opens every
// other window, and the activation protocol by which it learns what a dialog changed.

#include <QMainWindow>
#include <array>

#include "graph/app_state.h"
#include "graph/cursor_readout.h"
#include "graph/windows/dialog_set.h"

class QAction;
class QGroupBox;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace ducton {

class CanvasView;
class FormExplore;

class Form1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit Form1(AppState& state, QWidget* parent = nullptr);

  // The dialogs, made at their first use; each shows the design as it then is.
  void SetDialogs(const DialogSet& dialogs);
  // Save Job, Export Curves, Print and Exit, for the windows of our own that take them too.
  const QList<QAction*>& CommandShortcuts() const { return commandShortcuts_; }
  void UpdateTitle();

  int CanvasLeft() const { return canvasLeft_; }
  int CanvasTop() const { return canvasTop_; }
  CanvasView* ClientArea() const { return client_; }
  QLineEdit* Edit1() const { return edit1_; }       // the path-length difference
  QLabel* UnitLabel() const { return unitLabel_; }  // its unit, "m" or "ft"
  QPushButton* Button(int number) const { return buttons_.at(number - 1); }  // 1..8, as below
  QLabel* Marker(int number) const { return markers_.at(number - 1); }       // 1..6: curve colours
  QAction* UnitsAction() const { return unitsAction_; }
  FormExplore* Explorer() const { return explore_; }
  const ShownCurves& Shown() const { return shown_; }

 public slots:
  void FormActivate();
  void PaintCanvas();
  // Edit1, the path-length entry: commit, redisplay, recompute. False when the sweep failed.
  bool Edit1Exit();

  void Button1Click();  // "Response": the response graph
  void Button2Click();  // "Excursion": the cone excursion graph
  void Button3Click();  // "Impedance": the electrical impedance graph
  void Button4Click();  // "Group Delay": the group-delay graph
  void Button5Click();  // "Cone - Pipe": the cone and pipe outputs
  void Button6Click();  // "Throat  Z": the throat impedance graph
  void Button7Click();  // "Bold": the last curve again with a wide pen
  void Button8Click();  // "Wipe": clears the picture

  void HzRangeClick(int hz);
  void MsecClick(int msec);
  void UnitsClick();

  void SpkrDatabaseClick();
  void OpenJobClick();
  void SaveJobClick();
  void GraphFilesClick();
  void ExportClick();
  void OverlayClick();
  void ClearOverlaysClick();
  void FitClick();
  void BuildClick();
  void DesignReportClick();
  void DriverClick();
  void EnclosureClick();
  void EndPortClick();
  void InfoClick();
  void PrintClick();
  void ExploreClick();
  void ExitClick();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // Asks to save a design changed since it was last opened or saved.
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildLeftColumn();
  void BuildMarkers();
  void BuildMenu();
  void ComputeGeometry();
  void ApplyUnits();
  void ShowPathField();
  bool IsCommandShortcut(const QKeyEvent& key) const;
  void TakeActivationFirst();  // the explorer hands over too
  void TakeActivationFromDialog();
  // A window's call from the DialogSet; unwired, its command says it is not available.
  void RunWindowCall(const std::function<void()>& call, const char* name);
  void GraphCommand(GraphKind kind);
  GraphContext Context();
  bool RunRecompute();
  // Places and opens a dialog; false (and a status message) when it does not exist yet.
  bool OpenDialog(const DialogRef& dialog, QPoint offset, char letter, char mode, const char* name);
  QPoint ExplorerPlace(QSize size) const;  // where the explorer of this size opens first
  void RememberShownForExplore();
  void ExploreFinished(bool kept, const std::vector<GraphKind>& live);
  // The readout, the path field, the pipe window's lists and the title take what the explorer
  // leaves.
  void TakeExplored(bool kept, const std::vector<GraphKind>& live);
  // A main-window command keeps what was explored; once it has run (a dialog's, once the main
  // window has taken what the dialog changed), the explorer takes the outcome as its reference.
  void HandOverExploring();
  void ExplorerTakesReference();
  bool DialogShown() const;

  AppState& state_;
  DialogSet dialogs_;
  ShownCurves shown_;  // what the cursor readout reads
  FormExplore* explore_ = nullptr;
  ShownCurves shownBeforeExplore_;
  std::uint32_t graphSetBeforeExplore_ = 0;
  CanvasView* client_ = nullptr;
  QGroupBox* groupBox_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLabel* unitLabel_ = nullptr;
  std::array<QPushButton*, 8> buttons_{};
  std::array<QLabel*, 6> markers_{};
  QAction* unitsAction_ = nullptr;
  QList<QAction*> commandShortcuts_;  // Save Job, Export Curves, Print, Exit: the explorer's too
  int canvasLeft_ = 0;
  int canvasTop_ = 0;
  bool enterCommitted_ = false;  // the focus move after Enter must not commit again
};

}  // namespace ducton
