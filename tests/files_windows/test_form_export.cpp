/*
 * These Qt tests drive FormExport without real dialogs: a scripted file chooser and a scripted
 * question hook stand in for the user, and the files go to a temporary folder. A test builds a
 * Fixture, sets the controls, calls ExportClick or ShowFromMain, then reads back the status text,
 * the resistance field and the files. Expected contents come from ExportFileText on the same
 * state, so the tests pin which curve lands in which file and with what resistance, not the curve
 * values themselves. The question and error report hooks are set by free functions and outlive the
 * objects they capture unless they are cleared.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "files/windows/form_export.h"
#include "window_base/error_report.h"
#include "window_base/user_question.h"

namespace ducton {

class TestFormExport : public QObject {
  Q_OBJECT

  struct Fixture {
    // state stands before form because form is built from it: members are built in this order and
    // destroyed in reverse, so the form is gone before its state.
    AppState state;
    FormExport form{state, nullptr};
    QTemporaryDir dir;
    QStringList asked;    // start paths the chooser was asked with
    QStringList answers;  // paths it hands back, in turn; "" cancels
    QStringList questions;
    // With No as the default, a test that expects files to be replaced has to say Yes itself.
    QMessageBox::StandardButton answer = QMessageBox::No;
    Fixture() {
      // The results must be computed before an export, since the form refuses results that are not
      // numbers.
      QVERIFY(Recompute(state.design, state.settings, state.results).ok);
      state.jobDescription.lines = {"Export job", "", ""};
      form.SetFileChooser([this](QWidget*, const FileDialogRequest& r) {
        // The start path is noted before the answer is looked up, so a cancelled choice counts in
        // asked too.
        asked << r.start;
        // Once the answers have run out the chooser acts as cancelled, so a test may click again
        // without queueing another "".
        return answers.isEmpty() ? QString() : answers.takeFirst();
      });
      SetQuestionHook([this](const QString& text, QMessageBox::StandardButtons) {
        questions << text;
        return answer;
      });
    }
    // The hook captured this Fixture's address; left in place, a later question would write into a
    // destroyed object.
    ~Fixture() { SetQuestionHook({}); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Leaves exactly the given kinds checked, by clearing all boxes first; an empty list leaves
    // none. The cast needs the ExportKind values to run from 0 to kExportKinds - 1.
    void Check(std::initializer_list<ExportKind> kinds) {
      for (int i = 0; i < kExportKinds; ++i)
        form.Curve(static_cast<ExportKind>(i))->setChecked(false);
      for (ExportKind k : kinds) form.Curve(k)->setChecked(true);
    }
    // Builds the text from the live state at the time of the call, so it must be called before a
    // test changes the design, results or description that were exported.
    std::string Expected(ExportKind kind, double re) const {
      return ExportFileText(kind, state.design, state.settings, state.results, state.jobDescription,
                            re)
          .text;
    }
  };

  // The file closes when f leaves scope, so the text is on disk before the form looks at the
  // folder.
  static void Write(const QString& path, const char* text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  static std::string Read(const QString& path) {
    QFile f(path);
    // A marker instead of an empty string keeps a missing file apart from an empty one in a failed
    // comparison.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }

 private slots:
  void startsWithEveryCurveAndEightOhms() {
    Fixture f;
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("8.00"));
    for (int i = 0; i < kExportKinds; ++i)
      QVERIFY(f.form.Curve(static_cast<ExportKind>(i))->isChecked());
    // Qt lets Enter press an auto-default button in a dialog, so both have to be off for Enter to
    // stay in the field.
    QVERIFY(!f.form.ExportButton()->autoDefault() && !f.form.ReturnButton()->autoDefault());
  }

  void asksOnceForABaseNameThatNamesEveryFile() {
    Fixture f;
    // The leading blank is accepted: " 6" is read as 6.0 and the field is rewritten as "6.00"
    // after the export.
    f.form.ResistanceEdit()->setText(" 6");
    f.answers = {f.Path("tl")};
    f.form.ExportClick();
    // One chosen name serves all four files; the form adds "-response.frd", "-cone.frd",
    // "-pipe.frd" and "-impedance.zma" to it.
    QCOMPARE(f.asked.size(), 1);
    QCOMPARE(Read(f.Path("tl-response.frd")), f.Expected(ExportKind::Response, 6.0));
    QCOMPARE(Read(f.Path("tl-cone.frd")), f.Expected(ExportKind::Cone, 6.0));
    QCOMPARE(Read(f.Path("tl-pipe.frd")), f.Expected(ExportKind::Pipe, 6.0));
    QCOMPARE(Read(f.Path("tl-impedance.zma")), f.Expected(ExportKind::Impedance, 6.0));
    QVERIFY(Read(f.Path("tl-impedance.zma")).find("DC resistance: 6 ohms") != std::string::npos);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("6.00"));
    QVERIFY(!f.form.StatusIsError());
    QVERIFY(f.questions.isEmpty());
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 4);

    // Typed or chosen endings are no part of the base name.
    const std::pair<const char*, const char*> bases[] = {{"/d/tl", "/d/tl"},
                                                         {"/d/tl.frd", "/d/tl"},
                                                         {"/d/tl.ZMA", "/d/tl"},
                                                         {"/d/tl.dcn", "/d/tl"},
                                                         {"/d/tl.txt", "/d/tl.txt"},
                                                         {"/d/tl-cone.frd", "/d/tl"},
                                                         {"/d/tl-Impedance.zma", "/d/tl"},
                                                         {"/d/my-pipe", "/d/my-pipe"}};
    // "/d/tl-cone.frd" loses its ending and then the curve name, giving "/d/tl", and letter case
    // does not matter for either. "/d/tl.txt" keeps an ending that is not one of the program's
    // own, and "/d/my-pipe" keeps "-pipe" because no export ending follows it.
    for (const auto& [chosen, base] : bases) QCOMPARE(ExportBase(chosen), QString(base));
    // A typed curve or job ending is no part of the name; unchecked curves are not written.
    f.Check({ExportKind::Pipe});
    // One answer for each of the two clicks below, taken in this order.
    f.answers = {f.Path("b.frd"), f.Path("c.dcn")};
    f.form.ExportClick();
    f.form.ExportClick();
    QVERIFY(QFile::exists(f.Path("b-pipe.frd")));
    QVERIFY(QFile::exists(f.Path("c-pipe.frd")));
    // Four files from the first export plus b-pipe.frd and c-pipe.frd make six.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 6);
    // A single file is named in the status; several are only counted, as in "Saved: 4 files".
    QCOMPARE(f.form.Status()->text(), QString("Saved: c-pipe.frd"));
  }

  // In the job's folder under its name; without a job, where the last export went.
  void startsInTheJobsFolderOrTheLastOneUsed() {
    Fixture f;
    f.answers = {""};
    f.form.ExportClick();
    // With neither a job path nor an earlier export, the proposal is "ducton" in the home folder.
    QCOMPARE(f.asked.last(), QDir(QDir::homePath()).filePath("ducton"));
    f.answers = {f.Path("first")};
    f.form.ExportClick();
    f.answers = {""};
    f.form.ExportClick();
    // The cancelled choice in between does not matter: the start is the base name of the last
    // export that was written.
    QCOMPARE(f.asked.last(), f.Path("first"));
    // The job path wins over the last export. Its ending is dropped, so "sub/design.dcn" proposes
    // "sub/design", and the folder "sub" need not exist for that.
    f.state.jobPath = f.Path("sub/design.dcn").toStdString();
    f.form.ExportClick();
    QCOMPARE(f.asked.last(), f.Path("sub/design"));
    QVERIFY(!f.form.StatusIsError());
    QCOMPARE(f.form.Status()->text(), QString());  // a cancel says nothing
  }

  void replacingExistingFilesTakesOneConfirmation() {
    Fixture f;
    Write(f.Path("x-cone.frd"), "old cone");
    Write(f.Path("x-impedance.zma"), "old z");
    f.answers = {f.Path("x")};
    f.form.ExportClick();
    QCOMPARE(f.questions.size(), 1);
    // Two of the four files exist, so the single question lists just those two, one a line, in the
    // order of the curves.
    QVERIFY(f.questions[0].contains("x-cone.frd\nx-impedance.zma"));
    QCOMPARE(Read(f.Path("x-cone.frd")), std::string("old cone"));
    // A No stops the whole export, including the files that would have replaced nothing.
    QVERIFY(!QFile::exists(f.Path("x-response.frd")));
    QCOMPARE(f.form.Status()->text(), QString("Nothing exported"));

    f.answer = QMessageBox::Yes;
    f.answers = {f.Path("x")};
    f.form.ExportClick();
    // The count of questions goes from 1 to 2: the earlier No is not remembered, and the second
    // run asks once for both files.
    QCOMPARE(f.questions.size(), 2);
    QCOMPARE(Read(f.Path("x-cone.frd")), f.Expected(ExportKind::Cone, 8.0));
    QCOMPARE(Read(f.Path("x-impedance.zma")), f.Expected(ExportKind::Impedance, 8.0));
    QVERIFY(QFile::exists(f.Path("x-response.frd")));
  }

  // The Re of the driver imported last is offered once; what the user types stays after that.
  void offersTheImportedDriversResistance() {
    Fixture f;
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("8.00"));
    f.state.importedDcResistance = 5.6;
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("5.60"));
    // The typed "4" survives the next showing unformatted, because the offered value is still 5.6
    // and an unchanged offer does not touch the field.
    f.form.ResistanceEdit()->setText("4");
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("4"));
    // A different imported value is a new offer, so it replaces even what the user typed.
    f.state.importedDcResistance = 3.2;
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("3.20"));
  }

  // With several drivers the offer is their coils' resistance together.
  void offersTheDriversCombinedResistance() {
    Fixture f;
    f.state.design.DriverData[DriverCountSlot] = 2;
    // With wiring 1 the two coils add up: 8 + 8 = 16 ohms.
    f.state.design.DriverData[WiringSlot] = 1;
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("16.00"));
    // With wiring 0 the two coils share the current: 8 / 2 = 4 ohms. The change of wiring alone
    // makes a new offer.
    f.state.design.DriverData[WiringSlot] = 0;
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("4.00"));
    f.form.ResistanceEdit()->setText("5");
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("5"));
    // Two drivers with wiring 0 still apply, so the imported 3.2 is offered as 3.2 / 2 = 1.60.
    f.state.importedDcResistance = 3.2;
    f.form.ShowFromMain(0);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("1.60"));
  }

  void refusesABadResistanceOrNoCurveWithoutAskingForFiles() {
    // "0" and "-8" are numbers but not usable resistances, and "6,4" shows that a decimal comma is
    // not taken for a point.
    for (const char* text : {"abc", "0", "-8", "6,4", ""}) {
      Fixture f;
      f.Check({ExportKind::Impedance});
      f.form.ResistanceEdit()->setText(text);
      f.form.ExportClick();
      // The resistance is checked before the chooser opens, so the user does not pick a name in
      // vain; QVERIFY2 prints the text that failed.
      QVERIFY2(f.asked.isEmpty(), text);
      QVERIFY(f.form.StatusIsError());
      QVERIFY(f.form.Status()->styleSheet().contains("255, 0, 0"));
      QCOMPARE(f.form.ResistanceEdit()->text(), QString(text));  // left for the user to correct
    }
    Fixture f;
    f.Check({});
    f.form.ExportClick();
    QVERIFY(f.asked.isEmpty());
    QCOMPARE(f.form.Status()->text(), QString("No curve chosen"));
  }

  // The files are written together: two that cannot be written are both named, and neither
  // the old response file nor any other is touched.
  void aFailedWriteReplacesNothingAndNamesEveryFileNotWritten() {
    Fixture f;
    // A folder under the file's name makes that write fail with EISDIR, while the other files in
    // the same export could be written.
    QVERIFY(QDir(f.dir.path()).mkdir("t-cone.frd"));
    QVERIFY(QDir(f.dir.path()).mkdir("t-impedance.zma"));
    Write(f.Path("t-response.frd"), "old response");
    // The old response file exists, so the form asks first; without Yes the run would end before
    // it tried to write.
    f.answer = QMessageBox::Yes;
    f.answers = {f.Path("t")};
    f.form.ExportClick();
    QVERIFY(f.form.StatusIsError());
    const QString isDir = QString::fromLocal8Bit(std::strerror(EISDIR));
    QCOMPARE(f.form.Status()->text(),
             "Disk error! Nothing exported:\nt-cone.frd: " + isDir + "\nt-impedance.zma: " + isDir);
    QCOMPARE(Read(f.Path("t-response.frd")), std::string("old response"));
    QVERIFY(!QFile::exists(f.Path("t-pipe.frd")));
    // Hidden entries are listed as well, so a temporary file left behind by the failed export
    // would show up here.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"t-cone.frd", "t-impedance.zma", "t-response.frd"}));

    // Cancelling the next run leaves no word of the earlier error.
    f.answers = {""};
    f.form.ExportClick();
    QVERIFY(!f.form.StatusIsError());
    QCOMPARE(f.form.Status()->text(), QString());
  }

  // More failures than the status holds go to the error report, whole, one file a line.
  void aLongListOfFailuresGoesToTheErrorReport() {
    Fixture f;
    QStringList reports;
    SetErrorReportHook([&reports](const QString& text) { reports << text; });
    // The folder "missing" does not exist, so all four writes fail with ENOENT.
    f.answers = {f.Path("missing/t")};
    f.form.ExportClick();
    // The hook refers to the local list reports and must be cleared before that list goes out of
    // scope.
    SetErrorReportHook({});
    // A heading and four failures would need five lines where the status has three, so it gives
    // only the count.
    QCOMPARE(f.form.Status()->text(),
             QString("Disk error! Nothing exported: 4 files could not be written"));
    const QString why = QString::fromLocal8Bit(std::strerror(ENOENT));
    QCOMPARE(reports, QStringList{"Disk error! Nothing exported:\nt-response.frd: " + why +
                                  "\nt-cone.frd: " + why + "\nt-pipe.frd: " + why +
                                  "\nt-impedance.zma: " + why});
  }

  void refusesResultsThatAreNotNumbers() {
    Fixture f;
    // Default results stand in for the computed ones. The refusal comes before the chooser, so the
    // queued answer stays unused.
    f.state.results = SweepResults{};
    f.answers = {f.Path("r")};
    f.form.ExportClick();
    QVERIFY(f.asked.isEmpty());
    QVERIFY(f.form.StatusIsError());
    QVERIFY(f.form.Status()->text().contains("nothing exported"));
    QVERIFY(!QFile::exists(f.Path("r-response.frd")));
  }

  void everyTextFitsItsControl() {
    Fixture f;
    for (QWidget* w : f.form.findChildren<QWidget*>()) {
      // The status label is empty at this point and wraps its text, so it is measured separately
      // below.
      if (qobject_cast<QLabel*>(w) == f.form.Status()) continue;
      if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
          qobject_cast<QPushButton*>(w)) {
        // sizeHint is the room the text needs, and width is what the layout gives it.
        QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->property("text").toString()));
        QVERIFY2(w->geometry().bottom() < w->parentWidget()->height(),
                 qPrintable(w->property("text").toString()));
      }
    }
    // Long names must not push the status past its three lines.
    const QString longName = QString("a_rather_long_file_name_for_the_response_curve_%1");
    f.Check({ExportKind::Response});
    f.answers = {f.dir.filePath("no_such_folder/") + longName.arg(0)};
    f.form.ExportClick();
    QVERIFY(f.form.StatusIsError());
    QVERIFY(f.form.Status()->heightForWidth(f.form.Status()->width()) <= f.form.Status()->height());
    const QStringList lines = f.form.Status()->text().split('\n');
    QCOMPARE(lines.size(), 2);
    // The shortening, marked by the ellipsis U+2026, is taken from the file name; the reason at
    // the end of the line stays whole.
    QVERIFY(lines[1].endsWith(": No such file or directory"));
    QVERIFY(lines[1].contains(QChar(0x2026)));
    QVERIFY(f.form.Status()->fontMetrics().horizontalAdvance(lines[1]) <= f.form.Status()->width());

    f.Check({ExportKind::Response, ExportKind::Cone, ExportKind::Pipe, ExportKind::Impedance});
    f.answers = {f.Path(longName.arg(1))};
    f.form.ExportClick();
    QCOMPARE(f.form.Status()->text(), QString("Saved: 4 files"));
    QVERIFY(QFile::exists(f.Path(longName.arg(1) + "-impedance.zma")));
  }

  void enterInTheFieldDoesNotExport() {
    Fixture f;
    f.form.ShowFromMain(0);
    f.form.ResistanceEdit()->setFocus();
    f.form.ResistanceEdit()->setText("4");
    // An answer is queued so that an export set off by Enter would reach the chooser and be seen
    // in asked.
    f.answers = {f.Path("r")};
    QTest::keyClick(f.form.ResistanceEdit(), Qt::Key_Return);
    QVERIFY(f.asked.isEmpty());
    // Enter does finish the entry: "4" becomes "4.00" and the window stays open.
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("4.00"));
    QVERIFY(f.form.isVisible());
    f.form.ReturnButton()->click();
    QVERIFY(!f.form.isVisible());
  }
};

}  // namespace ducton

// The widgets need the QApplication that QTEST_MAIN creates; the .moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(ducton::TestFormExport)
#include "test_form_export.moc"
