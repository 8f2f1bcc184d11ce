/*
 * Runs the Build window: it reads the width, the panel thickness and the number of runs, lays the
 * line out and shows the side view with its volume check, or the problem. Field changes end in
 * Refresh, which rewrites the fields and recomputes layout_ before the picture is drawn from it.
 * inputs_ holds millimetres, whatever unit the fields show. Both save commands ask for a path, run
 * a sweep of their own, make the content in memory and write it last; once a step has failed, the
 * later ones are skipped.
 */
#include "workshop/windows/form_build.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include "entry/numbers.h"
#include "files/safe_save.h"
#include "window_base/window_place.h"
#include "workshop/layout_checks.h"
#include "workshop/length_text.h"
#include "workshop/report/build_sheet.h"
#include "workshop/side_view.h"
#include "workshop/windows/side_view_widget.h"

namespace ducton {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString CheckLines(const FoldLayout& f, const Design& d, const Units& u) {
  const VolumeCheck v = CheckVolumes(f, d);
  char percent[32];
  std::snprintf(percent, sizeof percent, "%+.2f %%", v.differencePercent);
  std::string port;
  for (PortVolume p : PortVolumes(v, u)) {
    // The first port volume starts a new line and keeps its capital; the later ones follow a
    // semicolon in lower case. p is a copy, so its label can be changed.
    if (!port.empty()) p.label[0] = static_cast<char>(std::tolower(p.label[0]));
    port += (port.empty() ? "\n" : "; ") + p.label + " " + p.volume;
  }
  return Text("Outside: " + LengthText(f.OuterHeight(), u) + " high, " +
              LengthText(f.OuterDepth(), u) + " deep, " + LengthText(f.OuterWidth(), u) +
              " wide\nGross volume " + VolumeText(v.grossL, u) + "; drawn line " +
              VolumeText(v.internalL, u) + "\nModel's total volume " + VolumeText(v.modelL, u) +
              "; difference " + percent + port + "\nCentre line " + LengthText(v.centreLineMm, u) +
              " (pipe " + LengthText(v.pipeMm, u) + "); " + std::to_string(f.runs) +
              (f.runs == 1 ? " run" : " runs"));
}

// Every file not written, with the system's reason; none is replaced unless all can be.
std::string SaveTogether(const std::vector<SaveFile>& files) {
  // Stays empty when every file was written, and the save commands take an empty text as success.
  std::string message;
  for (const SaveFailure& f : SaveAll(files, FileKinds::RegularOnly)) {
    if (!message.empty()) message += "; ";
    message += "cannot write '" + files[f.index].path + "': " + f.result.error;
  }
  return message;
}

// What is being typed stays until the field is left, whatever the explorer changes meanwhile.
void ShowLength(QLineEdit* field, double mm, const Units& u) {
  if (field->hasFocus() && field->isModified()) return;
  // setText also clears the modified flag, by which ReadFields tells a typed value from a shown
  // one.
  field->setText(Text(LengthNumber(mm, u)));
}

}  // namespace

FormBuild::FormBuild(AppState& state, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), state_(state) {
  setObjectName(QStringLiteral("FormBuild"));
  setWindowTitle(QStringLiteral("Build"));
  BuildControls();
}

