#pragma once
// The modeless dialog of this program: shown at an offset from the main window, hides itself
// as soon as it loses activation, and commits the field that has the focus first (the
// deactivation arrives before that field's focus-out, so the field cannot do it itself).
// Qt activates the new window before it deactivates the old one, so when the main window is
// the one activated the dialog leaves on the main window's activation, before the main window
// acts on what the dialog left.
// Once destruction begins, nothing of a derived window runs again: see ~DuctonDialog.

#include <QDialog>

namespace ducton {

class DuctonDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DuctonDialog(QWidget* mainWindow);
  // QDialog's destructor hides the window, and the hide moves the focus: a child's focus-out,
  // signal or callback would then run code of a derived window that is already gone. So the
  // window hides here first, with every event and signal of its children held back, and no
  // child's signal reaches the window after that. No derived window needs a guard of its own.
  ~DuctonDialog() override;

  // Called by the main window's command after placing the dialog; mode is the command's
  // mode character where it has one (the job modes, kDatabaseLetter for the database), else 0.
  virtual void ShowFromMain(char mode);

  // Puts the outer frame's corner at `framePos`, the window sized first: a window whose size
  // changes after its native window exists and before it is first shown loses the frame from
  // its placement (the frame is not known yet) and opens a title bar too high.
  virtual void PlaceAt(QPoint framePos);

  // Hides and hands activation back to the main window (its activation runs the protocol).
  void HideAndReturn();

  // While the dialog runs a file or printer dialog of its own, losing activation to it
  // must not hide the dialog.
  // When it ends with the dialog still shown, the dialog takes the activation back: without a
  // window manager nothing else would, and it could then not leave on a main-window click.
  void SetAutoHideSuspended(bool suspended);
  bool AutoHideSuspended() const { return autoHideSuspended_; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // No default button: Enter clicks the focused button and nothing else. Escape leaves as the
  // close box does where the window asks for it, and does nothing elsewhere.
  void keyPressEvent(QKeyEvent* e) override;
  void SetEscapeLeaves(bool leaves) { escapeLeaves_ = leaves; }
  // The close box leaves as a click on the main window does: what the dialog holds is kept.
  void reject() override;
  virtual void FormActivate() {}
  // Commit whatever field has the focus; called before the dialog hides on deactivation.
  virtual void FormDeactivate() {}
  QWidget* mainWindow() const { return mainWindow_; }

 private:
  bool Leaving() const { return isVisible() && !autoHideSuspended_; }
  void Leave();

  QWidget* mainWindow_;
  bool active_ = false;
  bool autoHideSuspended_ = false;
  bool escapeLeaves_ = false;
};

// Focus frames are drawn from the start, not only after the first Tab.
void ShowFocusFrames(QWidget* window);

}  // namespace ducton
