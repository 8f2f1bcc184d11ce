/*
 * Drives FormG, a small window that saves the graph canvas to a bitmap file and loads one back.
 * Chooser functions stand in for the file dialogs and return a fixed path, an empty one meaning
 * cancel, so the way from a button click to the file or canvas runs without a user. Results are
 * read from the shared AppState (its canvas and its BitmapLoaded flag), from the form's visibility
 * and labels, and from error reports caught by a hook. A visit begins with ShowFromMain, and the
 * FormActivate after it clears what the last visit left.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "engine/graph_values.h"
#include "graph/canvas_files.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_g.h"
#include "window_base/error_report.h"

namespace ducton {

class TestFormG : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Texts caught by the hook that init installs. One object runs all the tests, so the list has to
  // be emptied before each.
  QStringList reports_;

  // The folder is shared by all the tests as well, so a file left by one must not spoil another:
  // "missing.bmp" and the folder "no" have to stay absent.
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The lambda holds its own copy of the path, so the chooser stays valid after the argument is
  // gone.
  static FormG::FileChooser Answer(const QString& path) {
    return [path] { return path; };
  }

  // Rgb{1, 2, 3} differs in each channel and sits in the low bits, so swapped channels or a loss
  // of color depth would show in SamePicture.
  static void DrawSomething(GraphCanvas& c) {
    c.SetPenColor(Rgb{0, 0, 240});
    c.MoveTo(10, 10);
    c.LineTo(400, 300);
    c.SetPixel(527, 389, Rgb{176, 0, 176});
    c.SetPixel(0, 0, Rgb{1, 2, 3});
  }

  // The sizes are compared first, so the loops never ask b for a pixel outside its own extent.
  static bool SamePicture(const GraphCanvas& a, const GraphCanvas& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
  }

  // findChildren returns the labels in child order. The layout test pairs them with its lists by
  // index, so a label created in another place breaks it even if the window looks the same.
  static QStringList LabelTexts(QWidget* w) {
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
    return texts;
  }

 private slots:
  void init() {
    reports_.clear();
    SetErrorReportHook([this](const QString& text) { reports_ << text; });
  }
  // The hook captures this, so it is taken out after each test and cannot be called once the
  // object is gone.
  void cleanup() { SetErrorReportHook({}); }

  void layout() {
    AppState state;
    FormG form(state, nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("Bitmap Graph Files"));
    QCOMPARE(form.size(), QSize(238, 175));
    QCOMPARE(LabelTexts(&form),
             (QStringList{"Graphs can be stored  as generic bitmap",
                          "files - verify content before opening.", "Disk Error",
                          "Open and load to graph", "Save graph as bitmap", ""}));
    QLabel* error = form.DiskErrorLabel();
    QCOMPARE(error->pos(), QPoint(24, 48));
    // The form is not shown in this test, so isVisible would be false for any child. isHidden
    // tells a label that was hidden on purpose from one that waits for its parent.
    QVERIFY(error->isHidden());
    QCOMPARE(error->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(form.OpenButton()->geometry(), QRect(24, 72, 21, 19));
    QCOMPARE(form.SaveButton()->geometry(), QRect(24, 104, 21, 19));
    for (QPushButton* b : {form.OpenButton(), form.SaveButton()}) {
      QCOMPARE(b->text(), QStringLiteral("+"));
      QVERIFY(b->font().bold());
      // An auto-default button inside a QDialog is pressed by Enter, which here would open a file
      // dialog.
      QVERIFY(!b->autoDefault());
    }
    QVERIFY(form.DiskErrorReason()->isHidden());
    // QRect::right() is the last column inside the rectangle, so +5 leaves four free columns. A
    // label 60 wide at x 24 ends at column 83 and the reason starts at 88.
    const QPoint beside(error->geometry().right() + 5, 48);
    const QList<QPoint> positions{{24, 16}, {24, 32}, {24, 48}, {56, 76}, {56, 108}, beside};
    const QList<QLabel*> labels = form.findChildren<QLabel*>();
    for (int i = 0; i < labels.size(); ++i) {
      QLabel* label = labels[i];
      QCOMPARE(label->pos(), positions[i]);
      // Every text is whole inside the window.
      const int right = label->x() + QFontMetrics(label->font()).horizontalAdvance(label->text());
      // Two checks, because a label narrower than its text would clip it while its own rectangle
      // still fits the window.
      QVERIFY2(right <= form.width() && label->geometry().right() < form.width(),
               qPrintable(label->text()));
    }
  }

  void theDialogsFilterAndNameRules() {
    for (const bool save : {false, true}) {
      QFileDialog dialog;
      dialog.selectFile(QStringLiteral("left over"));
      ConfigureBitmapDialog(dialog, save);
      QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("Bitmaps (*.bmp)")});
      QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
      // QFileDialog adds the default suffix to a typed name that has none. Opening gets no suffix,
      // so a typed name is looked up as it stands.
      QCOMPARE(dialog.defaultSuffix(), save ? QStringLiteral("BMP") : QString());
      // An existing file is replaced without a question.
      QCOMPARE(dialog.testOption(QFileDialog::DontConfirmOverwrite), save);
      if (!save) QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    }
  }

  // Each dialog starts in the folder it gave a file from last, a cancel keeping it.
  void eachDialogStartsWhereItLastChoseAFile() {
    // The save below has to succeed, and saving does not create missing folders, so they are made
    // first.
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("saved")));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("loaded")));
    AppState state;
    FormG form(state, nullptr);
    QCOMPARE(form.DialogFolder(false), QString());
    form.SetSaveChooser(Answer(Path(QStringLiteral("saved/graph"))));
    form.SaveClick();
    form.SetOpenChooser(Answer(Path(QStringLiteral("loaded/absent.bmp"))));
    form.OpenClick();  // a failed load still moved the dialog there
    // An empty answer after a real one: the cancel must not replace "saved" with an empty folder.
    form.SetSaveChooser(Answer(QString()));
    form.SaveClick();
    // The argument has the sense of save: true asks for the save dialog's folder, false for the
    // open dialog's. The load came after the save, so a single shared folder would give "loaded"
    // for both.
    QCOMPARE(form.DialogFolder(true), Path(QStringLiteral("saved")));
    QCOMPARE(form.DialogFolder(false), Path(QStringLiteral("loaded")));

    for (const bool save : {false, true}) {
      QFileDialog dialog;
      ConfigureBitmapDialog(dialog, save, form.DialogFolder(save));
      QCOMPARE(dialog.directory().absolutePath(), form.DialogFolder(save));
      // With nothing selected, QFileDialog may return the current folder itself, so a folder
      // counts as no file name.
      QVERIFY(dialog.selectedFiles().isEmpty() ||
              QFileInfo(dialog.selectedFiles().first()).isDir());  // no file name
    }
  }

  void aCancelledDialogLeavesTheWindowActive() {
    AppState state;
    QWidget main;
    main.show();
    FormG form(state, &main);
    form.ShowFromMain(0);
    // Activation arrives through the event loop, so it has to be waited for; a direct check after
    // showing could come too early.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    bool moved = false;
    form.SetSaveChooser([&] {
      main.activateWindow();  // the file dialog's closing may leave no window active
      moved = QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; });
      return QString();
    });
    form.SaveButton()->click();
    // Without proof that the activation really left the form, the next wait could pass with
    // nothing having been handed back.
    QVERIFY(moved);
    // Active again, so a click on the main window still makes it leave.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    main.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return !form.isVisible(); }));
  }

  void saveAndLoadBackPixelForPixel() {
    AppState state;
    DrawSomething(state.canvas);
    // Taken before the canvas is replaced, as the reference for the comparison after loading.
    const GraphCanvas drawn = state.canvas;
    FormG form(state, nullptr);
    form.SetSaveChooser(Answer(Path(QStringLiteral("graph"))));
    form.ShowFromMain(0);
    form.SaveButton()->click();
    QVERIFY(QFile::exists(Path(QStringLiteral("graph.BMP"))));
    QVERIFY(!form.isVisible());
    QFile file(Path(QStringLiteral("graph.BMP")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The BMP signature shows that the content, not just the name, is a bitmap.
    QVERIFY(file.read(2) == "BM");

    // A fresh canvas in between, so the final match can come only from the file.
    state.canvas = GraphCanvas();
    form.SetOpenChooser(Answer(Path(QStringLiteral("graph.BMP"))));
    form.ShowFromMain(0);
    // Called directly so that the flag is cleared at a known moment, before the load sets it. Run
    // after the load, it would wipe the flag again.
    form.FormActivate();
    QVERIFY(!state.BitmapLoaded);
    form.OpenButton()->click();
    QVERIFY(state.BitmapLoaded);
    QVERIFY(!form.isVisible());
    QVERIFY(SamePicture(state.canvas, drawn));
    QVERIFY(reports_.isEmpty());

    // Coming back to the window clears the flag again.
    form.ShowFromMain(0);
    form.FormActivate();
    QVERIFY(!state.BitmapLoaded);
  }

  void theMainWindowMarksTheLoadedPicture() {
    AppState state;
    DrawSomething(state.canvas);
    QVERIFY(SaveCanvasImage(state.canvas, Path(QStringLiteral("marked.bmp")), "BMP", nullptr));
    // A graph bit is set beforehand, so the exact comparison at the end also proves that loading
    // removes it and does not just add the bitmap's bit.
    state.graph.GraphSet = GraphBit(GraphKind::Response);
    Form1 main(state);
    FormG form(state, &main);
    DialogSet dialogs;
    dialogs.FormG = &form;
    main.SetDialogs(dialogs);
    form.SetOpenChooser(Answer(Path(QStringLiteral("marked.bmp"))));
    main.GraphFilesClick();
    QCOMPARE(state.DialogLetter, 'G');
    QVERIFY(form.isVisible());
    form.OpenButton()->click();
    QVERIFY(state.BitmapLoaded);
    // The form only raises BitmapLoaded; the main window turns it into the bit in GraphSet when it
    // is activated.
    main.FormActivate();
    QCOMPARE(state.graph.GraphSet, kLoadedBitmapBit);
  }

  void aBitmapOfAnotherSizeTakesItsSize() {
    QImage small(200, 100, QImage::Format_RGB32);
    small.fill(qRgb(0, 144, 144));
    QVERIFY(small.save(Path(QStringLiteral("small.bmp")), "BMP"));
    AppState state;
    FormG form(state, nullptr);
    form.SetOpenChooser(Answer(Path(QStringLiteral("small.bmp"))));
    form.ShowFromMain(0);
    form.OpenButton()->click();
    QCOMPARE(state.canvas.width(), 200);
    QCOMPARE(state.canvas.height(), 100);
    // (199, 99) is the last pixel of a 200 x 100 picture, so the load has reached the far corner.
    QVERIFY(state.canvas.Pixel(199, 99) == (Rgb{0, 144, 144}));
  }

  void aNameWithAnExtensionIsKept() {
    QCOMPARE(WithBitmapSuffix(QStringLiteral("/a/graph")), QStringLiteral("/a/graph.BMP"));
    QCOMPARE(WithBitmapSuffix(QStringLiteral("/a/graph.bmp")), QStringLiteral("/a/graph.bmp"));
    // A dot in a folder name is no extension: only the part after the last slash counts, so the
    // suffix is still added.
    QCOMPARE(WithBitmapSuffix(QStringLiteral("/a.b/graph")), QStringLiteral("/a.b/graph.BMP"));
    QCOMPARE(QString::fromLatin1(kBitmapFilter), QStringLiteral("Bitmaps (*.bmp)"));
  }

  // An empty path is no failure: neither the Disk Error label nor a report may appear, and the
  // window stays open.
  void cancelChangesNothing() {
    AppState state;
    DrawSomething(state.canvas);
    const GraphCanvas drawn = state.canvas;
    FormG form(state, nullptr);
    form.SetOpenChooser(Answer(QString()));
    form.SetSaveChooser(Answer(QString()));
    form.ShowFromMain(0);
    form.OpenButton()->click();
    form.SaveButton()->click();
    QVERIFY(form.isVisible());
    QVERIFY(!state.BitmapLoaded);
    QVERIFY(SamePicture(state.canvas, drawn));
    QVERIFY(form.DiskErrorLabel()->isHidden());
    QVERIFY(reports_.isEmpty());
  }

  void aFailedSaveShowsDiskErrorUntilTheNextVisit() {
    AppState state;
    FormG form(state, nullptr);
    form.SetSaveChooser(Answer(Path(QStringLiteral("no/such/folder/graph"))));
    form.ShowFromMain(0);
    form.FormActivate();
    form.SaveButton()->click();
    QVERIFY(form.isVisible());
    QVERIFY(form.DiskErrorLabel()->isVisible());
    QVERIFY(form.DiskErrorReason()->isVisible());
    QCOMPARE(form.DiskErrorReason()->toolTip(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    // A failed save is told in the window itself, by the label and its tooltip, whereas a failed
    // load goes through the error report hook.
    QVERIFY(reports_.isEmpty());
    QVERIFY(!QDir(Path(QStringLiteral("no"))).exists());

    // The file dialog closing hands the activation back: the label stays for the retry.
    form.FormActivate();
    QVERIFY(form.DiskErrorLabel()->isVisible());
    form.SetSaveChooser(Answer(Path(QStringLiteral("retry"))));
    form.SaveButton()->click();
    QVERIFY(!form.isVisible());
    QVERIFY(QFile::exists(Path(QStringLiteral("retry.BMP"))));

    // ShowFromMain starts a new visit, and that is what lets FormActivate clear the label. The
    // FormActivate above had no ShowFromMain before it and left the label alone.
    form.ShowFromMain(0);
    form.FormActivate();
    QVERIFY(form.DiskErrorLabel()->isHidden());
    QVERIFY(form.DiskErrorReason()->isHidden());
  }

  void aBadFileIsReportedAndTheCanvasKept() {
    QFile bad(Path(QStringLiteral("bad.bmp")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Starts with the right signature but has no valid header, so a check of the first two bytes
    // alone would accept it.
    bad.write("BM this is no bitmap");
    bad.close();
    // The first 300000 bytes of a saved graph: its missing rows are not to be made up.
    GraphCanvas graph;
    DrawStartupPicture(graph);
    QVERIFY(SaveCanvasImage(graph, Path(QStringLiteral("whole.bmp")), "BMP", nullptr));
    QVERIFY(QFile::copy(Path(QStringLiteral("whole.bmp")), Path(QStringLiteral("cut.bmp"))));
    // The saved file has to be longer than 300000 bytes, since QFile::resize would lengthen a
    // shorter one and nothing would be cut.
    QVERIFY(QFile::resize(Path(QStringLiteral("cut.bmp")), 300000));
    AppState state;
    DrawSomething(state.canvas);
    const GraphCanvas drawn = state.canvas;
    FormG form(state, nullptr);
    form.ShowFromMain(0);
    for (const QString& name :
         {QStringLiteral("bad.bmp"), QStringLiteral("missing.bmp"), QStringLiteral("cut.bmp")}) {
      // Emptied for each file, so the count of one below means one report per failed load.
      reports_.clear();
      form.SetOpenChooser(Answer(Path(name)));
      form.OpenButton()->click();
      QCOMPARE(reports_.size(), 1);
      QVERIFY2(reports_[0].contains(name), qPrintable(reports_[0]));
      QVERIFY(form.isVisible());
      QVERIFY(!state.BitmapLoaded);
      QVERIFY(SamePicture(state.canvas, drawn));
    }
  }

  void theWindowStaysWhileItsDialogRuns() {
    AppState state;
    QWidget main;
    main.show();
    FormG form(state, &main);
    form.ShowFromMain(0);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    bool visibleAfterLosingActivation = false;
    form.SetSaveChooser([&] {
      main.activateWindow();  // stands in for the file dialog taking the activation
      const bool moved = QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; });
      // Read inside the chooser, while the click is still running. Joined with moved, so the test
      // fails if the activation never left the form and nothing was tried.
      visibleAfterLosingActivation = moved && form.isVisible();
      return QString();
    });
    form.SaveButton()->click();
    QVERIFY(visibleAfterLosingActivation);
  }
};

}  // namespace ducton

// Runs the private slots as tests under a QApplication. The moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ducton::TestFormG)
#include "test_form_g.moc"
