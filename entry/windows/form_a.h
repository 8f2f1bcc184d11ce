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

  EntryField* Edit00() const { return edit00_; }
  EntryField* Edit(int slot) const { return Field(slot); }

  void ShowDriverSlot(int slot);
  void ShowPistonArea();

 protected:
  void FormActivate() override;
  void FormDeactivate() override;

 private:
  void BuildLayout();
  void SetUnitLabels();
  void ReadDriverSlot(int slot);
  void CommitSlot(int slot);
  void CommitConeArea();
  void Complete(void (*completion)(Design&), int slot);
  void EnterIn(int slot);
  double SlotFactor(int slot) const;

  EntryField* edit00_;
  QLabel* label11_;
  QLabel* label00_;
  std::array<QLabel*, 11> labels_{};
};

}  // namespace ducton
