/*
 * Shows the overlay list of the shared state as a fixed set of rows and edits it in place. The
 * list itself is the only store: ShowRows rewrites the fields from it, and CommitShift writes one
 * typed shift back, so a row index is also the index into the list. Files enter through AddFile,
 * whether chosen by the button or passed in directly. No curve is drawn from here; the status line
 * tells the user which command will do that.
 */
#include "measure/windows/form_overlay.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "entry/numbers.h"
#include "graph/draw_graphs.h"
#include "window_base/dialog_font.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

constexpr int kMarkerSize = 8;

// ShowRows and CommitShift share this format, so a shift looks the same after an edit as after a
// refresh.
QString ShiftShown(double db) { return QString::fromStdString(ShowNumber(db, 1.0, 1, 0)); }

}  // namespace

FormOverlay::FormOverlay(AppState& state, QWidget* mainWindow)
    : DuctonDialog(mainWindow), state_(state) {
  setObjectName(QStringLiteral("FormOverlay"));
  setWindowTitle(QStringLiteral("  Measurement Overlays"));
  setFont(DialogFont());
  BuildLayout();
  connect(add_, &QPushButton::clicked, this, &FormOverlay::AddClick);
  connect(clear_, &QPushButton::clicked, this, &FormOverlay::ClearClick);
  connect(return_, &QPushButton::clicked, this, &FormOverlay::HideAndReturn);
  SetEscapeLeaves(true);
}

void FormOverlay::BuildLayout() {
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Measurement"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Level shift - dB"), this), 0, 2);
  // Grid row 0 holds the headings, hence row + 1 below. All rows exist from the start; ShowRows
  // blanks the unused ones instead of creating or deleting widgets.
  for (int row = 0; row < kMaxOverlays; ++row) {
    markers_[row] = new QLabel(this);
    markers_[row]->setFixedSize(kMarkerSize, kMarkerSize);
    // A plain label leaves its background unpainted, and the palette colour set below would not
    // show.
    markers_[row]->setAutoFillBackground(true);
    const Rgb c = OverlayColor(row);
    SetColor(markers_[row], QPalette::Window, QColor(c.r, c.g, c.b));
    names_[row] = new QLabel(this);
    names_[row]->setMinimumWidth(300);
    names_[row]->setTextFormat(Qt::PlainText);  // a file name is not markup
    // A long name is cut at the label's end rather than widening the window.
    names_[row]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shifts_[row] = new QLineEdit(this);
    shifts_[row]->setFixedWidth(60);
    // The row is captured by value because the loop variable is gone by the time the signal
    // arrives.
    connect(shifts_[row], &QLineEdit::editingFinished, this, [this, row] { CommitShift(row); });
    grid->addWidget(markers_[row], row + 1, 0);
    grid->addWidget(names_[row], row + 1, 1);
    grid->addWidget(shifts_[row], row + 1, 2);
  }
  auto* buttons = new QHBoxLayout;
  add_ = MakeButton(this, QStringLiteral("Add"), QStringLiteral("Add .frd/.zma..."));
  clear_ = MakeButton(this, QStringLiteral("Clear"), QStringLiteral("Clear overlays"));
  return_ = MakeButton(this, QStringLiteral("Return"), QStringLiteral("Return"));
  for (QPushButton* b : {add_, clear_, return_}) buttons->addWidget(b);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Room for three lines is kept from the start, so a message that wraps does not make the window
  // jump.
  status_->setMinimumHeight(3 * status_->fontMetrics().height());
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addLayout(buttons);
  outer->addWidget(status_);
  // The window follows its layout's size hint and the user cannot resize it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  // Comes last because ShowRows also sets the Add button, which must exist by then.
  ShowRows();
}

// A message left from the last visit would be stale, so the status is emptied before the window
// appears.
void FormOverlay::ShowFromMain(char mode) {
  ShowStatus(QString(), false);
  ShowRows();
  DuctonDialog::ShowFromMain(mode);
}

