#pragma once
// The fit window: a measured impedance (.zma) in, the driver's R(e), f(s), Q(ms), Q(es), Q(ts)
// and L(e) out, fitted over a range the user may narrow and drawn over the measurement; V(as)
// and the moving mass from one more fact. "Use these values" puts the driver into the design
// as typed entries would and opens the driver window on it, and into the database's selected
// row when the database window has a file open.

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "files/windows/file_access.h"
#include "graph/app_state.h"
#include "measure/fitted_driver.h"
#include "window_base/ducton_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ducton {

class FitChart;
class FormD;

// A number as a field was given it: the rounded text, and the value behind it.
struct ShownValue {
  QString text;
  double value = 0.0;
};

// The results shown, top to bottom.
enum FitResult { ReRow, FsRow, QmsRow, QesRow, QtsRow, LeRow, VasRow, MassRow, ErrorRow };
constexpr int kFitResults = ErrorRow + 1;
constexpr int kVasMethods = static_cast<int>(VasMethod::KnownVas) + 1;

class FormFit : public DuctonDialog {
  Q_OBJECT
 public:
  FormFit(AppState& state, QWidget* mainWindow);

  void ShowFromMain(char mode) override;
  // Placed beside the main window when shown, once its texts are in: no offset from it.
  void PlaceAt(QPoint) override {}
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  // What "Use these values" opens afterwards: the main window's Driver command.
  void SetDriverWindowOpener(std::function<void()> open) { openDriverWindow_ = std::move(open); }
  void SetDatabase(FormD* database) { database_ = database; }

  // What the Open buttons do with the file their dialog returns; false when it was refused.
  bool OpenMeasurement(const QString& path, bool second);

  QLabel* FileLabel(bool second) const { return second ? secondName_ : freeName_; }
  QPushButton* OpenButton(bool second) const { return second ? openSecond_ : openFree_; }
  QLineEdit* RangeEdit(bool upper) const { return upper ? rangeHi_ : rangeLo_; }
  QRadioButton* Method(VasMethod m) const { return methods_.at(static_cast<size_t>(m)); }
  QLineEdit* FactEdit(VasMethod m) const { return facts_.at(static_cast<size_t>(m)); }
  QLineEdit* ConeAreaEdit() const { return coneArea_; }
  QLabel* Result(FitResult row) const { return results_.at(row); }
  QPushButton* FitButton() const { return fit_; }
  QPushButton* UseButton() const { return use_; }
  QPushButton* ReturnButton() const { return return_; }
  QCheckBox* DatabaseBox() const { return databaseBox_; }
  QLabel* Status() const { return status_; }
  bool StatusIsError() const { return statusError_; }
  FitChart* Chart() const { return chart_; }
  const FittedDriver& Driver() const { return driver_; }

 public slots:
  void FitClick();
  void UseClick();

 protected:
  void FormActivate() override;

 private:
  void BuildLayout();
  QWidget* BuildMeasurement();
  QWidget* BuildFacts();
  QWidget* BuildResults();
  void SetUnitLabels();
  void ChooseMeasurement(bool second);
  void MethodChanged();
  // The range typed, or nothing with the status saying why.
  std::optional<FitRange> TypedRange();
  std::optional<VasFact> TypedFact();
  void ShowResults();
  void ShowFitStatus(VasMethod method);
  void ShowStatus(const QString& text, bool error);
  void OfferDatabaseRow();

  AppState& state_;
  FileChooser chooser_;
  std::function<void()> openDriverWindow_;
  FormD* database_ = nullptr;
  QString folder_;
  std::optional<Measurement> free_, second_;
  ImpedanceFit secondFit_;
  FittedDriver driver_;
  ShownValue shownArea_, shownMass_;  // as the design gave them when the window opened

  QLabel* freeName_ = nullptr;
  QLabel* secondName_ = nullptr;
  QPushButton* openFree_ = nullptr;
  QPushButton* openSecond_ = nullptr;
  QLineEdit* rangeLo_ = nullptr;
  QLineEdit* rangeHi_ = nullptr;
  QButtonGroup* methodGroup_ = nullptr;
  std::array<QRadioButton*, kVasMethods> methods_{};
  std::array<QLineEdit*, kVasMethods> facts_{};  // none for VasMethod::None
  QLineEdit* coneArea_ = nullptr;
  QLabel* coneAreaLabel_ = nullptr;
  std::array<QLabel*, kFitResults> resultLabels_{};
  std::array<QLabel*, kFitResults> results_{};
  QPushButton* fit_ = nullptr;
  QPushButton* use_ = nullptr;
  QPushButton* return_ = nullptr;
  QCheckBox* databaseBox_ = nullptr;
  QLabel* status_ = nullptr;
  bool statusError_ = false;
  FitChart* chart_ = nullptr;
};

}  // namespace ducton
