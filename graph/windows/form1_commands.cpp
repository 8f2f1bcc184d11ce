#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>

#include "graph/main_state.h"
#include "graph/windows/canvas_view.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "window_base/error_report.h"
#include "window_base/user_question.h"
#include "window_base/widgets.h"

namespace ducton {

namespace {

void ReportSweepFailure(QWidget* parent, const SweepStatus& status, const SweepResults& results) {
  QString text =
      QStringLiteral("The frequency sweep failed: %1").arg(QString::fromStdString(status.message));
  if (!results.solved) {
    text += QStringLiteral(
        "\nThis design has no results: the graph buttons draw nothing until "
        "it can be solved.");
  }
  ShowErrorReport(parent, text);
}

}  // namespace

GraphContext Form1::Context() {
  return state_.graphContext([this] { PaintCanvas(); });
}

bool Form1::RunRecompute() {
  const SweepStatus status = RecomputeState(state_);
  client_->RefreshReadout();
  if (dialogs_.DesignShown) dialogs_.DesignShown();
  if (!status.ok) ReportSweepFailure(this, status, state_.results);
  return status.ok;
}

void Form1::FormActivate() {
  if (state_.DialogLetter == kBitmapLetter && state_.BitmapLoaded) {
    shown_.Clear();
    PaintCanvas();
    state_.graph.GraphSet = kLoadedBitmapBit;
  }
  if (state_.DialogLetter == kJobLetter && state_.JobOpened) {
    // The job is in the design whether or not it solves, so the rest of this step still
    // runs after a failed sweep: otherwise every activation would report it again.
    RunRecompute();
    if (dialogs_.TakeKindsFromDesign) dialogs_.TakeKindsFromDesign();
    state_.graph.GraphCurrent = false;
    state_.JobOpened = false;
    TakeJobSnapshot(state_);  // after the pipe window has taken the kinds, which may recompute
  }
  if (state_.DialogLetter == kDatabaseLetter) {
    TakeDriverTransfer(state_);
    if (state_.DriverCopied) DriverClick();
  }
  if (LetterRecomputes(state_.DialogLetter)) RunRecompute();
  ExplorerTakesReference();
}

bool Form1::event(QEvent* e) {
  const bool handled = QMainWindow::event(e);
  if (e->type() == QEvent::WindowActivate) {
    // Closing the main window's own box gives the activation back: that is no return from a
    // dialog, and the user has not acted since the failure or the question.
    if (!ReportAwaitsInput(this)) FormActivate();
    UpdateTitle();
    ShowFocusFrames(this);
  }
  return handled;
}

void Form1::closeEvent(QCloseEvent* e) {
  if (!JobChanged(state_)) {
    e->accept();
    return;
  }
  const auto answer = AskQuestion(this, QStringLiteral("Save the changes to the job?"),
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save);
  const bool leave = answer == QMessageBox::Discard ||
                     (answer == QMessageBox::Save && dialogs_.SaveJob && dialogs_.SaveJob());
  UpdateTitle();
  if (leave)
    e->accept();
  else
    e->ignore();
}

void Form1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // The start-up sweep runs on the first activation; without a window manager, or with one
  // that holds new windows back, nothing would activate the window and the first graph
  // command would plot empty results.
  if (!e->spontaneous()) activateWindow();
}

// Enter clicks the focused command button, so that Enter in the path field and Enter again
// draws the response.
bool Form1::eventFilter(QObject* watched, QEvent* e) {
  if (ClickOnEnter(watched, e)) return true;
  if (watched != edit1_) return QMainWindow::eventFilter(watched, e);
  if (e->type() == QEvent::ShortcutOverride && IsCommandShortcut(*static_cast<QKeyEvent*>(e))) {
    e->ignore();  // the command runs; the field must not take the key as an editing key
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    if (IsEnterKey(static_cast<QKeyEvent*>(e)->key())) {
      Edit1Exit();
      enterCommitted_ = true;
      buttons_[0]->setFocus(Qt::TabFocusReason);
      ShowFocusFrames(this);  // a click into the field may have hidden them
      enterCommitted_ = false;
      return true;
    }
  } else if (e->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    // A menu popping up or another window taking over keeps the field's focus for later,
    // as it comes back there; only a real move of the focus leaves the field. A dialog
    // taking the focus as it activates, before this window hears of its deactivation, is
    // another window taking over too.
    const QWidget* now = QApplication::focusWidget();
    const bool toOtherWindow = now && now->window() != window();
    const bool leaves =
        reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !toOtherWindow;
    if (leaves && !enterCommitted_) Edit1Exit();
  }
  return QMainWindow::eventFilter(watched, e);
}

