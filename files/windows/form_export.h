#pragma once
// The export window: writes the response, cone and pipe outputs as FRD files and the
// electrical impedance as a ZMA file, from the results of the last sweep. One base name, asked
// once, names them all: NAME-response.frd, NAME-cone.frd, NAME-pipe.frd, NAME-impedance.zma.

#include <array>
#include <optional>
#include <vector>

#include "files/response_export.h"
#include "files/windows/file_access.h"
#include "graph/app_state.h"
#include "window_base/ducton_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ducton {

constexpr int kExportKinds = 4;  // in the order of ExportKind

class FormExport : public DuctonDialog {
  Q_OBJECT
 public:
  FormExport(AppState& state, QWidget* mainWindow);

  void ShowFromMain(char mode) override;
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

  QCheckBox* Curve(ExportKind kind) const { return curves_.at(static_cast<size_t>(kind)); }
  QLineEdit* ResistanceEdit() const { return resistance_; }
  QPushButton* ExportButton() const { return export_; }
  QPushButton* ReturnButton() const { return return_; }
  QLabel* Status() const { return status_; }
  bool StatusIsError() const { return statusError_; }

 public slots:
  void ExportClick();

 private:
  void BuildLayout();
  void TidyResistance();
  void OfferResistance();
  QString StartPath() const;
  bool ReplaceExisting(const QStringList& paths);
  bool WriteAll(const std::vector<ExportKind>& kinds, const std::vector<ExportText>& texts,
                const QString& base);
  void ShowStatus(const QString& text, bool error);
  void ShowSaved(const QStringList& saved);
  void ShowNotExported(const std::vector<FileFailure>& failures);
  QString FittedName(const QString& path, const QString& prefix) const;

  AppState& state_;
  FileChooser chooser_;
  QString lastBase_;                                 // path without the curve's ending
  double offeredResistance_ = kDefaultDcResistance;  // what the field shows at first
  std::array<QCheckBox*, kExportKinds> curves_{};
  QLineEdit* resistance_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* return_ = nullptr;
  QLabel* status_ = nullptr;
  bool statusError_ = false;
};

// The DC resistance as typed: a positive number, else nothing.
std::optional<double> ReadDcResistance(const QString& text);

// NAME-response.frd and the like; a typed .frd, .zma or .dcn ending is no part of the base, nor
// is the ending of one of the export's own files.
QString ExportBase(const QString& chosen);
QString ExportPath(const QString& base, ExportKind kind);

}  // namespace ducton
