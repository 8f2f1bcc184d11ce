#pragma once
// The driver window "Speaker Data": eleven driver slots and the cone area, kept consistent by
// the parameter completions after every commit.

#include <QLabel>
#include <array>

#include "entry/windows/entry_dialog.h"

namespace ducton {

class FormA : public EntryDialog {
  Q_OBJECT
 public:
  FormA(AppState& state, QWidget* mainWindow);

  EntryField* Edit00() const { return edit00_; }            // the cone area S(d)
  EntryField* Edit(int slot) const { return Field(slot); }  // the field of DriverData[slot]

  void ShowDriverSlot(int slot);
  void ShowPistonArea();

 protected:
  void FormActivate() override;
  void FormDeactivate() override;

 private:
  void BuildLayout();
  void SetUnitLabels();
  void CommitSlot(int slot);
  void CommitConeArea();
  void EnterIn(int slot);
  double SlotFactor(int slot) const;

  EntryField* edit00_;  // the cone area S(d), derived from the diameter both ways
  QLabel* label11_;     // the driver's model text
  QLabel* label00_;     // "S(d) - sq cm" or "- sq in"
  std::array<QLabel*, VasSlot + 1> labels_{};
};

}  // namespace ducton
