// The program's command line, and the file it names opened at start-up as the job and
// database windows open theirs.

#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "app/command_line.h"
#include "app/startup_file.h"
#include "files/job_file.h"
#include "files/speaker_database.h"
#include "graph/main_state.h"
#include "tests/files_windows/file_window_fixture.h"

namespace ducton {

namespace {

Design OtherDesign() {
  Design d = StartupDesign();
  d.DriverData[2] = 33.25;
  d.PipeData[1] = 2.5;
  d.TaperKind = 2;
  d.texts = {"Acme", "W8", "8\" woofer"};
  return d;
}

// The windows of the program, wired as main() wires them, with the main window shown.
struct Program {
  AppState state;
  Form1 form1{state};
  FormX formX{state, &form1};
  FormD formD{state, &form1};
  int kindsTaken = 0;

  Program() {
    DialogSet set;
    set.FormX = &formX;
    set.FormD = &formD;
    set.TakeKindsFromDesign = [this] { ++kindsTaken; };
    form1.SetDialogs(set);
    form1.show();
  }
  // Hidden first: a dialog destroyed while shown would hand its focus-out to a half-destroyed
  // window.
  ~Program() {
    formD.hide();
    formX.hide();
  }
  void Open(const QString& path) { OpenStartupFile(ReadCommandLine({"ducton", path}), Windows()); }
  StartupWindows Windows() { return {state, form1, formX, formD}; }
};

// The results of a sweep of `d`, as the sweep leaves them.
std::unique_ptr<SweepResults> SweepOf(Design d) {
  auto r = std::make_unique<SweepResults>();
  SimSettings s;
  if (!Recompute(d, s, *r).ok) return nullptr;
  return r;
}

bool SameResults(const SweepResults& a, const SweepResults& b) {
  for (int k = 1; k <= kPoints; ++k) {
    if (a.ThroatVoltage[k].re != b.ThroatVoltage[k].re) return false;
    if (a.ExitCurrent[k].im != b.ExitCurrent[k].im) return false;
  }
  return true;
}

}  // namespace

class TestStartup : public FileWindowFixture {
  Q_OBJECT

 private slots:
  void init() { StartTest(); }
  void cleanup() { EndTest(); }

