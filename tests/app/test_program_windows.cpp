// The windows beside the main one are made at their first use. One made late must look and act
// as one made at start: after a job, the units and the explorer have changed the design, each
// command's window shows the same widgets and leaves the same design either way.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <vector>

#include "app/program_windows.h"
#include "app/startup_file.h"
#include "engine/sweep.h"
#include "entry/pipe_choices.h"
#include "entry/windows/form_a.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "entry/windows/form_port.h"
#include "files/job_file.h"
#include "files/speaker_database.h"
#include "files/windows/form_d.h"
#include "files/windows/form_export.h"
#include "files/windows/form_p.h"
#include "files/windows/form_x.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_g.h"
#include "graph/windows/form_n.h"
#include "measure/windows/form_fit.h"
#include "measure/windows/form_overlay.h"
#include "tests/app/program_fixture.h"
#include "tests/files_windows/file_window_fixture.h"
#include "workshop/windows/form_build.h"

namespace ducton {

namespace {

// A job off every start value: Special taper, Unlisted stuffing, a port and two drivers in series.
Design JobDesign() {
  Design d = StartupDesign();
  d.DriverData[ResonanceSlot] = 33.25;
  d.DriverData[DriverCountSlot] = 2;
  d.DriverData[WiringSlot] = 1;
  d.PipeData[ChamberSlot] = 3.5;
  d.PipeData[LengthSlot] = 2.25;
  d.PipeData[StubSlot] = 0.4;
  d.PipeData[LowpassSlot] = 120;
  d.PipeData[SlopeSlot] = 0.7;
  d.PipeData[LossesSlot] = 3.0;
  d.PipeData[SpeedSlot] = 0.8;
  d.PipeData[PortAreaSlot] = 40;
  d.PipeData[PortLengthSlot] = 0.12;
  d.TaperKind = Special;
  d.StuffingKind = Unlisted;
  for (int m = 1; m <= kElements; ++m) {
    d.SectionAreas[m] = 300.0 - 5.0 * m + (m % 3) * 7.0;
    d.SectionDamping[m] = 1.0 + 0.01 * m;
  }
  ComputeTotalVolume(d);
  d.texts = {"Acme", "W8", "8\" woofer"};
  return d;
}

// What a window shows: every child widget's kind, name, state and text, in creation order.
QStringList Shown(const QWidget& window) {
  QStringList shown{QStringLiteral("%1 %2x%3 at %4,%5")
                        .arg(window.windowTitle())
                        .arg(window.width())
                        .arg(window.height())
                        .arg(window.x())
                        .arg(window.y())};
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    QString line = QStringLiteral("%1 %2 %3%4")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(w->isEnabled() ? "on" : "off")
                       .arg(w->isVisibleTo(&window) ? "" : " hidden");
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) line += " '" + e->text() + "'";
    if (const auto* l = qobject_cast<const QLabel*>(w)) line += " '" + l->text() + "'";
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
      line += " '" + b->text() + (b->isChecked() ? "' checked" : "'");
    if (const auto* list = qobject_cast<const QListWidget*>(w))
      line += QStringLiteral(" row %1").arg(list->currentRow());
    if (const auto* c = qobject_cast<const QComboBox*>(w))
      line += QStringLiteral(" item %1").arg(c->currentIndex());
    if (const auto* s = qobject_cast<const QSpinBox*>(w))
      line += QStringLiteral(" value %1").arg(s->value());
    shown << line;
  }
  return shown;
}

// The window's activation step has run, not only the window system's activation.
struct Command {
  const char* name;
  std::function<void(Program&)> open;
  std::function<QWidget&(Program&)> window;
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands{
      {"driver", [](Program& p) { p.form1.DriverClick(); },
       [](Program& p) -> QWidget& { return p.windows.Driver(); }},
      {"pipe", [](Program& p) { p.form1.EnclosureClick(); },
       [](Program& p) -> QWidget& { return p.windows.Pipe(); }},
      // "Special" clicked again in the pipe window.
      {"sections",
       [](Program& p) {
         p.form1.EnclosureClick();
         QVERIFY(WaitActive(p.windows.Pipe()));
         p.windows.Pipe().ListBox2Click();
       },
       [](Program& p) -> QWidget& { return p.windows.Sections(); }},
      {"port", [](Program& p) { p.form1.EndPortClick(); },
       [](Program& p) -> QWidget& { return p.windows.Port(); }},
      {"info", [](Program& p) { p.form1.InfoClick(); },
       [](Program& p) -> QWidget& { return p.windows.Info(); }},
      {"database", [](Program& p) { p.form1.SpkrDatabaseClick(); },
       [](Program& p) -> QWidget& { return p.windows.Database(); }},
      {"save job", [](Program& p) { p.form1.SaveJobClick(); },
       [](Program& p) -> QWidget& { return p.windows.Jobs(); }},
      {"bitmaps", [](Program& p) { p.form1.GraphFilesClick(); },
       [](Program& p) -> QWidget& { return p.windows.Bitmaps(); }},
      {"export", [](Program& p) { p.form1.ExportClick(); },
       [](Program& p) -> QWidget& { return p.windows.Export(); }},
      {"overlays", [](Program& p) { p.form1.OverlayClick(); },
       [](Program& p) -> QWidget& { return p.windows.Overlays(); }},
      {"fit", [](Program& p) { p.form1.FitClick(); },
       [](Program& p) -> QWidget& { return p.windows.Fit(); }},
      {"print", [](Program& p) { p.form1.PrintClick(); },
       [](Program& p) -> QWidget& { return p.windows.Printout(); }},
      {"build", [](Program& p) { p.form1.BuildClick(); },
       [](Program& p) -> QWidget& { return p.windows.Build(); }},
  };
  return commands;
}

