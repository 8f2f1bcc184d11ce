/*
 * Lays out the printout dialog, keeps its four caption fields in step with the print settings, and
 * sends one page to a printer or a PDF file. The captions move both ways: StoreEdits copies the
 * fields into the settings under the current printout kind, and LoadEdits copies that kind's lines
 * back. Storing must therefore come before a change of kind and before printing. Both the set-up
 * and the print use the one QPrinter that Printer() keeps, so choices made in the first reach the
 * second. Auto-hide is suspended while either of them runs its dialogs.
 */
#include "files/windows/form_p.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "files/windows/print_page.h"
#include "window_base/dialog_font.h"
#include "window_base/error_report.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

constexpr int kClientWidth = 527;
constexpr int kClientHeight = 273;

// Each button's id is its index in `items`, and the handlers store that id as the setting itself,
// so the order of the items matters. `items` must not be empty, because button 0 is checked. Rows
// are 22 pixels apart: the third starts at 18 + 44 = 62 and ends at 81, inside a box 87 high.
QButtonGroup* MakeRadioGroup(QWidget* parent, const QString& name, const QString& title,
                             QRect geometry, const QStringList& items) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], box);
    radio->setGeometry(8, 18 + 22 * i, geometry.width() - 16, 19);
    group->addButton(radio, i);
  }
  // Checked before the caller connects to the group, so this first choice runs no handler.
  group->button(0)->setChecked(true);
  return group;
}

// The result of exec() is not needed: an accepted dialog has already put its choices into
// `printer`, and a cancelled one needs no further step.
void RunPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  ConfigurePrinterSetupDialog(dialog);
  dialog.exec();
}

}  // namespace

void ConfigurePrinterSetupDialog(QPrintDialog& dialog) {
  dialog.setWindowTitle(QStringLiteral("Printer setup"));
  // Only the printer and its page are chosen here: the page prints from the window's button.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // A native print dialog has no Qt button box, so both lookups may give null and the caption then
  // stays as it is.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  }
}

void ConfigurePdfFileDialog(QFileDialog& dialog, const QString& folder) {
  dialog.setWindowTitle(QStringLiteral("Print to PDF file"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // as every other file dialog of the program
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // Before the first PDF file is chosen there is no folder, and the dialog keeps its own starting
  // place.
  if (!folder.isEmpty()) dialog.setDirectory(folder);
}

FormP::FormP(AppState& state, QWidget* mainWindow) : DuctonDialog(mainWindow), state_(state) {
  setWindowTitle(QStringLiteral("Ducton Printout"));
  setFont(DialogFont());
  setFixedSize(kClientWidth, kClientHeight);
  BuildControls();
  LoadEdits();
  // The system is asked again at each call, so a printer added while the program runs is found by
  // a later print.
  printerAvailable_ = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
}

QPrinter& FormP::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

// Defined here, where QPrinter is a complete type: the header only declares it, and the unique_ptr
// cannot delete an incomplete type.
FormP::~FormP() = default;

void FormP::BuildControls() {
  radioGroup1_ = MakeRadioGroup(this, QStringLiteral("RadioGroup1"), QStringLiteral("Graphics"),
                                QRect(16, 8, 129, 65),
                                {QStringLiteral("Monochrome"), QStringLiteral("Color")});
  radioGroup2_ = MakeRadioGroup(this, QStringLiteral("RadioGroup2"), QStringLiteral("Printout"),
                                QRect(16, 84, 129, 87),
                                {QStringLiteral("Graph only"), QStringLiteral("Graph + data"),
                                 QStringLiteral("Pipe sections")});
  // idToggled reports the button switched off as well as the one switched on. Going from the first
  // choice to the second gives (0, false) and (1, true), and only the latter may set the value.
  connect(radioGroup1_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) settings_.graphicsMode = id;
  });
  connect(radioGroup2_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) RadioGroup2Click(id);
  });

  button1_ = MakePlusButton(this, QStringLiteral("Button1"), QPoint(16, 196));
  MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Printer setup"), QPoint(48, 199));
  connect(button1_, &QPushButton::clicked, this, &FormP::Button1Click);

  MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Title Block"), QPoint(160, 10));
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edit->setGeometry(160, 28 + 30 * i, 353, 21);
    // The filter sees a field's loss of focus and its Enter key; see eventFilter.
    edit->installEventFilter(this);
    edits_[i] = edit;
  }
  SetBold(edits_[0]);
  MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("Select printout, then edit captions"),
            QPoint(160, 150));

  button2_ =
      MakeButton(this, QStringLiteral("Button2"), QStringLiteral("Print"), QRect(438, 236, 75, 25));
  connect(button2_, &QPushButton::clicked, this, &FormP::Button2Click);
}

void FormP::BuildPrintCaptions() {
  // The qualifier is needed: inside the class the plain name means this method, which would call
  // for itself instead of the free function.
  ducton::BuildPrintCaptions(settings_, state_.graph.GraphSet);
  LoadEdits();
}

