#pragma once
// "Build": the folded line's inputs (inside width, panel thickness, runs), its side view as it
// follows the design and the inputs, the volume check, and Save for the build sheet's four
// files. It stays open beside the main window and the explorer, whose changes it shows at once;
// "Design Report..." in the main window's File menu writes the report with its inputs.

#include <QString>
#include <QWidget>
#include <functional>

#include "graph/app_state.h"
#include "workshop/build_inputs.h"
#include "workshop/fold_layout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ducton {

struct BuildSheetSource;

class SideViewWidget;

class FormBuild : public QWidget {
  Q_OBJECT
 public:
  FormBuild(AppState& state, QWidget* mainWindow);

  void Open();
  // The design or the units may have changed: the view follows when the window is shown.
  void FollowDesign();
  void SaveClick();   // the build sheet: asks for a base name, writes the four files
  void SaveReport();  // the design report alone: asks for a PDF file

  // Tests replace the file dialogs: the chooser gets the suggested name, returns a path or "".
  void SetFileChooser(std::function<QString(const QString& suggested, bool report)> chooser) {
    chooser_ = std::move(chooser);
  }

  const BuildInputs& Inputs() const { return inputs_; }
  const FoldLayout& Layout() const { return layout_; }
  QLabel* WidthLabel() const { return widthLabel_; }
  QLineEdit* WidthField() const { return width_; }
  QCheckBox* SquareThroat() const { return square_; }
  QLineEdit* PanelField() const { return panel_; }
  QComboBox* RunsList() const { return runs_; }
  QLabel* CheckText() const { return check_; }
  QLabel* Status() const { return status_; }
  SideViewWidget* View() const { return view_; }

 private:
  void BuildControls();
  void ReadFields();
  void ShowFields();
  void Refresh();
  QString Choose(const QString& suggested, bool report);
  bool Sweep(SweepResults& results, QString* error) const;
  // What the files are made from: the design as shown, with these results, under this name.
  BuildSheetSource Source(const SweepResults& results, std::string name) const;

  AppState& state_;
  BuildInputs inputs_;
  FoldLayout layout_;
  QLineEdit* width_ = nullptr;
  QCheckBox* square_ = nullptr;
  QLineEdit* panel_ = nullptr;
  QComboBox* runs_ = nullptr;
  QLabel* widthLabel_ = nullptr;
  QLabel* panelLabel_ = nullptr;
  QLabel* check_ = nullptr;
  QLabel* status_ = nullptr;
  SideViewWidget* view_ = nullptr;
  std::function<QString(const QString&, bool)> chooser_;
  QString folder_;
};

}  // namespace ducton
