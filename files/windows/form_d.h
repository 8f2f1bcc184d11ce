#pragma once
// The speaker database window: a table of 250 drivers, opened from and saved to database
// files, and exchanged one row at a time with the design's driver through DriverTransfer.

#include <vector>

#include "entry/grid_cell.h"
#include "files/speaker_database.h"
#include "files/windows/file_window.h"
#include "graph/app_state.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace ducton {

class DatabaseGrid;
struct ImportedFile;

class FormD : public FileWindow {
  Q_OBJECT
 public:
  FormD(AppState& state, QWidget* mainWindow);

  void ShowFromMain(char mode) override;
  // What the open button does with the file its dialog returns.
  void OpenDatabaseFile(const QString& path);

  const SpeakerDatabase& Database() const { return db_; }
  DatabaseGrid* StringGrid1() const { return grid_; }
  // Column 0..3 (number, manufacturer, model, description), row 1..250 (0: the headings).
  QString CellText(GridCell cell) const;
  void SetCellText(GridCell cell, const QString& text);
  int SelectedRow() const;
  void SelectCell(GridCell cell);
  char PendingLetter() const { return pending_; }
  // The 16 driver values of `row` from outside the window (a fitted driver), as "<  Overwrite"
  // puts them there; the row's texts stay.
  void PutRowValues(int row, const std::array<double, kSlots>& values);

  QLineEdit* Edit1() const { return edit1_; }
  QLabel* Label8() const { return label8_; }
  QLabel* Label9() const { return label9_; }  // under Label8, the system's reason
  QFrame* Panel1() const { return panel1_; }
  QFrame* Panel2() const { return panel2_; }
  QGroupBox* GroupBox2() const { return groupBox2_; }
  QGroupBox* GroupBox3() const { return groupBox3_; }
  QPushButton* Button(int number) const;  // 1..11

 public slots:
  void Button1Click();   // open
  void Button2Click();   // save
  void Button3Click();   // copy to the design
  void Button4Click();   // overwrite from the design
  void Button5Click();   // insert above
  void Button6Click();   // delete
  void Button7Click();   // clear all: asks first
  void Button8Click();   // return
  void Button9Click();   // import WinISD driver files: one into the selected row, or several
                         // into free rows from it
  void Button10Click();  // yes
  void Button11Click();  // cancel
  void StringGrid1SelectCell();
  void StringGrid1KeyEnter();

 protected:
  void FormActivate() override;
  void FormDeactivate() override;

 private:
  void ShowDiskError(bool shown, const QString& reason = QString());
  void BuildGrid();
  void BuildControls();
  void StoreCell(GridCell cell);
  void StoreEditedCell();
  void CellEdited(GridCell tableCell);
  void RefreshNumbers();
  void RefreshTexts();
  std::string& Field(GridCell cell);
  QString Heading(int column) const;
  FileDialogRequest Request(bool save) const;
  void CloseForExchange();
  int ImportRow(int accepted);
  void PlaceImported(std::vector<ImportedFile>& files, int first);
  void ReportImport(const std::vector<ImportedFile>& files, int accepted, int first);

  AppState& state_;
  SpeakerDatabase db_;
  QString openFolder_;
  QString savePath_;
  QString wdrFolder_;
  GridCell edited_;  // in table rows counted from 1
  char pending_ = 0;
  bool filling_ = false;

  DatabaseGrid* grid_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLabel* label8_ = nullptr;
  QLabel* label9_ = nullptr;
  QFrame* panel1_ = nullptr;
  QFrame* panel2_ = nullptr;
  QGroupBox* groupBox2_ = nullptr;
  QGroupBox* groupBox3_ = nullptr;
  QPushButton* buttons_[12] = {};
};

}  // namespace ducton
