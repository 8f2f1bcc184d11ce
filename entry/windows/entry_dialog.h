#pragma once
// What the driver and pipe windows share: the "Entries OK" button, committing the focused
// field before hiding, and no button that Enter or Escape could trigger behind the user's back.

#include <QPushButton>
#include <vector>

#include "entry/windows/entry_field.h"
#include "graph/app_state.h"
#include "window_base/ducton_dialog.h"

namespace ducton {

class EntryDialog : public DuctonDialog {
  Q_OBJECT
 public:
  EntryDialog(AppState& state, QWidget* mainWindow);

  QPushButton* EntriesOk() const { return ok_; }
  // The field that has the focus, if it is one of this window's entry fields.
  EntryField* FocusedField() const;

 protected:
  EntryField* AddField(int index, std::function<void()> commit);
  EntryField* Field(int index) const { return fields_.at(static_cast<size_t>(index)); }
  void FocusEntriesOk();
  void FormDeactivate() override;

  bool eventFilter(QObject* watched, QEvent* e) override;

  AppState& state_;

 private:
  void EntriesOkClick();

  QPushButton* ok_;
  std::vector<EntryField*> fields_;
};

}  // namespace ducton
