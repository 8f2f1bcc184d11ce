#pragma once
// The printout window: printout kind, graphics mode, the four caption lines of the kind,
// printer set-up and the one-page print.

#include <array>
#include <functional>
#include <memory>

#include "files/print_layout.h"
#include "graph/app_state.h"
#include "window_base/ducton_dialog.h"

class QButtonGroup;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPrintDialog;
class QPrinter;
class QPushButton;

namespace ducton {

// The printer set-up dialog as the window runs it: printer and page only, confirmed by "OK".
void ConfigurePrinterSetupDialog(QPrintDialog& dialog);

// The file dialog of a print without a printer: started in `folder`, it adds ".pdf" to a
// name without extension itself, so its question before replacing a file sees the real name.
void ConfigurePdfFileDialog(QFileDialog& dialog, const QString& folder);

class FormP : public DuctonDialog {
  Q_OBJECT
 public:
  FormP(AppState& state, QWidget* mainWindow);
  ~FormP() override;

  // Run by the main window's Print command before it places and opens the window.
  void BuildPrintCaptions();
  void ShowFromMain(char mode) override;

  // Tests replace the platform dialogs. The set-up runner edits the printer in place; the
  // PDF chooser returns a file name, empty for cancel.
  void SetPrinterSetupRunner(std::function<void(QPrinter&)> runner) {
    setupRunner_ = std::move(runner);
  }
  void SetPdfFileChooser(std::function<QString()> chooser) { pdfChooser_ = std::move(chooser); }
  // Whether the system has a printer to print to; without one the page goes to a PDF file.
  void SetPrinterAvailable(std::function<bool()> available) {
    printerAvailable_ = std::move(available);
  }

  // Where the PDF file dialog starts: the folder of the last PDF file chosen.
  QString PdfFolder() const { return pdfFolder_; }

  PrintSettings& Settings() { return settings_; }
  // Made at its first use: the system's print set-up costs the program's start-up time.
  QPrinter& Printer();
  QLineEdit* Edit(int number) const { return edits_.at(number - 1); }  // caption line 1..4
  QButtonGroup* RadioGroup1() const { return radioGroup1_; }
  QButtonGroup* RadioGroup2() const { return radioGroup2_; }
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }

  // The handlers, public so the window's behaviour can be driven directly.
  void FormActivate() override;
  void FormDeactivate() override;
  void StoreEdits();
  void LoadEdits();
  void RadioGroup2Click(int kind);  // a printout kind chosen: its captions are loaded
  void Button1Click();              // "+" beside "Printer setup"
  void Button2Click();              // "Print"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QString ChoosePdfFile();
  void TakeActivationBack();

  AppState& state_;
  PrintSettings settings_;
  std::unique_ptr<QPrinter> printer_;
  std::array<QLineEdit*, 4> edits_{};    // the printout's four caption lines ("Title Block")
  QButtonGroup* radioGroup1_ = nullptr;  // "Graphics": Monochrome, Color
  QButtonGroup* radioGroup2_ = nullptr;  // "Printout": Graph only, Graph + data, Pipe sections
  QPushButton* button1_ = nullptr;       // "+": the printer set-up
  QPushButton* button2_ = nullptr;       // "Print"
  std::function<void(QPrinter&)> setupRunner_;
  std::function<QString()> pdfChooser_;
  std::function<bool()> printerAvailable_;
  QString pdfFolder_;
};

}  // namespace ducton
