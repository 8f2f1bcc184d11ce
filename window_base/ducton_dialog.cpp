/*
 * Runs a modeless window that leaves the screen when it loses the activation. event() and the
 * filter on the main window both watch for that loss; Leaving() decides whether it counts, and
 * Leave() commits through FormDeactivate() before hiding. The two paths meet safely because a
 * hidden window no longer counts as leaving, so whichever comes second does nothing. Destruction
 * takes a separate path that hides without committing.
 */
#include "window_base/ducton_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "window_base/widgets.h"

namespace ducton {
namespace {

// The walk starts at the parent, so `ancestor` itself does not count: the window still gets its
// own hide events while its children get none.
bool IsDescendant(const QObject* object, const QObject* ancestor) {
  for (const QObject* o = object->parent(); o; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

// While it lives, no event reaches a descendant of `window`, and its descendants' signals are
// blocked.
class ChildrenSilenced : public QObject {
 public:
  explicit ChildrenSilenced(QObject* window) : window_(window) {
    for (QObject* child : window_->findChildren<QObject*>()) {
      // A child that was already blocked is left out, so the destructor does not unblock what
      // other code had blocked.
      if (!child->signalsBlocked()) blocked_.push_back(child);
    }
    for (QObject* child : blocked_) child->blockSignals(true);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  ~ChildrenSilenced() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    for (QObject* child : blocked_) {
      if (child) child->blockSignals(false);
    }
  }

  bool eventFilter(QObject* watched, QEvent*) override { return IsDescendant(watched, window_); }

 private:
  QObject* window_;
  std::vector<QPointer<QObject>> blocked_;  // a child may go during the hide
};

}  // namespace

void ShowFocusFrames(QWidget* window) { window->setAttribute(Qt::WA_KeyboardFocusChange); }

// Fixed-size windows offer only the close box: a minimize button would, under some window
// managers, hide the whole program with the dialog.
DuctonDialog::DuctonDialog(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
  setModal(false);
  if (mainWindow_) mainWindow_->installEventFilter(this);
}

// The inner scope hides in silence and lifts the silence at its end. The disconnect then covers
// the later deletion of the children: it cuts only connections that end at this window, leaving
// those between children alone.
DuctonDialog::~DuctonDialog() {
  {
    ChildrenSilenced silenced(this);
    hide();
  }
  for (QObject* child : findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
}

void DuctonDialog::ShowFromMain(char) {
  show();
  raise();
  activateWindow();
}

void DuctonDialog::PlaceAt(QPoint framePos) {
  ensurePolished();
  if (layout()) layout()->activate();
  // A window given an explicit size keeps it; only one never resized takes its size from its
  // contents.
  if (!testAttribute(Qt::WA_Resized)) adjustSize();
  move(framePos);
}

void DuctonDialog::SetAutoHideSuspended(bool suspended) {
  // Only the step from suspended to not suspended takes the activation back. Setting true again,
  // or false when it was already false, merely stores the value.
  const bool resumed = autoHideSuspended_ && !suspended;
  autoHideSuspended_ = suspended;
  if (resumed && isVisible() && !isActiveWindow()) activateWindow();
}

void DuctonDialog::HideAndReturn() {
  // Hiding comes first, so the main window's activation finds Leaving() false and does not run
  // Leave(). Nothing is committed here; reject() calls FormDeactivate() beforehand.
  hide();
  if (mainWindow_) mainWindow_->activateWindow();
}

bool DuctonDialog::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    active_ = true;
    const bool handled = QDialog::event(e);
    FormActivate();
    ShowFocusFrames(this);  // after the activation has placed the focus
    return handled;
  }
  if (e->type() == QEvent::WindowDeactivate) active_ = false;
  if (e->type() == QEvent::WindowDeactivate && Leaving()) {
    const bool handled = QDialog::event(e);
    Leave();
    return handled;
  }
  return QDialog::event(e);
}

bool DuctonDialog::eventFilter(QObject* watched, QEvent* e) {
  // Only the dialog that the main window takes the activation from leaves here.
  if (watched == mainWindow_ && e->type() == QEvent::WindowActivate && active_ && Leaving()) {
    // Cleared before Leave(), so another activation of the main window while FormDeactivate() runs
    // does not start a second commit from here.
    active_ = false;
    Leave();
  }
  return QDialog::eventFilter(watched, e);
}

void DuctonDialog::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The result is not needed: Enter is accepted whether or not a button was clicked, so
      // QDialog's own default-button handling does not see it.
      ClickOnEnter(focusWidget(), e);
      e->accept();
      return;
    case Qt::Key_Escape:
      e->accept();
      if (escapeLeaves_) reject();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

void DuctonDialog::reject() {
  FormDeactivate();
  HideAndReturn();
}

void DuctonDialog::Leave() {
  // The commit needs the field that still has the focus, and hiding would move it.
  FormDeactivate();
  hide();
}

}  // namespace ducton