void Leave(Program& p, QWidget& window) {
  if (auto* dialog = qobject_cast<DuctonDialog*>(&window)) {
    dialog->HideAndReturn();
  } else {
    window.hide();
    p.form1.activateWindow();
  }
  QVERIFY(WaitActive(p.form1));
}

}  // namespace

class TestProgramWindows : public FileWindowFixture {
  Q_OBJECT

  // Each command's window as shown, and the design after it, in turn.
  QList<QStringList> Session(bool allAtStart) {
    QList<QStringList> seen;
    Program p(allAtStart);
    [&] { QVERIFY(WaitActive(p.form1)); }();
    OpenStartupFile(ReadCommandLine({"ducton", Path("job.dcn")}), p.Startup());
    p.form1.UnitsClick();
    // The explorer's end shows the kinds it leaves in the pipe window, where there is one.
    p.state.design.PipeData[DensitySlot] = 9.5;
    TakeStuffingKind(p.state.design, UnlistedStuffing{}, Polyester);
    p.windows.Dialogs().ShowKindsOfDesign();
    // Made in English units, then shown in metric ones, as well as the other way round.
    for (int round = 0; round < 2; ++round) {
      if (round == 1) p.form1.UnitsClick();
      for (const Command& c : Commands()) {
        c.open(p);
        QWidget& window = c.window(p);
        [&] { QVERIFY2(WaitActive(window), c.name); }();
        SettleLayouts();
        seen << (QStringList{QString::fromLatin1(c.name)} + Shown(window));
        Leave(p, window);
        seen << QStringList{QString::fromLatin1(c.name), QString::fromStdString(p.Job())};
      }
    }
    return seen;
  }

 private slots:
  void init() {
    StartTest();
    Write(Path("job.dcn"), WriteJobText(JobDesign(), {{"late", "windows", ""}}));
  }
  void cleanup() { EndTest(); }

  void theStartUpMakesNoWindowButTheMainOne() {
    Program p(false);
    QVERIFY(WaitActive(p.form1));
    QVERIFY(p.form1.findChildren<DuctonDialog*>().isEmpty());
    QVERIFY(p.form1.findChildren<FormBuild*>().isEmpty());
  }

  void aWindowMadeAtItsFirstUseShowsWhatOneMadeAtStartShows() {
    const QList<QStringList> atStart = Session(true);
    const QList<QStringList> atFirstUse = Session(false);
    QCOMPARE(atFirstUse.size(), atStart.size());
    for (int i = 0; i < atStart.size(); ++i) QCOMPARE(atFirstUse[i], atStart[i]);
    QVERIFY(reports_.isEmpty());
  }

  // The build window is a window of its own, as the explorer is: the main window's keys work
  // there too.
  void theBuildWindowTakesTheMainWindowsKeys() {
    Program p(false);
    QVERIFY(WaitActive(p.form1));
    p.form1.BuildClick();
    QVERIFY(WaitActive(p.windows.Build()));
    QTest::keyClick(&p.windows.Build(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(WaitActive(p.windows.Export()));
  }

  // The fit offers the database's row wherever the database window has a file open, whichever
  // of the two was made first.
  void theFitFindsTheDatabaseMadeAfterIt() {
    SpeakerDatabase db;
    ClearSpeakerDatabase(db);
    Write(Path("drivers.dta"), WriteSpeakerDatabase(db));
    Program p(false);
    QVERIFY(WaitActive(p.form1));
    p.form1.FitClick();
    QVERIFY(WaitActive(p.windows.Fit()));
    QVERIFY(p.windows.Fit().DatabaseBox()->isHidden());
    Leave(p, p.windows.Fit());
    p.windows.Database().OpenDatabaseFile(Path("drivers.dta"));
    p.form1.FitClick();
    QVERIFY(WaitActive(p.windows.Fit()));
    QCOMPARE(p.windows.Fit().DatabaseBox()->text(),
             QStringLiteral("Also into row 1 of drivers.dta"));
    QVERIFY(!p.windows.Fit().DatabaseBox()->isHidden());
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestProgramWindows)
#include "test_program_windows.moc"
