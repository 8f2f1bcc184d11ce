/*
 * Gives an entry window its OK button, a list of entry fields by index, and the commit of the
 * focused field before the window hides. AddField creates and registers a field; FormDeactivate
 * looks up the focused one and commits it. An event filter on the button marks the graph as out of
 * date when the user moves from it into the window.
 */
#include "entry/windows/entry_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include "window_base/dialog_font.h"
#include "window_base/widgets.h"

namespace ducton {

EntryDialog::EntryDialog(AppState& state, QWidget* mainWindow)
    : DuctonDialog(mainWindow), state_(state) {
  setFont(DialogFont());
  SetEscapeLeaves(true);
  ok_ = MakeButton(this, "Button1", "Entries OK");
  ok_->installEventFilter(this);
  connect(ok_, &QPushButton::clicked, this, &EntryDialog::EntriesOkClick);
}

EntryField* EntryDialog::AddField(int index, std::function<void()> commit) {
  auto* field = new EntryField(this);
  field->setObjectName(QString("Edit%1").arg(index));
  field->SetCommit(std::move(commit));
  // Indexes may arrive in any order; gaps stay null, which is why FocusedField tests each pointer.
  if (fields_.size() <= static_cast<size_t>(index)) fields_.resize(static_cast<size_t>(index) + 1);
  fields_[static_cast<size_t>(index)] = field;
  return field;
}

EntryField* EntryDialog::FocusedField() const {
  for (EntryField* field : fields_) {
    if (field && field->hasFocus()) return field;
  }
  return nullptr;
}

void EntryDialog::FocusEntriesOk() { ok_->setFocus(Qt::OtherFocusReason); }

void EntryDialog::FormDeactivate() {
  if (EntryField* field = FocusedField()) field->CommitBeforeHide();
}

void EntryDialog::EntriesOkClick() {
  // Only a programmatic click can find a field still focused; it must not lose the entry.
  FormDeactivate();
  HideAndReturn();
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ok_ && e->type() == QEvent::FocusOut) {
    QWidget* now = QApplication::focusWidget();
    // A null focus widget, or one in another window, leaves the flag as it was.
    if (now && now != ok_ && isAncestorOf(now)) state_.graph.GraphCurrent = false;
  }
  return DuctonDialog::eventFilter(watched, e);
}

}  // namespace ducton
