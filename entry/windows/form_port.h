#pragma once
// "End port": the port that closes a mass-loaded line's end (its area and length, or none) and
// the drivers side by side at the throat (how many, and their coils' wiring).

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include "entry/windows/entry_dialog.h"

namespace ducton {

class FormPort : public EntryDialog {
  Q_OBJECT
 public:
  FormPort(AppState& state, QWidget* mainWindow);

  QCheckBox* NoPort() const { return noPort_; }  // "none"
  EntryField* AreaField() const { return Field(kAreaField); }
  EntryField* LengthField() const { return Field(kLengthField); }
  QLabel* AreaLabel() const { return areaLabel_; }
  QLabel* LengthLabel() const { return lengthLabel_; }
  QSpinBox* DriverCountBox() const { return count_; }
  QComboBox* WiringList() const { return wiring_; }  // "parallel", "series"

 protected:
  void FormActivate() override;

 private:
  static constexpr int kAreaField = 0;
  static constexpr int kLengthField = 1;

  void BuildLayout();
  void ShowValues();
  void CommitPortSlot(int field, PipeSlot slot);
  void NoPortToggled(bool none);
  void CountChosen(int count);
  void WiringChosen(int index);

  QCheckBox* noPort_;
  QLabel* areaLabel_;
  QLabel* lengthLabel_;
  QSpinBox* count_;
  QComboBox* wiring_;
  double keptArea_ = 0.0;  // sq cm: what unticking "none" brings back
};

}  // namespace ducton