void FormBuild::BuildControls() {
  auto* form = new QFormLayout;
  width_ = new QLineEdit(this);
  square_ = new QCheckBox(QStringLiteral("Square throat"), this);
  square_->setChecked(true);
  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(width_);
  widthRow->addWidget(square_);
  widthLabel_ = new QLabel(this);
  form->addRow(widthLabel_, widthRow);
  panel_ = new QLineEdit(this);
  panelLabel_ = new QLabel(this);
  form->addRow(panelLabel_, panel_);
  runs_ = new QComboBox(this);
  // The item's index is used as the number of runs, with 0 for Auto, so no other item may come
  // before or between these.
  runs_->addItem(QStringLiteral("Auto"));
  for (int n = 1; n <= kMaxRuns; ++n) runs_->addItem(QString::number(n));
  form->addRow(QStringLiteral("Runs"), runs_);
  // Connected only once the fields exist and have their first values: setChecked above already
  // emits toggled, and ReadFields would then use panel_ and runs_ before they are made.
  connect(width_, &QLineEdit::editingFinished, this, &FormBuild::ReadFields);
  connect(panel_, &QLineEdit::editingFinished, this, &FormBuild::ReadFields);
  connect(square_, &QCheckBox::toggled, this, &FormBuild::ReadFields);
  connect(runs_, qOverload<int>(&QComboBox::currentIndexChanged), this, &FormBuild::ReadFields);

  view_ = new SideViewWidget(this);
  check_ = new QLabel(this);
  check_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_ = new QLabel(this);
  status_->setStyleSheet(QStringLiteral("color: red"));
  status_->setWordWrap(true);
  auto* save = new QPushButton(QStringLiteral("Save..."), this);
  save->setObjectName(QStringLiteral("Save"));
  connect(save, &QPushButton::clicked, this, &FormBuild::SaveClick);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status_, 1);
  buttons->addWidget(save);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(form);
  outer->addWidget(view_, 1);
  outer->addWidget(check_);
  outer->addLayout(buttons);
}

void FormBuild::Open() {
  Refresh();
  // Placed once its texts are in, at the size they give it.
  if (!isVisible() && parentWidget()) PlaceBesideMain(*this, *parentWidget());
  show();
  raise();
  activateWindow();
}

void FormBuild::FollowDesign() {
  // A hidden window can be left as it is, because Open refreshes before it shows the window.
  if (isVisible()) Refresh();
}

// A field is read only when it was typed in, since it shows the value rounded to its unit's
// steps; one that does not read as a positive number keeps the value it had. Unticking the
// square throat keeps the width it gave.
void FormBuild::ReadFields() {
  const double factor = state_.units.UnitFactors[SizeUnit];
  const auto typedLength = [factor](const QLineEdit* field) -> std::optional<double> {
    if (!field->isModified()) return std::nullopt;
    const std::optional<double> value = ReadNumber(field->text().toStdString());
    // The negated comparison also turns away NaN. The product is tested because a finite number
    // can still overflow when it is converted to millimetres.
    if (!value || !(*value > 0.0) || !std::isfinite(*value * factor)) return std::nullopt;
    return *value * factor;
  };
  const std::optional<double> width = typedLength(width_);
  // A width of 0 stands for the square throat. When the box is unticked, the width field has not
  // been typed in and inputs_.widthMm is still 0, so WidthMm gives the square throat's width,
  // which is then stored as a fixed one.
  inputs_.widthMm = square_->isChecked() ? 0.0 : width.value_or(WidthMm(inputs_, state_.design));
  inputs_.panelMm = typedLength(panel_).value_or(inputs_.panelMm);
  inputs_.runs = runs_->currentIndex();
  // Pressing Enter leaves the focus in the field. With the flag still set, ShowLength would keep
  // the typed text, and a rejected entry would stay on show in place of the value in use.
  width_->setModified(false);
  panel_->setModified(false);
  Refresh();
}

void FormBuild::ShowFields() {
  const Units& u = state_.units;
  widthLabel_->setText(Text(std::string("Width - ") + LengthUnitName(u)));
  panelLabel_->setText(Text(std::string("Panels - ") + LengthUnitName(u)));
  ShowLength(width_, WidthMm(inputs_, state_.design), u);
  width_->setEnabled(!square_->isChecked());
  ShowLength(panel_, inputs_.panelMm, u);
}