bool Form1::IsCommandShortcut(const QKeyEvent& key) const {
  return IsShortcutOf(findChildren<QAction*>(), key);
}

bool Form1::Edit1Exit() {
  CommitPathText(state_, edit1_->text().toStdString());
  ShowPathField();
  const bool ok = RunRecompute();
  if (explore_) explore_->FollowPathEntry();
  return ok;
}

// A quick click on a button or menu can arrive before the activation it causes: the dialog
// left open must hand over its entries, and the protocol run for its letter, before the
// command draws or opens another dialog. So too where no window is active (a report closed
// without a window manager): the late activation would run the protocol for the letter of
// the dialog this command opens.
void Form1::TakeActivationFirst() {
  TakeActivationFromDialog();
  HandOverExploring();
}

void Form1::TakeActivationFromDialog() {
  QWidget* active = QApplication::activeWindow();
  if (isVisible() && active != this && (!active || qobject_cast<DuctonDialog*>(active))) {
    QApplication::setActiveWindow(this);
    activateWindow();  // and the window system's focus follows
  }
}

void Form1::GraphCommand(GraphKind kind) {
  TakeActivationFirst();
  if (state_.graph.GraphSet == 0) shown_.Clear();  // fresh axes take every curve away
  GraphContext g = Context();
  if (!ShowGraph(g, kind)) return;
  shown_.Drawn(kind, state_);
  PaintCanvas();
  ExplorerTakesReference();
}

void Form1::Button1Click() { GraphCommand(GraphKind::Response); }
void Form1::Button2Click() { GraphCommand(GraphKind::Excursion); }
void Form1::Button3Click() { GraphCommand(GraphKind::Impedance); }
void Form1::Button4Click() { GraphCommand(GraphKind::GroupDelay); }
void Form1::Button5Click() { GraphCommand(GraphKind::ConePipe); }
void Form1::Button6Click() { GraphCommand(GraphKind::ThroatImpedance); }

void Form1::Button7Click() {
  TakeActivationFirst();
  GraphContext g = Context();
  BoldTrace(g);
  PaintCanvas();
  ExplorerTakesReference();
}

void Form1::Button8Click() {
  TakeActivationFirst();
  GraphContext g = Context();
  Wipe(g);
  shown_.Clear();
  PaintCanvas();
  ExplorerTakesReference();
}

void Form1::HzRangeClick(int hz) {
  TakeActivationFirst();
  GraphContext g = Context();
  const SweepStatus status = SetHzRange(g, hz);
  if (status.ok) shown_.Clear();  // a failed change leaves the picture, curves and all
  PaintCanvas();
  ExplorerTakesReference();
  if (!status.ok) ReportSweepFailure(this, status, state_.results);
}

void Form1::MsecClick(int msec) {
  TakeActivationFirst();
  GraphContext g = Context();
  SetMsecScale(g, msec);
  shown_.Clear();
  PaintCanvas();
  ExplorerTakesReference();
}

// The units change no design and no picture: the explorer stays open and shows them.
void Form1::UnitsClick() {
  TakeActivationFromDialog();
  ToggleMetricUnits(state_);
  unitsAction_->setText(QString::fromLatin1(UnitsMenuCaption(state_.units)));
  ApplyUnits();
  if (explore_) explore_->ShowUnits();
  if (dialogs_.DesignShown) dialogs_.DesignShown();
}

