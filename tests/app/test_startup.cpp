// The program's command line, and the file it names opened at start-up as the job and
// database windows open theirs.

#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/command_line.h"
#include "app/program_windows.h"
#include "app/startup_file.h"
#include "files/job_file.h"
#include "files/speaker_database.h"
#include "graph/main_state.h"
#include "tests/files_windows/file_window_fixture.h"

namespace ducton {

namespace {

// Starts from the start-up design and changes a driver value, a pipe value, the taper kind and the
// texts, so a job written from it cannot pass for the design the program starts with. Tests below
// rely on the exact values: 33.25 and the third text are compared after opening, and taper kind 2
// gives the job text its "2 : exponential" line.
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
  // The order of these members matters: form1 is built from state, and windows from both. They are
  // destroyed in reverse, so state outlives the windows that were given it.
  AppState state;
  Form1 form1{state};
  ProgramWindows windows{state, form1};
  int kindsTaken = 0;

  // Wraps one dialog function to count its calls. The capture `take` copies the real function
  // before the assignment replaces it, so the wrapper calls the original and not itself. The
  // lambda also keeps `this`, so a Program must stay where it was built.
  Program() {
    DialogSet set = windows.Dialogs();
    set.TakeKindsFromDesign = [this, take = set.TakeKindsFromDesign] {
      ++kindsTaken;
      take();
    };
    form1.SetDialogs(set);
    form1.show();
  }
  FormX& formX() { return windows.Jobs(); }
  FormD& formD() { return windows.Database(); }
  // Goes through the real command-line reader, with the program name first as in argv, so the kind
  // of file is decided by its extension here too.
  void Open(const QString& path) { OpenStartupFile(ReadCommandLine({"ducton", path}), Windows()); }
  // The job and database windows are handed over as functions, so each is asked for only when the
  // opener needs it. The written return types matter: without them the lambdas would be deduced to
  // return the forms by value.
  StartupWindows Windows() {
    return {state, form1, [this]() -> FormX& { return formX(); },
            [this]() -> FormD& { return formD(); }};
  }
};

// A window manager that activates the main window late: another window has the activation
// when the start-up file is opened, and the main window gets it only when the test says.
void HoldActivation(QWidget& elsewhere) {
  // The caller owns `elsewhere` and must keep it alive for as long as the activation is to be
  // held. A failed QVERIFY marks the test as failed but returns from this function only.
  elsewhere.show();
  elsewhere.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
}

// A dialog opens only once the main window is up: until then it has no native window to wait on.
bool WaitActive(QWidget& window) {
  // The condition is polled while events are processed, so a window that opens during the wait is
  // still caught. False means the time ran out.
  return QTest::qWaitFor([&window] { return window.isActiveWindow(); });
}

// The results of a sweep of `d`, as the sweep leaves them.
std::unique_ptr<SweepResults> SweepOf(Design d) {
  // The design is taken by value, so whatever Recompute does to it stays out of the caller's copy.
  // A sweep that fails gives null.
  auto r = std::make_unique<SweepResults>();
  SimSettings s;
  if (!Recompute(d, s, *r).ok) return nullptr;
  return r;
}

// Compares without tolerance: a sweep of the same design has to give the very same numbers. It
// samples one part of two curves, from index 1 to kPoints inclusive, as the points are counted
// from 1.
bool SameResults(const SweepResults& a, const SweepResults& b) {
  for (int k = 1; k <= kPoints; ++k) {
    if (a.ThroatVoltage[k].re != b.ThroatVoltage[k].re) return false;
    if (a.ExitCurrent[k].im != b.ExitCurrent[k].im) return false;
  }
  return true;
}

}  // namespace

// The tests work at two levels. Those with a Program open a file inside this process and look at
// the state and the windows; those with a QProcess run the built program named by DUCTON_PROGRAM
// and look only at its exit code and output.
class TestStartup : public FileWindowFixture {
  Q_OBJECT

 private slots:
  // Qt Test calls init before and cleanup after each test function, and for each row of a
  // data-driven one, so no row inherits the files or reports of the row before.
  void init() { StartTest(); }
  void cleanup() { EndTest(); }