// The list may have been changed from another window meanwhile. The refresh overwrites the shift
// fields, which is why FormDeactivate commits a pending edit first.
void FormOverlay::FormActivate() { ShowRows(); }

// A line edit does not emit editingFinished when it loses focus only because its window became
// inactive, so the shift being typed is stored here.
void FormOverlay::FormDeactivate() {
  for (int row = 0; row < kMaxOverlays; ++row)
    if (shifts_[row]->hasFocus()) CommitShift(row);
}

// A row per overlay in the order loaded, which is the order of their colours.
void FormOverlay::ShowRows() {
  const std::vector<Overlay>& overlays = state_.graph.overlays;
  for (int row = 0; row < kMaxOverlays; ++row) {
    const bool used = row < static_cast<int>(overlays.size());
    // The test of used comes first and keeps the index inside the list.
    const bool response = used && overlays[row].Graph() == GraphKind::Response;
    markers_[row]->setVisible(used);
    names_[row]->setText(
        used ? QString::fromStdString(overlays[row].name) +
                   (response ? QStringLiteral(" (response)") : QStringLiteral(" (impedance)"))
             : QStringLiteral("-"));
    // Only a response has a level shift; impedance and unused rows get a disabled, empty field.
    shifts_[row]->setEnabled(response);
    shifts_[row]->setText(response ? ShiftShown(overlays[row].shiftDb) : QString());
  }
  add_->setEnabled(overlays.size() < kMaxOverlays);
}

// As every entry field: what does not read as a number is 0.
void FormOverlay::CommitShift(int row) {
  // A row past the end of the list has no overlay to hold a shift, so the check must precede the
  // indexing. The field is then rewritten from the stored value, so the user sees what was really
  // taken.
  std::vector<Overlay>& overlays = state_.graph.overlays;
  if (row >= static_cast<int>(overlays.size())) return;
  overlays[row].shiftDb = ReadNumber(shifts_[row]->text().trimmed().toStdString()).value_or(0.0);
  shifts_[row]->setText(ShiftShown(overlays[row].shiftDb));
}

// Starts in the folder of the last accepted file. An empty path from the chooser changes neither
// the list nor the status.
void FormOverlay::AddClick() {
  FileDialogRequest request;
  request.filter = QStringLiteral("Measurements (*.frd *.zma)");
  request.start = folder_;
  const QString path = ChooseFile(this, chooser_, request);
  if (!path.isEmpty()) AddFile(path);
}

// Both refusals return before the folder is remembered and before the rows are refreshed, leaving
// only an error in the status line.
bool FormOverlay::AddFile(const QString& path) {
  const QString name = FileNameOnly(path);
  OverlayLoad load = LoadOverlay(QFile::encodeName(path).toStdString(), FileKinds::RegularOnly);
  if (!load.ok) {
    ShowStatus(name + ": " + QString::fromStdString(load.message), true);
    return false;
  }
  load.overlay.name = name.toStdString();  // as the user reads it, whatever the file system's
  if (!AddOverlay(state_.graph.overlays, std::move(load.overlay))) {
    ShowStatus(QStringLiteral("Up to %1 overlays: clear them first").arg(kMaxOverlays), true);
    return false;
  }
  folder_ = QFileInfo(path).absolutePath();
  // The loaded overlay has been moved from, so its kind is read from the list's last entry.
  const bool response = state_.graph.overlays.back().Graph() == GraphKind::Response;
  ShowStatus(name + (response ? QStringLiteral(" is drawn at the next Response command")
                              : QStringLiteral(" is drawn at the next Impedance command")),
             false);
  ShowRows();
  return true;
}

void FormOverlay::ClearClick() {
  state_.graph.overlays.clear();
  ShowRows();
  ShowStatus(QStringLiteral("No overlays: curves drawn already stay until Wipe"), false);
}

// An empty text is never flagged as an error, whatever the caller passes.
void FormOverlay::ShowStatus(const QString& text, bool error) {
  statusError_ = error && !text.isEmpty();
  SetStatusText(status_, text, statusError_);
}

}  // namespace ducton