bool Form1::OpenDialog(const DialogRef& ref, QPoint offset, char letter, char mode,
                       const char* name) {
  TakeActivationFirst();
  DuctonDialog* dialog = ref.Get();  // made only now, from what the activation left
  if (!dialog) {
    statusBar()->showMessage(QStringLiteral("%1 is not available yet").arg(QLatin1String(name)));
    return false;
  }
  dialog->PlaceAt(pos() + offset);
  state_.DialogLetter = letter;
  dialog->ShowFromMain(mode);
  return true;
}

void Form1::SpkrDatabaseClick() {
  TakeActivationFirst();
  DuctonDialog* database = dialogs_.FormD.Get();
  if (!database) {
    OpenDialog({}, {}, 0, 0, "Spkr Database");
    return;
  }
  database->PlaceAt(pos() + QPoint(102, 44));
  FillDriverTransfer(state_);
  state_.DialogLetter = kDatabaseLetter;
  database->ShowFromMain(kDatabaseLetter);
}

void Form1::OpenJobClick() {
  TakeActivationFirst();  // a job opened just now is taken before the flag is reset
  if (dialogs_.FormX) state_.JobOpened = false;
  OpenDialog(dialogs_.FormX, QPoint(172, 48), kJobLetter, kOpenJobMode, "Open Job File");
}

void Form1::SaveJobClick() {
  TakeActivationFirst();  // a job opened just now is taken before the flag is reset
  if (dialogs_.FormX) state_.JobOpened = false;
  OpenDialog(dialogs_.FormX, QPoint(172, 48), kJobLetter, kSaveJobMode, "Save Job");
}

void Form1::GraphFilesClick() {
  OpenDialog(dialogs_.FormG, QPoint(102, 48), kBitmapLetter, 0, "Graph Open/Save");
}

void Form1::ExportClick() {
  OpenDialog(dialogs_.FormExport, QPoint(102, 48), kExportLetter, 0, "Export Curves");
}

void Form1::OverlayClick() {
  OpenDialog(dialogs_.FormOverlay, QPoint(102, 48), kOverlayLetter, 0, "Overlay Measurement");
}

// The picture keeps what is drawn; the next graph commands draw no overlay.
void Form1::ClearOverlaysClick() {
  TakeActivationFirst();
  state_.graph.overlays.clear();
  statusBar()->showMessage(QStringLiteral("Overlays cleared"), 4000);
}

void Form1::FitClick() {
  OpenDialog(dialogs_.FormFit, QPoint(102, 48), kFitLetter, 0, "Fit From Impedance");
}

// The Build window stays open beside the others: it changes no design and has no activation step.
void Form1::BuildClick() { RunWindowCall(dialogs_.OpenBuild, "Build"); }

void Form1::DesignReportClick() { RunWindowCall(dialogs_.DesignReport, "Design Report"); }

void Form1::RunWindowCall(const std::function<void()>& call, const char* name) {
  TakeActivationFromDialog();
  if (call) {
    call();
  } else {
    OpenDialog({}, {}, 0, 0, name);
  }
}

void Form1::DriverClick() {
  OpenDialog(dialogs_.FormA, QPoint(102, 72), kDriverLetter, 0, "Driver");
}

void Form1::EnclosureClick() {
  OpenDialog(dialogs_.FormB, QPoint(119, 72), kPipeLetter, 0, "Enclosure");
}

void Form1::EndPortClick() {
  OpenDialog(dialogs_.FormPort, QPoint(119, 72), kPortLetter, 0, "End Port and Drivers");
}

void Form1::InfoClick() { OpenDialog(dialogs_.FormN, QPoint(212, 72), kInfoLetter, 0, "Info"); }

void Form1::PrintClick() {
  TakeActivationFirst();
  if (!dialogs_.FormP) {
    OpenDialog({}, {}, 0, 0, "Print");
    return;
  }
  if (dialogs_.BuildPrintCaptions) dialogs_.BuildPrintCaptions();
  // A failed sweep ends the command: the printout would show stale results.
  if (!Edit1Exit()) return;
  OpenDialog(dialogs_.FormP, QPoint(119, 107), kPrintLetter, 0, "Print");
}

void Form1::ExitClick() { close(); }

}  // namespace ducton