void FormBuild::Refresh() {
  ShowFields();
  layout_ = LayOutLine(state_.design, inputs_);
  status_->setText(Text(layout_.problem));
  if (!layout_.ok()) {
    // The old picture and check are taken away so that they do not stand beside a problem they
    // don't belong to.
    view_->Show(Drawing{});
    check_->clear();
    return;
  }
  view_->Show(SideView(layout_, state_.units));
  check_->setText(CheckLines(layout_, state_.design, state_.units));
}

QString FormBuild::Choose(const QString& suggested, bool report) {
  // A chooser that has been set takes the place of the dialog. Both save commands read an empty
  // path as cancelled.
  if (chooser_) return chooser_(suggested, report);
  QFileDialog dialog(this,
                     report ? QStringLiteral("Design Report") : QStringLiteral("Build sheet"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (report) {
    dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
  }
  if (!folder_.isEmpty()) dialog.setDirectory(folder_);
  dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

bool FormBuild::Sweep(SweepResults& results, QString* error) const {
  // Recompute works on a copy, so the sweep cannot alter the design held in state_.
  Design design = state_.design;
  const SweepStatus status = Recompute(design, state_.settings, results);
  if (!status.ok && error)
    *error = QStringLiteral("The sweep failed: %1").arg(Text(status.message));
  return status.ok;
}

BuildSheetSource FormBuild::Source(const SweepResults& results, std::string name) const {
  return {state_.design, state_.settings, results,        state_.units,
          inputs_,       ReferenceBand{}, std::move(name)};
}

void FormBuild::SaveClick() {
  // Brings layout_ up to date before it is tested. It also rewrites check_, which drops the line
  // about an earlier save, so such lines do not pile up.
  Refresh();
  if (!layout_.ok()) return;
  const std::string name = BuildSheetName(state_.jobPath);
  const QString path = Choose(Text(name), false);
  if (path.isEmpty()) return;
  const QFileInfo chosen(path);
  folder_ = chosen.absolutePath();
  auto results = std::make_unique<SweepResults>();
  QString error;
  if (!Sweep(*results, &error)) {
    status_->setText(error);
    return;
  }
  // completeBaseName drops only the last suffix: cabinet.v2.svg gives cabinet.v2, which is handed
  // on with the folder to name the files.
  const BuildSheetSource source = Source(*results, chosen.completeBaseName().toStdString());
  BuildSheetFiles files;
  // The contents are all made before the first file is written, so a problem here skips the
  // writing altogether.
  std::string problem = MakeBuildSheet(source, &files);
  if (problem.empty())
    problem = SaveTogether(
        BuildSheetSaveFiles(QFile::encodeName(folder_).toStdString(), source.name, files));
  status_->setText(problem.empty() ? QString() : Text(problem));
  if (problem.empty()) check_->setText(check_->text() + QStringLiteral("\nSaved in ") + folder_);
}

// Unlike SaveClick, this does not ask for a layout that succeeded; BuildReportLayout has its own
// text for one that failed.
void FormBuild::SaveReport() {
  const QString path = Choose(Text(BuildSheetName(state_.jobPath) + "-report.pdf"), true);
  if (path.isEmpty()) return;
  folder_ = QFileInfo(path).absolutePath();
  auto results = std::make_unique<SweepResults>();
  QString error;
  std::string problem;
  if (!Sweep(*results, &error)) problem = error.toStdString();
  const BuildSheetSource source = Source(*results, BuildSheetName(state_.jobPath));
  QByteArray pdf;
  if (problem.empty()) problem = MakeReportPdf(source, &pdf);
  if (problem.empty()) {
    // The size is passed along because a PDF can hold zero bytes, and a string made from the
    // pointer alone would end at the first.
    problem = SaveTogether({{QFile::encodeName(path).toStdString(),
                             std::string(pdf.constData(), static_cast<std::size_t>(pdf.size()))}});
  }
  status_->setText(Text(problem));
  if (!problem.empty() && !isVisible()) Open();  // the failure is said where it can be read
}

}  // namespace ducton
