#include "files/windows/form_export.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "entry/numbers.h"
#include "window_base/dialog_font.h"

namespace ducton {
namespace {

const char* const kCurveTexts[kExportKinds] = {"Response (FRD)", "Cone output (FRD)",
                                               "Pipe output (FRD)", "Impedance (ZMA)"};
const char* const kFileNames[kExportKinds] = {"response.frd", "cone.frd", "pipe.frd",
                                              "impedance.zma"};

QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QString ShownResistance(double re) {
  return QString::fromStdString(ShowNumber(re, 1.0, 2, 0)).trimmed();
}

}  // namespace

std::optional<double> ReadDcResistance(const QString& text) {
  const std::optional<double> v = ReadNumber(text.trimmed().toStdString());
  if (!v || !(*v > 0.0)) return std::nullopt;
  return v;
}

FormExport::FormExport(AppState& state, QWidget* mainWindow)
    : DuctonDialog(mainWindow), state_(state) {
  setWindowTitle(QStringLiteral("  Export Curves"));
  setFont(DialogFont());
  BuildLayout();
  connect(export_, &QPushButton::clicked, this, &FormExport::ExportClick);
  connect(return_, &QPushButton::clicked, this, &FormExport::HideAndReturn);
  connect(resistance_, &QLineEdit::returnPressed, this, &FormExport::TidyResistance);
}

void FormExport::TidyResistance() {
  if (const auto re = ReadDcResistance(resistance_->text()))
    resistance_->setText(ShownResistance(*re));
}

void FormExport::BuildLayout() {
  setFixedSize(260, 252);
  auto* box = new QGroupBox(QStringLiteral("Curves"), this);
  box->setGeometry(8, 8, 244, 108);
  for (int i = 0; i < kExportKinds; ++i) {
    curves_[static_cast<size_t>(i)] = new QCheckBox(QString::fromLatin1(kCurveTexts[i]), box);
    curves_[static_cast<size_t>(i)]->setGeometry(12, 20 + 21 * i, 220, 19);
  }
  curves_[0]->setChecked(true);
  auto* label = new QLabel(QStringLiteral("DC resistance - ohms"), this);
  label->setGeometry(12, 128, 140, 21);
  resistance_ = new QLineEdit(ShownResistance(kDefaultDcResistance), this);
  resistance_->setGeometry(160, 128, 88, 21);
  export_ = Button(QStringLiteral("Export"), this);
  export_->setGeometry(12, 162, 110, 25);
  return_ = Button(QStringLiteral("Return"), this);
  return_->setGeometry(138, 162, 110, 25);
  status_ = new QLabel(this);
  // Three lines: a long file name takes one of its own in a disk error.
  status_->setGeometry(12, 196, 236, 48);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  status_->setWordWrap(true);
}

void FormExport::ShowFromMain(char mode) {
  // Cleared here, not on activation: closing a file dialog activates the window again
  // while the export's own message is meant to stay.
  ShowStatus(QString(), false);
  DuctonDialog::ShowFromMain(mode);
}

void FormExport::ShowStatus(const QString& text, bool error) {
  statusError_ = error && !text.isEmpty();
  status_->setStyleSheet(statusError_ ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
  status_->setText(text);
}

// A long name is shortened in its middle to share one line of the status with `prefix`; the word
// joiner keeps word wrap from breaking the name at the ellipsis.
QString FormExport::FittedName(const QString& path, const QString& prefix) const {
  const QFontMetrics metrics = status_->fontMetrics();
  const int room = status_->width() - metrics.horizontalAdvance(prefix);
  QString name = metrics.elidedText(FileNameOnly(path), Qt::ElideMiddle, room);
  return name.replace(QChar(0x2026), QStringLiteral("\u2026\u2060"));
}

void FormExport::ShowSaved(const QStringList& saved) {
  ShowStatus(QStringLiteral("Saved: ") + saved.join(", "), false);
  if (status_->heightForWidth(status_->width()) > status_->height())
    ShowStatus(QStringLiteral("Saved: %1 files").arg(saved.size()), false);
}

void FormExport::ExportClick() {
  const std::optional<double> re = ReadDcResistance(resistance_->text());
  if (!re) {
    ShowStatus(QStringLiteral("The DC resistance must be a positive number"), true);
    return;
  }
  resistance_->setText(ShownResistance(*re));
  ShowStatus(QString(), false);  // an earlier run's message would tell of files not written now
  QStringList saved;
  bool any = false;
  for (int i = 0; i < kExportKinds; ++i) {
    if (!curves_[static_cast<size_t>(i)]->isChecked()) continue;
    any = true;
    if (!ExportOne(static_cast<ExportKind>(i), *re, saved)) return;
  }
  if (!any)
    ShowStatus(QStringLiteral("No curve chosen"), true);
  else if (!saved.isEmpty())
    ShowSaved(saved);
}

// False ends the export: a cancelled dialog or a failure whose message is shown.
bool FormExport::ExportOne(ExportKind kind, double re, QStringList& saved) {
  const int i = static_cast<int>(kind);
  const ExportText text = ExportFileText(kind, state_.design, state_.settings, state_.results,
                                         state_.jobDescription, re);
  if (!text.ok) {
    ShowStatus(QString::fromStdString(text.message), true);
    return false;
  }
  FileDialogRequest request;
  request.save = true;
  request.suffix = QString::fromLatin1(ExportSuffix(kind));
  request.filter = request.suffix.toUpper() + QStringLiteral(" (*.") + request.suffix + ")";
  request.start = QDir(lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_)
                      .filePath(QString::fromLatin1(kFileNames[i]));
  QString path = ChooseFile(this, chooser_, request);
  if (path.isEmpty()) {
    if (!saved.isEmpty()) ShowSaved(saved);
    return false;
  }
  if (QFileInfo(path).suffix().isEmpty()) path += "." + request.suffix;
  const FileResult result = SaveWholeFile(path, text.text);
  if (result.outcome != FileOutcome::Done) {
    const QString prefix = QStringLiteral("Disk error! ");
    ShowStatus(prefix + FittedName(path, prefix) + " not saved: " + result.error, true);
    return false;
  }
  lastFolder_ = QFileInfo(path).absolutePath();
  saved << FittedName(path, QStringLiteral("Saved: ,"));  // room for the comma that follows
  return true;
}

}  // namespace ducton