  void readsOneFileByItsExtension_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    const int none = int(StartupFileKind::None);
    // No file at all is not an error: the kind is None, as in the refused rows, but the error text
    // stays empty. Only the two together tell the cases apart.
    QTest::newRow("nothing") << QStringList{} << none << "";
    QTest::newRow("job") << QStringList{"box.dcn"} << int(StartupFileKind::Job) << "";
    QTest::newRow("upper-case database")
        << QStringList{"DRIVERS.DTA"} << int(StartupFileKind::Database) << "";
    // After "--" a name that begins with a dash is a file and not an option.
    QTest::newRow("after --") << QStringList{"--", "-odd.dcn"} << int(StartupFileKind::Job) << "";
    QTest::newRow("other extension")
        << QStringList{"notes.txt"} << none
        << "'notes.txt' is neither a job file (.dcn) nor a speaker database (.dta)";
    // The whole name is "dcn" with no dot before it, so it has no extension to go by.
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
      // The path must come back absolute, so "box.dcn" is resolved against the current folder. The
      // file is the last argument in each accepted row, also after "--".
      QCOMPARE(line.path, QFileInfo(arguments.last()).absoluteFilePath());
    }
  }

  void theProgramAnswersHelpVersionAndUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString version = QStringLiteral("ducton " DUCTON_VERSION "\n");
    // The expected usage comes from the same function the program links, so the rows check where
    // it is printed and after which message, not its wording.
    const QString usage = ProgramUsage();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
    // The value "offscreen" must be consumed together with -platform. Left over, it would be taken
    // for a file with the wrong extension and give exit code 2 instead of the version.
    QTest::newRow("Qt's option first")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << "";
    QTest::newRow("other file") << QStringList{"notes.txt"} << 2 << ""
                                << "ducton: 'notes.txt' is neither a job file (.dcn) nor a "
                                   "speaker database (.dta)\n" +
                                       usage;
    QTest::newRow("unknown option") << QStringList{"--frob"} << 2 << ""
                                    << "ducton: unknown option 'frob'\n" + usage;
    // Mixes the ways of giving Qt's options: a separate value, a value after "=", and a flag
    // without a value. Only --bogus may be reported. As the test removes the display, naming xcb
    // also shows that the answer comes before any connection.
    QTest::newRow("unknown option after Qt's own")
        << QStringList{"-platform", "xcb", "--style=Fusion", "-reverse", "--bogus"} << 2 << ""
        << "ducton: unknown option 'bogus'\n" + usage;
    QTest::newRow("Qt's option without its value")
        << QStringList{"-platform"} << 2 << ""
        << "ducton: option -platform needs a value\n" + usage;
    // The message repeats the option as it was typed, here with two dashes and in the row above
    // with one.
    QTest::newRow("Qt's option without its value, after another")
        << QStringList{"-style", "Fusion", "--qwindowtitle"} << 2 << ""
        << "ducton: option --qwindowtitle needs a value\n" + usage;
    QTest::newRow("Qt's options around the version")
        << QStringList{"--qwindowtitle", "T", "--version", "-display", ":9", "-nograb"} << 0
        << version << "";
  }
  void theProgramAnswersHelpVersionAndUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // With no display to connect to: these answers must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: an offscreen setting inherited from the test run would let the
    // program start without a display and hide a connection made too early.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("DUCTON_PROGRAM"), arguments);
    QVERIFY(program.waitForFinished(20000));
    // Checked before the exit code, which means nothing if the program crashed.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), code);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), out);
    QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // Qt may print notes of its own about the run-time folder. They depend on the machine and
    // would upset the exact comparison below.
    errors.remove(QRegularExpression(QStringLiteral("QStandardPaths: [^\n]*\n")));
    QCOMPARE(errors, err);
  }

  // An answer that cannot be written is no success: standard output on a full disk.
  void helpAndVersionOnAFullDiskExit5() {
    // Each write to /dev/full fails with ENOSPC. Exit code 5 keeps this failure apart from the 2
    // of a wrong command line, and the reason is expected in the system's own words, through
    // strerror.
    for (const char* flag : {"--help", "--version"}) {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.remove(QStringLiteral("DISPLAY"));
      QProcess program;
      program.setProcessEnvironment(environment);
      program.setStandardOutputFile(QStringLiteral("/dev/full"));
      program.start(qEnvironmentVariable("DUCTON_PROGRAM"), {QString::fromLatin1(flag)});
      QVERIFY(program.waitForFinished(20000));
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), 5);
      QVERIFY(QString::fromLocal8Bit(program.readAllStandardError())
                  .contains(QStringLiteral("ducton: cannot write to standard output: ") +
                            QString::fromLocal8Bit(std::strerror(ENOSPC))));
    }
  }

  // What bench/startup.sh times: the steps in order, and the end once the window has painted.
  void theStartupTraceNamesEachStepAndEndsAtTheFirstPaint() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DUCTON_STARTUP_TRACE"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("DUCTON_PROGRAM"), QStringList{});
    // Nobody closes the window, so with the trace on the program has to end by itself; otherwise
    // this wait runs out.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    QStringList steps;
    for (const QString& line : QString::fromLocal8Bit(program.readAllStandardError()).split('\n')) {
      // Keeps only the name of the step, as the times differ from run to run: "start-up 12 ms
      // shown" gives "shown".
      if (line.startsWith(QStringLiteral("start-up ")))
        steps << line.section(QStringLiteral(" ms  "), 1);
    }
    QCOMPARE(steps, QStringList({"application", "state", "main window", "shown", "first paint"}));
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
    // The reference is swept from the design as read back from the job text, not from
    // OtherDesign() itself, so any rounding in the text affects both sides alike.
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
    // The job window is filled in although it stays hidden, so it shows the right job when the
    // user opens it later.
    QCOMPARE(p.formX().Edit(1)->text(), QStringLiteral("Opened at start"));
    QCOMPARE(p.formX().Label(4)->text(), QStringLiteral("box.dcn"));
    QVERIFY(!p.formX().isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&p.form1));
    // Leaves time for whatever follows the activation to run. The count must still be 1 after it,
    // which shows that the job was not taken a second time.
    QTest::qWait(50);
    QCOMPARE(p.kindsTaken, 1);
    QVERIFY(!p.formX().isVisible());
    // Named in the title as after File > Open Job File, and nothing to save yet.
    QCOMPARE(p.form1.windowTitle(), QStringLiteral("box.dcn - Transmission Line Analog"));
    QVERIFY(!JobChanged(p.state));
    QVERIFY(reports_.isEmpty());
  }

  void aJobThatCannotBeOpenedLeavesTheStartupDesign_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("report");  // empty: none
    QTest::newRow("missing") << "absent.dcn" << QByteArray() << "Error - can not open file"
                             << "";
    QTest::newRow("empty") << "empty.dcn" << QByteArray() << "Error - can not open file"
                           << "";
    // The length is given because the content holds zero bytes, at which a plain C string would
    // end.
    QTest::newRow("binary") << "binary.dcn" << QByteArray("\x89PNG\r\n\x1A\n\0\0\xFF", 12)
                            << "Error - can not open file"
                            << "";
    // The heading counts by case: lower-case "dcn" is no job at all, while the "cut" row below
    // begins with "DCN" and gets as far as an error in reading.
    QTest::newRow("not a job") << "a.dcn" << QByteArray("dcn\r\n") << "Error - can not open file"
                               << "";
    QTest::newRow("folder") << "dir.dcn" << QByteArray() << "Error - can not open file"
                            << "";
    QByteArray kind = QByteArray::fromStdString(WriteJobText(OtherDesign(), {}));
    // Depends on taper kind 2 in OtherDesign(). With another kind the replacement would find
    // nothing and the row would write a job that opens.
    kind.replace("2 : exponential", "x : exponential");
    QTest::newRow("kind not a number") << "c.dcn" << kind << ""
                                       << "Error reading c.dcn: 'x' is not a valid integer value";
    QTest::newRow("cut") << "cut.dcn" << QByteArray("DCN\r\n\r\nnew one\r\nnew two\r\n") << ""
                         << "Error reading cut.dcn: the file ends at line 4 of 117";
  }
  // Whether the window manager activates the main window before or after the job window has
  // opened, the job window shows its message and stays.
  void aJobThatCannotBeOpenedLeavesTheStartupDesign() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    QFETCH(QString, report);
    if (file == QLatin1String("dir.dcn")) QDir(dir_->path()).mkdir(file);
    if (file != QLatin1String("dir.dcn") && file != QLatin1String("absent.dcn"))
      Write(Path(file), content.toStdString());
    const auto reference = SweepOf(StartupDesign());

    for (const bool mainWindowLate : {false, true}) {
      // The reports are counted on each pass, so those of the first must not carry over into the
      // second.
      reports_.clear();
      Program p;
      QWidget elsewhere;  // holds the activation the main window asked for
      if (mainWindowLate) HoldActivation(elsewhere);
      p.Open(Path(file));
      QVERIFY(SameResults(p.state.results, *reference));  // the start-up sweep has run
      QCOMPARE(p.state.jobDescription.lines[0], std::string("Startup default data"));
      if (mainWindowLate) {
        // Gives the start-up time to go on without the activation, so that the main window really
        // becomes active late.
        QTest::qWait(50);
        p.form1.activateWindow();
      }
      QVERIFY(WaitActive(p.formX()));
      // Waits for the expected number of reports, none or one. The further wait below gives a
      // surplus report, or a window that closes again, time to show itself.
      QVERIFY(QTest::qWaitFor([&] { return reports_.size() == (report.isEmpty() ? 0 : 1); }));
      QTest::qWait(50);
      QCOMPARE(p.formX().Mode(), 'O');
      QVERIFY(p.formX().isVisible());
      QCOMPARE(p.formX().Label(8)->text(), status);
      QCOMPARE(reports_, report.isEmpty() ? QStringList() : QStringList{report});
      QCOMPARE(p.formX().Label(4)->text(), QStringLiteral("None"));
      QCOMPARE(p.kindsTaken, 0);
      QVERIFY(!p.state.JobOpened);
      QCOMPARE(p.form1.windowTitle(), QStringLiteral(" Transmission Line Analog"));
      QVERIFY(!JobChanged(p.state));
      // Comparing the two as job text covers everything a job stores, without naming the fields
      // one by one.
      QCOMPARE(WriteJobText(p.state.design, {}), WriteJobText(StartupDesign(), {}));
    }
  }

  void aDatabaseOpensInTheDatabaseWindow() {
    SpeakerDatabase db;
    ClearSpeakerDatabase(db);
    db.rows[2].manufacturer = "Acme";
    db.rows[2].model = "W8";
    Write(Path("drivers.dta"), WriteSpeakerDatabase(db));

    Program p;
    p.Open(Path("drivers.dta"));
    QVERIFY(WaitActive(p.formD()));
    // The name appears in the edit field once the file is loaded, which can be after the window
    // became active.
    QVERIFY(QTest::qWaitFor([&] { return p.formD().Edit1()->text() == "drivers.dta"; }));
    QCOMPARE(p.formD().Database().rows[2].manufacturer, std::string("Acme"));
    // The same text seen in the grid, as column 1 of row 2.
    QCOMPARE(p.formD().CellText({1, 2}), QStringLiteral("Acme"));
    QVERIFY(!p.formD().Label8()->isVisible());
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
      // The cast gives both branches a common type; FormX* and FormD* alone have none.
      QWidget* window = job ? static_cast<QWidget*>(&p.formX()) : &p.formD();
      QLabel* status = job ? p.formX().Label(8) : p.formD().Label8();
      QLabel* reason = job ? p.formX().Label(9) : p.formD().Label9();
      QVERIFY(WaitActive(*window));
      // The tool tip on the second label holds the reason and starts out empty, so it serves as
      // the sign that the refusal has been shown.
      QVERIFY(QTest::qWaitFor([&] { return !reason->toolTip().isEmpty(); }));
      QCOMPARE(status->text(),
               job ? QStringLiteral("Error - can not open file") : QStringLiteral("Disk error!"));
      QCOMPARE(reason->toolTip(), QString::fromLatin1(name) + " is not a regular file");
      QVERIFY(SameResults(p.state.results, *SweepOf(StartupDesign())));
    }
  }

  void aDatabaseThatCannotBeOpenedSaysSo() {
    for (const bool mainWindowLate : {false, true}) {
      Program p;
      QWidget elsewhere;
      if (mainWindowLate) HoldActivation(elsewhere);
      p.Open(Path("absent.dta"));
      if (mainWindowLate) {
        QTest::qWait(50);
        p.form1.activateWindow();
      }
      QVERIFY(WaitActive(p.formD()));
      // This label is hidden after a successful load, so its becoming visible marks the failure.
      QVERIFY(QTest::qWaitFor([&] { return p.formD().Label8()->isVisible(); }));
      QTest::qWait(50);
      QVERIFY(p.formD().isVisible());
      QCOMPARE(p.formD().Label8()->text(), QStringLiteral("Disk error!"));
      QCOMPARE(p.formD().Edit1()->text(), QStringLiteral("None"));
    }
  }
};

}  // namespace ducton

// Makes a main() with a QApplication, which the windows need. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ducton::TestStartup)
#include "test_startup.moc"
