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
#include "window_base/user_question.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

const char* const kCurveTexts[kExportKinds] = {"Response (FRD)", "Cone output (FRD)",
                                               "Pipe output (FRD)", "Impedance (ZMA)"};
const char* const kEndings[kExportKinds] = {"-response.frd", "-cone.frd", "-pipe.frd",
                                            "-impedance.zma"};

QString ShownResistance(double re) {
  return QString::fromStdString(ShowNumber(re, 1.0, 2, 0)).trimmed();
}

}  // namespace

std::optional<double> ReadDcResistance(const QString& text) {
  const std::optional<double> v = ReadNumber(text.trimmed().toStdString());
  if (!v || !(*v > 0.0)) return std::nullopt;
  return v;
}

QString ExportBase(const QString& chosen) {
  // One of the export's own files, chosen in the dialog to be replaced, names its base.
  for (const char* ending : kEndings)
    if (chosen.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
      return chosen.chopped(static_cast<int>(qstrlen(ending)));
  const QFileInfo info(chosen);
  const QString suffix = info.suffix().toLower();
  if (suffix == "frd" || suffix == "zma" || suffix == "dcn")
    return chosen.left(chosen.size() - suffix.size() - 1);
  return chosen;
}

QString ExportPath(const QString& base, ExportKind kind) {
  return base + QString::fromLatin1(kEndings[static_cast<int>(kind)]);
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
  for (QCheckBox* curve : curves_) curve->setChecked(true);
  MakeLabel(this, QString(), QStringLiteral("DC resistance - ohms"), QRect(12, 128, 140, 21));
  resistance_ = new QLineEdit(ShownResistance(kDefaultDcResistance), this);
  resistance_->setGeometry(160, 128, 88, 21);
  export_ = MakeButton(this, QString(), QStringLiteral("Export"));
  export_->setGeometry(12, 162, 110, 25);
  return_ = MakeButton(this, QString(), QStringLiteral("Return"));
  return_->setGeometry(138, 162, 110, 25);
  // Three lines: a long file name takes one of its own in a disk error.
  status_ = MakeLabel(this, QString(), QString(), QRect(12, 196, 236, 48));
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  status_->setWordWrap(true);
}

void FormExport::ShowFromMain(char mode) {
  // Cleared here, not on activation: closing a file dialog activates the window again
  // while the export's own message is meant to stay.
  ShowStatus(QString(), false);
  OfferResistance();
  DuctonDialog::ShowFromMain(mode);
}

// The coils' resistance together. A new one (a new import or fit, other drivers or wiring)
// replaces what the field holds; the user's own entry stays otherwise.
void FormExport::OfferResistance() {
  const double re = state_.DcResistance();
  if (re == offeredResistance_) return;
  offeredResistance_ = re;
  resistance_->setText(ShownResistance(re));
}

// In the job's folder under the job's name, else where the last export went.
QString FormExport::StartPath() const {
  if (!state_.jobPath.empty()) {
    const QFileInfo job(QString::fromStdString(state_.jobPath));
    return job.dir().filePath(job.completeBaseName());
  }
  if (!lastBase_.isEmpty()) return lastBase_;
  return QDir(QDir::homePath()).filePath(QStringLiteral("ducton"));
}

bool FormExport::ReplaceExisting(const QStringList& paths) {
  QStringList existing;
  for (const QString& path : paths)
    if (QFileInfo::exists(path)) existing << FileNameOnly(path);
  if (existing.isEmpty()) return true;
  const QString text = existing.size() == 1
                           ? QStringLiteral("%1 already exists. Replace it?").arg(existing[0])
                           : QStringLiteral("These files already exist:\n%1\nReplace them?")
                                 .arg(existing.join(QLatin1Char('\n')));
  return AskQuestion(this, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void FormExport::ShowStatus(const QString& text, bool error) {
  statusError_ = error && !text.isEmpty();
  SetStatusText(status_, text, statusError_);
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
  std::vector<ExportKind> kinds;
  std::vector<ExportText> texts;
  for (int i = 0; i < kExportKinds; ++i) {
    if (!curves_[static_cast<size_t>(i)]->isChecked()) continue;
    kinds.push_back(static_cast<ExportKind>(i));
    texts.push_back(ExportFileText(kinds.back(), state_.design, state_.settings, state_.results,
                                   state_.jobDescription, *re));
    if (!texts.back().ok) {
      ShowStatus(QString::fromStdString(texts.back().message), true);
      return;
    }
  }
  if (kinds.empty()) {
    ShowStatus(QStringLiteral("No curve chosen"), true);
    return;
  }
  FileDialogRequest request;
  request.save = true;
  request.filter = QStringLiteral("Curve files (*.frd *.zma)");
  request.start = StartPath();
  const QString chosen = ChooseFile(this, chooser_, request);
  if (chosen.isEmpty()) return;
  const QString base = ExportBase(chosen);
  if (!WriteAll(kinds, texts, base)) return;
  lastBase_ = base;
}

// False when nothing was written; the status says why. The files are written together: when one
// cannot be, none is replaced.
bool FormExport::WriteAll(const std::vector<ExportKind>& kinds,
                          const std::vector<ExportText>& texts, const QString& base) {
  QStringList paths;
  for (ExportKind kind : kinds) paths << ExportPath(base, kind);
  if (!ReplaceExisting(paths)) {
    ShowStatus(QStringLiteral("Nothing exported"), false);
    return false;
  }
  std::vector<std::string> bytes;
  for (const ExportText& text : texts) bytes.push_back(text.text);
  const std::vector<FileFailure> failures = SaveWholeFiles(paths, bytes);
  if (!failures.empty()) {
    ShowNotExported(failures);
    return false;
  }
  QStringList saved;
  for (const QString& path : paths)
    saved << FittedName(path, QStringLiteral("Saved: ,"));  // room for the comma that follows
  ShowSaved(saved);
  return true;
}

// One line for each file that could not be written, its name shortened to leave room for the
// reason; a list longer than the status goes to the error report.
void FormExport::ShowNotExported(const std::vector<FileFailure>& failures) {
  const QString heading = QStringLiteral("Disk error! Nothing exported:");
  QStringList lines{heading}, whole{heading};
  for (const FileFailure& f : failures) {
    const QString reason = QStringLiteral(": ") + f.result.error;
    lines << FittedName(f.path, reason) + reason;
    whole << FileNameOnly(f.path) + reason;
  }
  ShowStatus(lines.join(QLatin1Char('\n')), true);
  if (status_->heightForWidth(status_->width()) <= status_->height()) return;
  ShowStatus(QStringLiteral("Disk error! Nothing exported: %1 files could not be written")
                 .arg(failures.size()),
             true);
  ReportFileError(this, whole.join(QLatin1Char('\n')));
}

}  // namespace ducton