  void readsOneFileByItsExtension_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    const int none = int(StartupFileKind::None);
    QTest::newRow("nothing") << QStringList{} << none << "";
    QTest::newRow("job") << QStringList{"box.dcn"} << int(StartupFileKind::Job) << "";
    QTest::newRow("upper-case database")
        << QStringList{"DRIVERS.DTA"} << int(StartupFileKind::Database) << "";
    QTest::newRow("after --") << QStringList{"--", "-odd.dcn"} << int(StartupFileKind::Job) << "";
    QTest::newRow("other extension")
        << QStringList{"notes.txt"} << none
        << "'notes.txt' is neither a job file (.dcn) nor a speaker database (.dta)";
    QTest::newRow("no extension") << QStringList{"dcn"} << none
                                  << "'dcn' is neither a job file (.dcn) nor a speaker database "
                                     "(.dta)";
    QTest::newRow("two files") << QStringList{"a.dcn", "b.dta"} << none
                               << "one file at a time, not 2";
    QTest::newRow("unknown option") << QStringList{"--frob"} << none << "unknown option 'frob'";
  }
  void readsOneFileByItsExtension() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, error);
    arguments.prepend(QStringLiteral("ducton"));
    const CommandLine line = ReadCommandLine(arguments);
    QCOMPARE(int(line.kind), kind);
    QCOMPARE(line.error, error);
    if (kind != int(StartupFileKind::None)) {
      QCOMPARE(line.path, QFileInfo(arguments.last()).absoluteFilePath());
    }
  }

  void theProgramAnswersHelpVersionAndUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString version = QStringLiteral("ducton " DUCTON_VERSION "\n");
    const QString usage = ProgramUsage();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
    QTest::newRow("Qt's option first")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << "";
    QTest::newRow("other file") << QStringList{"notes.txt"} << 2 << ""
                                << "ducton: 'notes.txt' is neither a job file (.dcn) nor a "
                                   "speaker database (.dta)\n" +
                                       usage;
    QTest::newRow("unknown option") << QStringList{"--frob"} << 2 << ""
                                    << "ducton: unknown option 'frob'\n" + usage;
  }
  void theProgramAnswersHelpVersionAndUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    program.start(qEnvironmentVariable("DUCTON_PROGRAM"), arguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), code);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), out);
    QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    errors.remove(QRegularExpression(QStringLiteral("QStandardPaths: [^\n]*\n")));
    QCOMPARE(errors, err);
  }

  void usageNamesTheFileKindsAndFitsATerminal() {
    const QString usage = ProgramUsage();
    QVERIFY(usage.startsWith(QStringLiteral("Usage: ducton [options] [FILE.dcn | FILE.dta]\n")));
    for (const QString& line : usage.split(QLatin1Char('\n')))
      QVERIFY2(line.size() < 80, qPrintable(line));
  }

  void aJobIsTakenAndTheStartupSweepRunsOnIt() {
    const JobDescription job{{"Opened at start", "second", ""}};
    Write(Path("box.dcn"), WriteJobText(OtherDesign(), job));
    Design expected;
    JobDescription readJob;
    ReadJobText(WriteJobText(OtherDesign(), job), expected, readJob);
    const auto reference = SweepOf(expected);
    QVERIFY(reference);

    Program p;
    p.Open(Path("box.dcn"));
    QCOMPARE(p.state.design.DriverData[2], 33.25);
    QCOMPARE(p.state.design.texts.description, std::string("8\" woofer"));
    QCOMPARE(p.state.jobDescription.lines, job.lines);
    QVERIFY(SameResults(p.state.results, *reference));
    QCOMPARE(p.kindsTaken, 1);    // the pipe window shows the job's taper and stuffing
    QVERIFY(!p.state.JobOpened);  // taken: a later activation does not take it again
    QVERIFY(!p.state.graph.GraphCurrent);
    QCOMPARE(p.formX.Edit(1)->text(), QStringLiteral("Opened at start"));
    QCOMPARE(p.formX.Label(4)->text(), QStringLiteral("box.dcn"));
    QVERIFY(!p.formX.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&p.form1));
    QTest::qWait(50);
    QCOMPARE(p.kindsTaken, 1);
    QVERIFY(!p.formX.isVisible());
    // Named in the title as after File > Open Job File, and nothing to save yet.
    QCOMPARE(p.form1.windowTitle(), QStringLiteral("box.dcn - Transmission Line Analog"));
    QVERIFY(!JobChanged(p.state));
    QVERIFY(reports_.isEmpty());
  }

  void aJobThatCannotBeOpenedLeavesTheStartupDesign_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("reported");
    QTest::newRow("missing") << "absent.dcn" << QByteArray() << "Error - can not open file"
                             << false;
    QTest::newRow("not a job") << "a.dcn" << QByteArray("dcn\r\n") << "Error - can not open file"
                               << false;
    QTest::newRow("folder") << "dir.dcn" << QByteArray() << "Error - can not open file" << false;
    QTest::newRow("kind not a number")
        << "c.dcn" << QByteArray("DCN\r\n\r\nnew one\r\nnew two\r\n\r\n\r\n1 : x\r\n") << ""
        << true;
  }
  void aJobThatCannotBeOpenedLeavesTheStartupDesign() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    QFETCH(bool, reported);
    if (!content.isEmpty()) Write(Path(file), content.toStdString());
    if (file == QLatin1String("dir.dcn")) QDir(dir_->path()).mkdir(file);
    const auto reference = SweepOf(StartupDesign());

    Program p;
    p.Open(Path(file));
    QVERIFY(SameResults(p.state.results, *reference));  // the start-up sweep has run
    QCOMPARE(p.state.jobDescription.lines[0], std::string("Startup default data"));
    QCOMPARE(p.formX.Mode(), 'O');
    QVERIFY(QTest::qWaitForWindowActive(&p.formX));
    QVERIFY(QTest::qWaitFor([&] { return reports_.size() == (reported ? 1 : 0); }));
    QTest::qWait(50);
    QCOMPARE(p.formX.Label(8)->text(), status);
    QCOMPARE(reports_.size(), reported ? 1 : 0);
    if (reported)
      QVERIFY2(reports_[0].contains(QStringLiteral("is not a valid integer value")),
               qPrintable(reports_[0]));
    QVERIFY(p.formX.isVisible());
    QCOMPARE(p.formX.Label(4)->text(), QStringLiteral("None"));
    QCOMPARE(p.kindsTaken, 0);
    QVERIFY(!p.state.JobOpened);
    QCOMPARE(p.form1.windowTitle(), QStringLiteral(" Transmission Line Analog"));
    QVERIFY(!JobChanged(p.state));
    const Design start = StartupDesign();
    QCOMPARE(p.state.design.DriverData, start.DriverData);
    QCOMPARE(p.state.design.PipeData, start.PipeData);
  }

  void aDatabaseOpensInTheDatabaseWindow() {
    SpeakerDatabase db;
    ClearSpeakerDatabase(db);
    db.rows[2].manufacturer = "Acme";
    db.rows[2].model = "W8";
    Write(Path("drivers.dta"), WriteSpeakerDatabase(db));

    Program p;
    p.Open(Path("drivers.dta"));
    QVERIFY(QTest::qWaitForWindowActive(&p.formD));
    QVERIFY(QTest::qWaitFor([&] { return p.formD.Edit1()->text() == "drivers.dta"; }));
    QCOMPARE(p.formD.Database().rows[2].manufacturer, std::string("Acme"));
    QCOMPARE(p.formD.CellText({1, 2}), QStringLiteral("Acme"));
    QVERIFY(!p.formD.Label8()->isVisible());
    QCOMPARE(p.state.DialogLetter, 'Z');
    QVERIFY(SameResults(p.state.results, *SweepOf(StartupDesign())));
  }

  // A FIFO with no writer would block the start-up in its open; the windows take regular
  // files only, and say why.
  void aFifoNamedAtStartUpIsRefusedAtOnce() {
    for (const char* name : {"pipe.dcn", "pipe.dta"}) {
      const QString fifo = Path(QString::fromLatin1(name));
      QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
      Program p;
      p.Open(fifo);
      const bool job = fifo.endsWith(QLatin1String(".dcn"));
      QWidget* window = job ? static_cast<QWidget*>(&p.formX) : &p.formD;
      QLabel* status = job ? p.formX.Label(8) : p.formD.Label8();
      QLabel* reason = job ? p.formX.Label(9) : p.formD.Label9();
      QVERIFY(QTest::qWaitForWindowActive(window));
      QVERIFY(QTest::qWaitFor([&] { return !reason->toolTip().isEmpty(); }));
      QCOMPARE(status->text(),
               job ? QStringLiteral("Error - can not open file") : QStringLiteral("Disk error!"));
      QCOMPARE(reason->toolTip(), QString::fromLatin1(name) + " is not a regular file");
      QVERIFY(SameResults(p.state.results, *SweepOf(StartupDesign())));
    }
  }

  void aDatabaseThatCannotBeOpenedSaysSo() {
    Program p;
    p.Open(Path("absent.dta"));
    QVERIFY(QTest::qWaitForWindowActive(&p.formD));
    QVERIFY(QTest::qWaitFor([&] { return p.formD.Label8()->isVisible(); }));
    QCOMPARE(p.formD.Label8()->text(), QStringLiteral("Disk error!"));
    QCOMPARE(p.formD.Edit1()->text(), QStringLiteral("None"));
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestStartup)
#include "test_startup.moc"
