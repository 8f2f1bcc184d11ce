/*
 * These Qt tests cover FormP, the printout window, along with the set-up of its printer and PDF
 * file dialogs. Typed captions are stored in the form's Settings when a field is left or the
 * window is deactivated, and the tests read them back from there or from the fields after a change
 * of print kind. Lambdas replace the printer check, the printer set-up and the PDF chooser, so
 * printing can be followed without a printer or a user. Several tests wait for real window
 * activation, because the form hides itself when another window becomes active.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/graph_values.h"
#include "files/windows/form_p.h"
#include "window_base/error_report.h"

namespace ducton {

class TestFormP : public QObject {
  Q_OBJECT

  QStringList reports_;

  // The window system activates a window some time after the request, so this runs the event loop
  // until it has happened and returns false if the wait times out.
  static bool Activate(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
  }

  static QString LabelText(QWidget* form, const char* name) {
    auto* label = form->findChild<QLabel*>(QString::fromLatin1(name));
    // A label that is not found gives a readable mismatch instead of a null pointer access.
    return label ? label->text() : QStringLiteral("<missing>");
  }

  static QStringList Items(QButtonGroup* group) {
    QStringList texts;
    for (QAbstractButton* b : group->buttons()) texts << b->text();
    return texts;
  }

  // click() sends the signals a user's click would, which setChecked alone does not. The id must
  // exist in the group, since button() returns null otherwise.
  static void Choose(QButtonGroup* group, int id) { group->button(id)->click(); }

 private slots:
  void init() {
    // QtTest runs all the test functions on one object, so reports of an earlier test would still
    // be in the list.
    reports_.clear();
    SetErrorReportHook([this](const QString& text) { reports_ << text; });
  }
  // cleanup runs after a failed test too, so the hook does not stay set.
  void cleanup() { SetErrorReportHook({}); }

  void controlsAtCreation() {
    AppState state;
    FormP form(state, nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("Ducton Printout"));
    QCOMPARE(form.size(), QSize(527, 273));
    QCOMPARE(Items(form.RadioGroup1()), (QStringList{"Monochrome", "Color"}));
    QCOMPARE(Items(form.RadioGroup2()),
             (QStringList{"Graph only", "Graph + data", "Pipe sections"}));
    QCOMPARE(form.findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->title(),
             QStringLiteral("Graphics"));
    QCOMPARE(form.findChild<QGroupBox*>(QStringLiteral("RadioGroup2"))->title(),
             QStringLiteral("Printout"));
    QCOMPARE(form.RadioGroup1()->checkedId(), 0);
    QCOMPARE(form.RadioGroup2()->checkedId(), 0);
    QCOMPARE(LabelText(&form, "Label1"), QStringLiteral("Title Block"));
    QCOMPARE(LabelText(&form, "Label2"), QStringLiteral("Printer setup"));
    QCOMPARE(LabelText(&form, "Label3"), QStringLiteral("Select printout, then edit captions"));
    QCOMPARE(form.Button1()->text(), QStringLiteral("+"));
    QCOMPARE(form.Button2()->text(), QStringLiteral("Print"));
    QVERIFY(form.Edit(1)->font().bold());
    QVERIFY(!form.Edit(2)->font().bold());
    // Enter in a field has to move on to the next one, so neither button may react to it as a
    // default button.
    for (QPushButton* b : {form.Button1(), form.Button2()})
      QVERIFY(!b->autoDefault() && !b->isDefault());
    for (int i = 1; i <= 4; ++i) QCOMPARE(form.Edit(i)->text(), QString());
    // The heading for the pipe sections is set from the start, although the field that shows it is
    // still empty for the graph kind.
    QCOMPARE(form.Settings().sectionsHeading, std::string("Pipe Sections"));
    // Every text is whole inside its box and the window.
    for (QLabel* label : form.findChildren<QLabel*>()) {
      // Measures where the drawn text ends, not the label's own width, since a label can be
      // narrower than its text.
      const int right = label->x() + QFontMetrics(label->font()).horizontalAdvance(label->text());
      QVERIFY2(right <= form.width(), qPrintable(label->text()));
    }
    for (QAbstractButton* radio : form.RadioGroup1()->buttons() + form.RadioGroup2()->buttons()) {
      const QWidget* box = radio->parentWidget();
      // For a radio button sizeHint takes in the round indicator as well as the text.
      QVERIFY2(radio->x() + radio->sizeHint().width() <= box->width(), qPrintable(radio->text()));
    }
  }

  void printerSetupDialogChoosesAndConfirms() {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    ConfigurePrinterSetupDialog(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Printer setup"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    // Confirming the set-up prints nothing, so its button does not say so.
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintPageRange));
  }

  void pdfFileDialogAddsTheExtensionBeforeItAsksToReplace() {
    QTemporaryDir dir;
    QFileDialog dialog;
    ConfigurePdfFileDialog(dialog, dir.path());
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("pdf"));
    // Qt adds the default suffix before it checks for an existing file, so "printout" is checked
    // as "printout.pdf", the file that would be replaced.
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("PDF files (*.pdf)")});
    QCOMPARE(dialog.directory().absolutePath(), dir.path());
  }

  void aCancelledPdfChoiceLeavesTheWindowActive() {
    AppState state;
    QWidget main;
    main.show();
    FormP form(state, &main);
    // Without a printer the Print button goes to the PDF chooser, which is where this test takes
    // the activation away.
    form.SetPrinterAvailable([] { return false; });
    QVERIFY(Activate(&form));
    bool moved = false;
    form.SetPdfFileChooser([&] {
      main.activateWindow();  // the file dialog's closing may leave no window active
      moved = QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; });
      return QString();
    });
    form.Button2()->click();
    // Proves that the main window really became active meanwhile; otherwise the checks below would
    // show nothing.
    QVERIFY(moved);
    // Active again, so a click on the main window still makes it leave.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    main.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return !form.isVisible(); }));
  }

  void openingFillsTheDefaultsAndKeepsATypedTitle() {
    AppState state;
    state.graph.GraphSet = GraphBit(GraphKind::Response) | GraphBit(GraphKind::Impedance);
    state.graph.GraphCurrent = true;
    FormP form(state, nullptr);
    // The captions are built from the graph's state before the window is shown, the same order as
    // in the second opening below.
    form.BuildPrintCaptions();
    form.ShowFromMain(0);
    QCOMPARE(form.Edit(1)->text(), QStringLiteral("Transmission line"));
    QCOMPARE(form.Edit(2)->text(), QStringLiteral("Response / impedance"));
    Choose(form.RadioGroup2(), GraphAndData);
    QCOMPARE(form.Edit(4)->text(), QStringLiteral("Speaker/Pipe Data"));

    form.Edit(1)->setText(QStringLiteral("My line"));
    form.Edit(2)->setText(QStringLiteral("typed caption"));
    // setText does not leave the field, so the edits are stored by hand before the window is
    // hidden.
    form.StoreEdits();
    form.hide();
    // The graph changes while the window is hidden. On reopening, the typed title stays, but the
    // typed caption gives way to the default for the new graph, which is empty here, and the data
    // heading says that the data does not belong to the graph.
    state.graph.GraphSet = kLoadedBitmapBit;
    state.graph.GraphCurrent = false;
    form.BuildPrintCaptions();
    form.ShowFromMain(0);
    QCOMPARE(form.Edit(1)->text(), QStringLiteral("My line"));
    QCOMPARE(form.Edit(2)->text(), QString());
    QCOMPARE(form.Edit(4)->text(), QStringLiteral("Reference Data - not used for graph"));
  }

  void openingTakesThePathDifferenceInTheShownUnit() {
    AppState state;
    // 0.3048 m is one foot, so the shown value comes to 1.0 in feet.
    state.settings.PathDiff = 0.3048;
    state.units.MetricUnits = false;
    // The conversion factors do not follow the flag by themselves, so they are set again after
    // MetricUnits changes.
    SetUnitFactors(state.units);
    FormP form(state, nullptr);
    form.ShowFromMain(0);
    form.FormActivate();
    QCOMPARE(form.Settings().shownPathDiff, 0.3048 * 3.2808398950131234);
    QVERIFY(!form.Settings().metricLabels);
    // Only the labels are checked after this change, so the factors are left as they were.
    state.units.MetricUnits = true;
    form.FormActivate();
    QVERIFY(form.Settings().metricLabels);
  }

  void switchingKindsKeepsEachKindsLines() {
    AppState state;
    FormP form(state, nullptr);
    QVERIFY(Activate(&form));
    QTest::keyClicks(form.Edit(1), QStringLiteral("Title"));
    form.Edit(2)->setFocus();
    QTest::keyClicks(form.Edit(2), QStringLiteral("graph line"));
    // The switch happens while "graph line" is still being edited, so that line must be stored
    // under the old kind before the fields are refilled.
    Choose(form.RadioGroup2(), PipeSections);
    QCOMPARE(form.Edit(1)->text(), QStringLiteral("Title"));
    // The title is common to the kinds, while the caption lines belong to one kind each, so field
    // 2 is empty here.
    QCOMPARE(form.Edit(2)->text(), QString());
    QCOMPARE(form.Edit(4)->text(), QStringLiteral("Pipe Sections"));
    form.Edit(2)->setText(QStringLiteral("sections line"));
    Choose(form.RadioGroup2(), GraphOnly);
    QCOMPARE(form.Edit(2)->text(), QStringLiteral("graph line"));
    Choose(form.RadioGroup2(), PipeSections);
    QCOMPARE(form.Edit(2)->text(), QStringLiteral("sections line"));
    Choose(form.RadioGroup1(), Color);
    QCOMPARE(form.Settings().graphicsMode, static_cast<int>(Color));
  }

  void enterWalksThroughTheFieldsToPrint() {
    AppState state;
    FormP form(state, nullptr);
    QVERIFY(Activate(&form));
    QCOMPARE(QApplication::focusWidget(), form.Edit(1));
    // Return in fields 1 to 3 moves to fields 2 to 4.
    for (int i = 1; i <= 3; ++i) {
      QTest::keyClick(form.Edit(i), Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), form.Edit(i + 1));
    }
    QTest::keyClicks(form.Edit(4), QStringLiteral("a note"));
    // Key_Enter is the keypad key; it has to work like Return, and from the last field it leads to
    // the Print button.
    QTest::keyClick(form.Edit(4), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), form.Button2());
    QCOMPARE(form.Settings().graphNote, std::string("a note"));  // stored on leaving the field

    int printed = 0;
    // With no printer, pressing Print calls the chooser, so counting its calls shows that the key
    // reached the button; the empty name then cancels.
    form.SetPrinterAvailable([] { return false; });
    form.SetPdfFileChooser([&] {
      ++printed;
      return QString();
    });
    QTest::keyClick(form.Button2(), Qt::Key_Return);
    QCOMPARE(printed, 1);
  }

  void deactivationStoresAndHides() {
    AppState state;
    QWidget main;
    main.show();
    FormP form(state, &main);
    QVERIFY(Activate(&form));
    form.Edit(3)->setFocus();
    QTest::keyClicks(form.Edit(3), QStringLiteral("third"));
    // Activating the main window takes the activation from the form, which has to store field 3
    // before it hides.
    main.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return !form.isVisible(); }));
    QCOMPARE(form.Settings().graphCaption2, std::string("third"));
  }

  void printerSetupHidesTheWindowWhileItRuns() {
    AppState state;
    FormP form(state, nullptr);
    form.show();
    bool hiddenDuring = false;
    form.SetPrinterSetupRunner([&](QPrinter& printer) {
      hiddenDuring = !form.isVisible();
      // The runner gets the form's own printer by reference, so the orientation set here must show
      // up in Printer() afterwards.
      printer.setPageOrientation(QPageLayout::Landscape);
    });
    form.Button1()->click();
    QVERIFY(hiddenDuring);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Printer().pageLayout().orientation(), QPageLayout::Landscape);
  }

  void printWithoutAPrinterWritesAPdf() {
    QTemporaryDir dir;
    AppState state;
    FormP form(state, nullptr);
    form.SetPrinterAvailable([] { return false; });
    form.show();
    int asked = 0;
    QString answer;
    // answer is captured by reference, so one chooser can cancel first and name a file later.
    form.SetPdfFileChooser([&] {
      ++asked;
      return answer;
    });
    form.Button2()->click();  // cancelled
    QCOMPARE(asked, 1);
    QVERIFY(QDir(dir.path()).isEmpty());
    // A cancelled choice must not change the folder remembered for the next print.
    QCOMPARE(form.PdfFolder(), QString());

    // The name has no ending; the form adds ".pdf", and the file is looked for under that name.
    answer = dir.filePath(QStringLiteral("printout"));
    form.Button2()->click();
    QVERIFY(reports_.isEmpty());
    QFile file(answer + QStringLiteral(".pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF", so this tells a real document from an empty or foreign file.
    QVERIFY(file.readAll().startsWith("%PDF"));
    QVERIFY(form.isVisible());

    form.Button2()->click();  // every print asks again, starting where the last file went
    // Three calls: the cancelled one, the first file and this repeat.
    QCOMPARE(asked, 3);
    QCOMPARE(form.PdfFolder(), dir.path());
  }

  void aPrintingErrorIsReported() {
    QTemporaryDir dir;
    AppState state;
    FormP form(state, nullptr);
    form.SetPrinterAvailable([] { return false; });
    // The folder does not exist, so the PDF cannot be created.
    form.SetPdfFileChooser([&] { return dir.filePath(QStringLiteral("no/such/folder/p.pdf")); });
    form.show();
    form.Button2()->click();
    // One failed print gives exactly one report, and the window stays open for another try.
    QCOMPARE(reports_.size(), 1);
    QVERIFY(reports_[0].contains(QStringLiteral("p.pdf")));
    QVERIFY(form.isVisible());
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestFormP)
#include "test_form_p.moc"