void FormP::ShowFromMain(char mode) {
  // Settings and fields are made ready before the base class takes over, so the window does not
  // open with the captions of an earlier call.
  SetOpeningValues(settings_, state_.graph.GraphCurrent, state_.settings.PathDiff,
                   state_.units.MetricUnits);
  LoadEdits();
  DuctonDialog::ShowFromMain(mode);
}

void FormP::FormActivate() {
  // Taken again at each activation, so a change of units made since the last one reaches the page.
  settings_.metricLabels = state_.units.MetricUnits;
  edits_[0]->setFocus(Qt::OtherFocusReason);
}

void FormP::FormDeactivate() { StoreEdits(); }

void FormP::StoreEdits() {
  std::array<std::string, 4> lines;
  for (int i = 0; i < 4; ++i) lines[i] = edits_[i]->text().toStdString();
  StoreKindLines(settings_, lines);
}

// Setting the text stores nothing back, as only loss of focus and explicit calls store. The
// settings stay as they are while the fields are filled.
void FormP::LoadEdits() {
  const auto lines = KindLines(settings_);
  for (int i = 0; i < 4; ++i) edits_[i]->setText(QString::fromStdString(lines[i]));
}

void FormP::RadioGroup2Click(int kind) {
  // The lines on display belong to the kind shown until now.
  StoreEdits();
  // The kind changes between the store and the load. Going from 0 to 1, the shown text is filed
  // under 0 and then the lines of 1 appear; changed earlier, the text of 0 would overwrite the
  // lines of 1.
  settings_.PrintoutKind = kind;
  LoadEdits();
}

void FormP::Button1Click() {
  SetAutoHideSuspended(true);
  hide();
  if (setupRunner_) {
    setupRunner_(Printer());
  } else {
    // The main window is the parent because this window is hidden while the set-up runs.
    RunPrintDialog(Printer(), mainWindow());
  }
  SetAutoHideSuspended(false);
  show();
  raise();
  activateWindow();
}

QString FormP::ChoosePdfFile() {
  QString path;
  if (pdfChooser_) {
    path = pdfChooser_();
  } else {
    QFileDialog dialog(this);
    ConfigurePdfFileDialog(dialog, pdfFolder_);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().constFirst();
  }
  if (!path.isEmpty()) pdfFolder_ = QFileInfo(path).absolutePath();
  return path;
}

void FormP::Button2Click() {
  StoreEdits();
  SetAutoHideSuspended(true);
  // Without a printer, or a file chosen in the set-up, the page goes to a PDF file named now.
  const bool toChosenFile =
      Printer().outputFileName().isEmpty() &&
      (Printer().outputFormat() == QPrinter::PdfFormat || !printerAvailable_());
  // A file name set in the printer set-up is used without a question. With no name, the user is
  // asked when the output format is PDF or no printer exists; otherwise the page goes to the
  // printer.
  if (toChosenFile) {
    QString path = ChoosePdfFile();
    TakeActivationBack();
    if (path.isEmpty()) {
      SetAutoHideSuspended(false);
      return;
    }
    // A replaced chooser may return a bare name, so "page" becomes "page.pdf" here too.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    ConfigurePdfPrinter(Printer(), path);
  }
  QString error;
  const bool printed = PrintPageTo(Printer(), settings_, state_, &error);
  // Cleared whether or not the print succeeded. A name left here would send the next page to the
  // same file without asking.
  if (toChosenFile) Printer().setOutputFileName(QString());
  if (!printed) {
    ShowErrorReport(this, error);
    TakeActivationBack();
  }
  SetAutoHideSuspended(false);
}

void FormP::TakeActivationBack() {
  // Where no window manager gives the activation back when a dialog of ours closes, a window
  // left inactive would not leave on a click on the main window.
  if (isVisible()) activateWindow();
}

bool FormP::eventFilter(QObject* watched, QEvent* event) {
  const auto it = std::find(edits_.begin(), edits_.end(), watched);
  if (it == edits_.end()) return DuctonDialog::eventFilter(watched, event);
  // All four lines are stored, and the event still goes on below, since the field needs it too.
  if (event->type() == QEvent::FocusOut) StoreEdits();
  if (event->type() == QEvent::KeyPress) {
    if (IsEnterKey(static_cast<QKeyEvent*>(event)->key())) {
      const auto index = it - edits_.begin();
      // Enter walks down the fields: index 0 leads to index 1, and index 3, the last, to the Print
      // button.
      QWidget* next = index < 3 ? static_cast<QWidget*>(edits_[index + 1]) : button2_;
      next->setFocus(Qt::TabFocusReason);
      // The key is used up here; passed on, it could reach the dialog and press its default
      // button.
      return true;
    }
  }
  return DuctonDialog::eventFilter(watched, event);
}

}  // namespace ducton
