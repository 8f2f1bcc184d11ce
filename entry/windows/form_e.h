/*
 * Keeps the state that ties the element table's signals to the design in AppState, which the
 * window refers to and does not own. Two cells are tracked apart: the selected one, from which the
 * bridge takes its ends, and the edited one, which the commits store.
 */
#pragma once
// The pipe sections editor "   Pipe Sections": the 32 elements' areas and damping values,
// edited cell by cell or bridged between two elements.

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "entry/sections.h"
#include "entry/windows/section_grid.h"
#include "graph/app_state.h"
#include "window_base/ducton_dialog.h"

namespace ducton {

class FormE : public DuctonDialog {
  Q_OBJECT
 public:
  FormE(AppState& state, QWidget* mainWindow);

  void SetPipeWindow(QWidget* pipeWindow) { pipeWindow_ = pipeWindow; }
  // Placed 96 pixels right of and 45 below the main window's corner, shown and activated.
  void OpenFromPipeWindow();

  void SetupGrid();
  void ShowElement(int kind, int element);
  void FillGrid();
  void ReadCell(GridCell cell);

  SectionGrid* StringGrid1() const { return grid_; }
  QGroupBox* GroupBox2() const { return groupBox2_; }
  GridCell SelectedCell() const { return selectedCell_; }
  GridCell EditedCell() const { return editedCell_; }
  int BridgeMode() const { return bridgeMode_; }
  int BridgeStart() const { return bridgeStart_; }
  int BridgeEnd() const { return bridgeEnd_; }

 protected:
  void FormActivate() override;
  void FormDeactivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* BuildSide();
  QWidget* BuildHelpArea();
  QGroupBox* BuildBridgePanel();
  void ShowBridgePanel(bool shown);
  void CellSelected(GridCell cell, GridCell previous);
  void MoveCurrentCell(GridCell cell);
  void OpenBridgePanel(int mode, const char* caption);
  int TakeSelectedElement(QLabel* label, const char* caption);
  void BridgeOk();
  void BridgeCancel();
  void CommitOnLeaving();
  void Leave();
  void OkReturn();

  AppState& state_;
  // Stays null until SetPipeWindow is called; OkReturn checks for that.
  QWidget* pipeWindow_ = nullptr;
  SectionGrid* grid_;
  QGroupBox* groupBox2_ = nullptr;  // the bridge panel
  QWidget* helpArea_ = nullptr;
  QButtonGroup* shapes_ = nullptr;
  QLabel* startLabel_ = nullptr;
  QLabel* endLabel_ = nullptr;
  GridCell selectedCell_;
  // The cell whose editor took text last; it stays set after the editor closes, so a later commit
  // stores the same cell again.
  GridCell editedCell_;
  int bridgeMode_ = AreaKind;
  int bridgeStart_ = 1;
  int bridgeEnd_ = 1;
  // True while CellSelected puts back the previous cell, so the signal this raises is ignored.
  bool refusing_ = false;
  // Set by the first commit of a leaving, cleared by Leave and FormActivate.
  bool committedOnLeaving_ = false;
};

}  // namespace ducton
