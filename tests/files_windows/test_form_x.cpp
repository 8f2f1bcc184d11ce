/*
 * These Qt tests cover FormX, the window that opens and saves job files, against real files in a
 * temporary folder. The base class supplies the scripted chooser, the file helpers and the lists
 * of chooser requests and error reports, which each test then checks together with the AppState
 * and the labels. Opening replaces the design and description only if the whole file can be read,
 * and a failed save leaves the old file as it was. Label 8 carries the short status and the
 * tooltip of label 9 the reason, while trouble with a job's contents goes to the error report.
 * Deactivation and activation are mostly sent as plain events, so few tests depend on the window
 * system.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "files/job_file.h"
#include "files/windows/form_x.h"
#include "graph/main_state.h"
#include "tests/files_windows/file_window_fixture.h"
#include "tests/files_windows/full_disk.h"
#include "window_base/error_report.h"

namespace ducton {

class TestFormX : public FileWindowFixture {
  Q_OBJECT

  static Design OtherDesign() {
    // Starts from the startup design and changes driver, pipe, section, kind and text values, so a
    // job that was taken over only in part would show.
    Design d = StartupDesign();
    d.DriverData[2] = 33.25;
    d.PipeData[1] = 2.5;
    d.SectionAreas[7] = 1.75;
    d.StuffingKind = Wool;
    d.TaperKind = Special;
    // The third text holds a quote mark, which has to survive writing and reading.
    d.texts = {"Acme", "W8", "8\" woofer"};
    return d;
  }

  static std::string FirstLines(const std::string& text, int count) {
    std::size_t end = 0;
    // Each pass finds the next CR LF and steps past its two characters: for "a\r\nb\r\n" and a
    // count of 1, the find gives 1 and end becomes 3. The text must have at least count lines.
    for (int i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
    return text.substr(0, end);
  }

 private slots:
  void init() { StartTest(); }
  void cleanup() { EndTest(); }

  void startsWithTheDescriptionAndTheModeTexts() {
    AppState state;
    FormX form(state, nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("Ducton Job Files"));
    QCOMPARE(form.size(), QSize(440, 214));
    QCOMPARE(form.Edit(1)->text(), QStringLiteral("Startup default data"));
    QCOMPARE(form.Edit(1)->width(), 409);
    QCOMPARE(form.Label(1)->text(), QStringLiteral("Current info:"));
    QCOMPARE(form.Label(2)->text(), QStringLiteral("Filename"));
    QCOMPARE(form.Label(4)->text(), QStringLiteral("None"));
    QCOMPARE(form.Button1()->text(), QStringLiteral("+"));
    QCOMPARE(form.Button2()->text(), QStringLiteral("Return"));
    QVERIFY(form.Label(7)->font().bold());
    QCOMPARE(form.Label(8)->palette().color(QPalette::WindowText), QColor(Qt::red));

    // 'S' stands for saving and 'O' for opening; the mode picks the labels and what Button1 does.
    form.ShowFromMain('S');
    QCOMPARE(form.Mode(), 'S');
    QCOMPARE(form.Label(6)->text(), QStringLiteral("Edit description before saving"));
    QCOMPARE(form.Label(7)->text(), QStringLiteral("Save current job"));
    form.ShowFromMain('O');
    QCOMPARE(form.Label(6)->text(), QStringLiteral("Current design will be replaced by new job"));
    QCOMPARE(form.Label(7)->text(), QStringLiteral("Open new job"));
  }

  void openTakesTheJobAndStaysOpen() {
    AppState state;
    FormX form(state, nullptr);
    const Design other = OtherDesign();
    // The accented letters check that text outside ASCII comes through the file and into the field
    // unchanged.
    const JobDescription job{{"Line one", "Line two", "\u00e9t\u00e9"}};
    Write(Path("box.dcn"), WriteJobText(other, job));

    form.SetFileChooser(Answer(Path("box.dcn")));
    form.ShowFromMain('O');
    form.Button1Click();
    QCOMPARE(requests_.size(), 1);
    QVERIFY(!requests_[0].save);
    QCOMPARE(requests_[0].filter, QStringLiteral("Dc data (*.dcn)"));
    QCOMPARE(requests_[0].suffix, QStringLiteral("dcn"));

    QVERIFY(state.JobOpened);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Label(4)->text(), QStringLiteral("box.dcn"));
    // Success leaves the status empty; the file name in label 4 is what shows that a job was
    // opened.
    QCOMPARE(form.Label(8)->text(), QString());
    QCOMPARE(form.Edit(3)->text(), QStringLiteral("\u00e9t\u00e9"));
    QCOMPARE(state.jobDescription.lines[1], std::string("Line two"));
    QCOMPARE(state.design.DriverData[2], 33.25);
    QCOMPARE(state.design.SectionAreas[7], 1.75);
    QCOMPARE(state.design.TaperKind, std::int32_t{Special});
    QCOMPARE(state.design.texts.description, std::string("8\" woofer"));
    QVERIFY(reports_.isEmpty());
    QCOMPARE(QString::fromStdString(state.jobPath), Path("box.dcn"));  // the title's name
  }

  void aLongFileNameFitsItsLabelWithItsStartAndExtension() {
    AppState state;
    FormX form(state, nullptr);
    const QString name = QStringLiteral("a_rather_long_transmission_line_job_name_v2.dcn");
    Write(Path(name), WriteJobText(state.design, state.jobDescription));
    form.SetFileChooser(Answer(Path(name)));
    form.ShowFromMain('O');
    form.Button1Click();
    QLabel* label = form.Label(4);
    const QString shown = label->text();
    // The name is too wide for the label, so its middle is cut; the start and the extension
    // remain, and the tooltip holds the full name.
    QVERIFY(shown != name);
    QVERIFY(shown.startsWith(QStringLiteral("a_rather")));
    QVERIFY(shown.endsWith(QStringLiteral("v2.dcn")));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    QVERIFY(label->geometry().right() < form.width());
    QCOMPARE(label->toolTip(), name);
  }

  // The rows fall into two groups. A file that cannot be opened or is not a job file sets the
  // status and the reason; one that is recognised as a job but holds bad contents leaves both
  // empty and gives an error report.
  void failedOpensChangeNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("report");  // empty: none
    const QString cannot = QStringLiteral("Error - can not open file");
    const QString noMagic = QStringLiteral("it does not begin with \"DCN\"");
    QTest::newRow("cancelled") << QString() << QByteArray() << "Job not opened"
                               << ""
                               << "";
    QTest::newRow("missing") << "absent.dcn" << QByteArray() << cannot
                             << QString::fromLocal8Bit(std::strerror(ENOENT)) << "";
    // "." becomes the temporary folder itself, so the path exists but cannot be read as a file.
    QTest::newRow("folder") << "." << QByteArray() << cannot
                            << QString::fromLocal8Bit(std::strerror(EISDIR)) << "";
    QTest::newRow("lower-case magic")
        << "a.dcn" << QByteArray("dcn\r\n") << cannot << noMagic << "";
    // Two letters are fewer than the three of "DCN", so the check must cope with a file shorter
    // than its marker.
    QTest::newRow("short") << "b.dcn" << QByteArray("DC") << cannot << noMagic << "";
    const std::string job = WriteJobText(OtherDesign(), {});
    // A valid job followed by kJobFileMaxBytes blanks: it begins correctly and is over the limit
    // by the length of the job, so only its size can be the cause of the refusal.
    QTest::newRow("larger than a job can be")
        << "large.dcn" << QByteArray::fromStdString(job + std::string(kJobFileMaxBytes, ' '))
        << cannot << "file too large"
        << "";
    // /dev/zero has no end, so the kind of file has to be checked before its contents are read.
    QTest::newRow("endless") << "/dev/zero" << QByteArray() << cannot
                             << "zero is not a regular file"
                             << "";
    // Opening a fifo for reading normally waits until a writer comes, which would hang the window.
    QTest::newRow("fifo without a writer")
        << "pipe.dcn" << QByteArray() << cannot << "pipe.dcn is not a regular file"
        << "";
    QByteArray kindLine = QByteArray::fromStdString(job);
    // Only the number of the taper kind is spoiled; the rest of the job stays valid.
    kindLine.replace("3 : special", "x : special");
    QTest::newRow("kind not a number") << "c.dcn" << kindLine << ""
                                       << ""
                                       << "Error reading c.dcn: 'x' is not a valid integer value";
    // The cut falls after a complete line, so the missing rest is the only fault, and the message
    // gives the last line present and the 117 expected.
    QTest::newRow("cut to 50 lines")
        << "cut.dcn" << QByteArray::fromStdString(FirstLines(job, 50)) << ""
        << ""
        << "Error reading cut.dcn: the file ends at line 50 of 117";
    QByteArray huge = QByteArray::fromStdString(job);
    // The value 33.25 from OtherDesign is written as 3.325E+0001. Its replacement 1E+0309 lies
    // above the largest double, about 1.8E+308, and must be refused instead of becoming infinity.
    huge.replace(" 3.32500000E+0001", " 1E+0309");
    QTest::newRow("number out of range")
        << "huge.dcn" << huge << ""
        << ""
        << "Error reading huge.dcn: line 18: 1E+0309 is out of range";
  }
  void failedOpensChangeNothing() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(QString, report);
    if (file == QLatin1String("pipe.dcn"))
      QVERIFY(mkfifo(QFile::encodeName(Path(file)).constData(), 0644) == 0);
    AppState state;
    FormX form(state, nullptr);
    const Design before = state.design;
    // Rows without content write nothing. For the fifo this matters, because opening it to write
    // would wait for a reader.
    if (!content.isEmpty()) Write(Path(file), content.toStdString());
    // The empty name of the cancelled row and the absolute /dev/zero are passed on as they are;
    // the others are placed in the temporary folder.
    const QString path = file.isEmpty() || file.startsWith('/') ? file : Path(file);
    form.SetFileChooser(Answer(path));
    form.ShowFromMain('O');
    form.Button1Click();

    QCOMPARE(form.Label(8)->text(), status);
    QCOMPARE(form.Label(9)->toolTip(), reason);
    QCOMPARE(reports_, report.isEmpty() ? QStringList() : QStringList{report});
    QVERIFY(!state.JobOpened);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Label(4)->text(), QStringLiteral("None"));
    QCOMPARE(form.Edit(1)->text(), QStringLiteral("Startup default data"));
    QCOMPARE(state.jobDescription.lines[0], std::string("Startup default data"));
    // The designs are compared by their job text, which covers what a file could have changed; the
    // empty description keeps that part out of the comparison.
    QCOMPARE(WriteJobText(state.design, {}), WriteJobText(before, {}));
  }

  void saveWritesTheJobWithTheFieldBeingTypedAndHides() {
    AppState state;
    state.design = OtherDesign();
    FormX form(state, nullptr);
    form.SetFileChooser(Answer(Path("saved.dcn")));
    form.ShowFromMain('S');
    form.Edit(2)->setFocus();
    // The field still has the focus, so no leaving of it has stored the text; the save itself must
    // collect it.
    form.Edit(2)->setText(QStringLiteral("typed just now"));
    form.Button1Click();

    QCOMPARE(requests_.size(), 1);
    QVERIFY(requests_[0].save);
    QCOMPARE(requests_[0].suffix, QStringLiteral("dcn"));
    QCOMPARE(state.jobDescription.lines[1], std::string("typed just now"));
    // The file must match the text made from the state after the save, so the line just typed has
    // to be in it.
    QCOMPARE(Read(Path("saved.dcn")),
             QByteArray::fromStdString(WriteJobText(state.design, state.jobDescription)));
    QVERIFY(!form.isVisible());
    // Saving does not count as opening: the file name label and JobOpened stay as they were, and
    // only jobPath takes the new name.
    QCOMPARE(form.Label(4)->text(), QStringLiteral("None"));
    QVERIFY(!state.JobOpened);
    QCOMPARE(QString::fromStdString(state.jobPath), Path("saved.dcn"));
    QVERIFY(!JobChanged(state));
  }

  // Escape leaves as the close box does: the line being typed is kept first.
  void escapeKeepsTheTypedLineAndLeaves() {
    AppState state;
    QWidget main;
    main.show();
    FormX form(state, &main);
    form.ShowFromMain('S');
    // The typed keys and Escape need a window that really is active, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    form.Edit(1)->setFocus();
    // With the old line selected, the typed text replaces it instead of being added to it.
    form.Edit(1)->selectAll();
    QTest::keyClicks(form.Edit(1), QStringLiteral("typed before Escape"));
    QTest::keyClick(form.Edit(1), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(state.jobDescription.lines[0], std::string("typed before Escape"));
    // The window offers a close box but no minimise button.
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
  }

  // The save asked for at exit, with the window hidden: true only once the job is written, and
  // a file that cannot be made is reported, since no status line is in sight.
  void saveAtExitRunsWithTheWindowHidden() {
    AppState state;
    state.design = OtherDesign();
    FormX form(state, nullptr);
    form.SetFileChooser(Answer(QString()));
    // A cancelled save returns false, and the job still counts as changed, so the caller can tell
    // that nothing was written.
    QVERIFY(!form.SaveJob());
    QVERIFY(JobChanged(state));
    form.SetFileChooser(Answer(Path("no/such/folder/x.dcn")));
    QVERIFY(!form.SaveJob());
    // One report after two failures: the cancel before it was silent.
    QCOMPARE(reports_.size(), 1);
    QVERIFY(
        reports_[0].contains("x.dcn not saved: " + QString::fromLocal8Bit(std::strerror(ENOENT))));
    form.SetFileChooser(Answer(Path("exit.dcn")));
    QVERIFY(form.SaveJob());
    QVERIFY(!form.isVisible());
    QVERIFY(!JobChanged(state));
    QCOMPARE(Read(Path("exit.dcn")),
             QByteArray::fromStdString(WriteJobText(state.design, state.jobDescription)));
  }

  void failedSavesKeepTheWindowAndTheOldFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    // A cancelled choice gives "Disk Error!" with no reason, and a file that cannot be written
    // gives "Disk error" with one; the comparison is exact, so the spelling matters.
    QTest::newRow("cancelled") << QString() << "Disk Error!"
                               << "";
    QTest::newRow("folder does not exist")
        << "no/such/folder/x.dcn"
        << "Disk error" << QString::fromLocal8Bit(std::strerror(ENOENT));
    // Opening a fifo for writing can wait for a reader, so it has to be refused by its kind.
    QTest::newRow("fifo without a reader") << "pipe.dcn"
                                           << "Disk error"
                                           << "pipe.dcn is not a regular file";
  }
  void failedSavesKeepTheWindowAndTheOldFile() {
    QFETCH(QString, file);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    if (file == QLatin1String("pipe.dcn"))
      QVERIFY(mkfifo(QFile::encodeName(Path(file)).constData(), 0644) == 0);
    AppState state;
    FormX form(state, nullptr);
    form.SetFileChooser(Answer(file.isEmpty() ? QString() : Path(file)));
    form.ShowFromMain('S');
    form.Button1Click();
    QCOMPARE(form.Label(8)->text(), status);
    QCOMPARE(form.Label(9)->toolTip(), reason);
    // The label with the reason must lie inside the window, or the user could not reach its
    // tooltip.
    QVERIFY(form.Label(9)->geometry().bottom() < form.height());
    QVERIFY(form.isVisible());
    QVERIFY(reports_.isEmpty());
    // A failed save must not create the missing folders of the path on its way.
    QVERIFY(!QDir(Path("no")).exists());
  }

  // A number no job file can hold is not written as a text that reads back as another value:
  // the save is refused before a name is asked for, and an old file stays.
  void aDesignWithANumberNoFileHoldsIsNotSaved() {
    AppState state;
    // HUGE_VAL is infinity for a double, which the job text cannot hold as a number.
    state.design.PipeData[VolumeSlot] = HUGE_VAL;
    FormX form(state, nullptr);
    Write(Path("old.dcn"), "old");
    form.SetFileChooser(Answer(Path("old.dcn")));
    form.ShowFromMain('S');
    form.Button1Click();
    QVERIFY(requests_.isEmpty());
    // The report names the line and its meaning, so the user can find the value to correct.
    QCOMPARE(reports_, QStringList{"The job is not saved: line 46 (Total volume - liters) is INF, "
                                   "which a job file cannot hold."});
    QCOMPARE(Read(Path("old.dcn")), QByteArray("old"));
    QVERIFY(form.isVisible());
    // A refused save must not take over a path that was never written.
    QVERIFY(state.jobPath.empty());
  }

  void diskFullHalfWayReportsAndLeavesTheOldJobWhole() {
    AppState state;
    FormX form(state, nullptr);
    const QByteArray old(3000, 'o');  // larger than the limit: only the new file may not grow
    Write(Path("full.dcn"), old.toStdString());
    form.SetFileChooser(Answer(Path("full.dcn")));
    form.ShowFromMain('S');

    // The checks inside return codes because QVERIFY's plain return does not fit a lambda that
    // returns int. 1 means not exactly one report or a hidden window, 3 a wrong reason, 2 a status
    // that is not empty and 0 success.
    const int code = RunWithFileSizeLimit(1000, [&] {
      form.Button1Click();
      if (reports_.size() != 1 || !form.isVisible()) return 1;
      // The report names the system's reason, though the first write got part of the way.
      if (!reports_[0].endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) return 3;
      return form.Label(8)->text().isEmpty() ? 0 : 2;
    });
    QCOMPARE(code, 0);
    QCOMPARE(Read(Path("full.dcn")), old);
    // The old job is the only file in the folder, so the new one that broke off has been removed.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"full.dcn"});
  }

  void ownFileDialogNeitherHidesNorReactivatesTheWindow() {
    AppState state;
    FormX form(state, nullptr);
    form.ShowFromMain('O');
    bool shownDuring = false;
    form.SetFileChooser([&](QWidget*, const FileDialogRequest&) {
      QEvent deactivate(QEvent::WindowDeactivate);
      // Opening the file dialog takes the activation from the form; here the event is sent by hand
      // during the chooser call, and the form must stay visible.
      QCoreApplication::sendEvent(&form, &deactivate);
      shownDuring = form.isVisible();
      return QString();
    });
    form.Button1Click();
    QVERIFY(shownDuring);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &activate);  // back from the file dialog
    // The first activation after the form's own dialog must not clear the status, or the user
    // would not see the result of the choice.
    QCOMPARE(form.Label(8)->text(), QStringLiteral("Job not opened"));

    // With no file dialog open, the same event does hide the window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&form, &deactivate);
    QVERIFY(!form.isVisible());
    form.ShowFromMain('O');
    QCoreApplication::sendEvent(&form, &activate);
    // An ordinary activation clears the old status, unlike the one that follows the form's own
    // dialog.
    QCOMPARE(form.Label(8)->text(), QString());
  }

  void descriptionFollowsTheFieldsOnLeavingAndOnActivation() {
    AppState state;
    FormX form(state, nullptr);
    form.ShowFromMain('S');
    form.Edit(3)->setText(QStringLiteral("left"));
    QFocusEvent out(QEvent::FocusOut);
    // The event goes straight to the field, so leaving it is tested without real keyboard focus.
    QCoreApplication::sendEvent(form.Edit(3), &out);
    QCOMPARE(state.jobDescription.lines[2], std::string("left"));

    form.Edit(1)->setText(QStringLiteral("on activation"));
    form.Label(8)->setText(QStringLiteral("Disk error"));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &activate);
    // Activation also takes the fields into the description, though field 1 was never left.
    QCOMPARE(state.jobDescription.lines[0], std::string("on activation"));
    QCOMPARE(form.Label(8)->text(), QString());
  }

  void returnHides() {
    AppState state;
    FormX form(state, nullptr);
    form.ShowFromMain('O');
    QTest::mouseClick(form.Button2(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
  }
};

}  // namespace ducton

// QTEST_MAIN creates the QApplication these windows need and runs the private slots as tests, each
// data row as a run of its own.
QTEST_MAIN(ducton::TestFormX)
#include "test_form_x.moc"
