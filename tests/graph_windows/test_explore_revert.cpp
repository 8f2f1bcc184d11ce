// Revert brings back the design held when the explorer opened, byte for byte as a job file
// saves it, with the pipe window wired as the program wires it: whether the explorer opened on
// the start-up design, an opened job or a search's result.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "files/job_file.h"
#include "files/windows/form_x.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "graph/windows/optimize_panel.h"
#include "window_base/error_report.h"

namespace ducton {
namespace {

struct Program {
  AppState state;
  Form1 form1{state};
  FormB formB{state, &form1};
  FormE formE{state, &form1};
  FormX formX{state, &form1};

  Program() {
    formB.SetSectionsEditor(&formE);
    DialogSet dialogs;
    dialogs.FormB = &formB;
    dialogs.FormX = &formX;
    dialogs.TakeKindsFromDesign = [this] { formB.TakeKindsFromDesign(); };
    dialogs.ShowKindsOfDesign = [this] { formB.ShowKindsOfDesign(); };
    dialogs.SaveJob = [this] { return formX.SaveJob(); };
    form1.SetDialogs(dialogs);
  }
  void ChooseFile(const QString& path) {
    formX.SetFileChooser([path](QWidget*, const FileDialogRequest&) { return path; });
  }
  QByteArray Saved(const QString& path) {
    ChooseFile(path);
    if (!formX.SaveJob()) return {};
    form1.UpdateTitle();  // as the return to the main window does
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // As the job window's open and its return to the main window do.
  bool OpenJob(const QString& path) {
    form1.OpenJobClick();
    if (formX.TakeJobFile(path).outcome != FormX::OpenResult::Opened) return false;
    formX.Button2Click();
    return QTest::qWaitFor([this] { return !state.JobOpened; });
  }
  // The search's answer hangs on its settings, not on where it starts: another cap, another
  // design.
  bool Search(FormExplore& ex, const char* maxVolume = "45") {
    OptimizePanel* panel = ex.Optimizer();
    panel->MaxVolume()->setText(maxVolume);
    panel->Budget()->setText("300");
    QSignalSpy finished(panel, &OptimizePanel::Finished);
    panel->OptimizeButton()->click();
    return finished.wait(20000);
  }
};

// A job of its own stuffing values and a profile with damping that varies: the explorer's
// taper list would replace both.
std::string OwnJob() {
  Design d = StartupDesign();
  d.StuffingKind = Unlisted;
  d.PipeData[LowpassSlot] = 410.0;
  d.PipeData[SpeedSlot] = 0.91;
  d.TaperKind = Special;
  for (int i = 1; i <= kElements; ++i) {
    d.SectionAreas[i] = 1.0 - 0.02 * i;
    d.SectionDamping[i] = 0.5 + 0.05 * i;
  }
  d.PipeData[ChamberSlot] = 3.25;
  return WriteJobText(d, JobDescription{{"own", "profile", ""}});
}

}  // namespace

class TestExploreRevert : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetErrorReportHook([](const QString& text) { QFAIL(qPrintable(text)); });
  }
  void cleanup() { SetErrorReportHook({}); }

  void revertIsExactFromEveryStartingDesign_data() {
    QTest::addColumn<QString>("start");
    QTest::newRow("start-up design") << "start-up";
    QTest::newRow("opened job") << "job";
    QTest::newRow("after a search") << "search";
  }

  void revertIsExactFromEveryStartingDesign() {
    QFETCH(QString, start);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Program p;
    p.form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.form1));
    p.form1.Button1Click();
    const QString before = dir.filePath("before.dcn"), after = dir.filePath("after.dcn");
    if (start == "job") {
      const std::string job = OwnJob();
      QFile file(before);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(job.data(), static_cast<qint64>(job.size()));
      file.close();
      QVERIFY(p.OpenJob(before));
    } else {
      QVERIFY(!p.Saved(before).isEmpty());
    }
    if (start == "search") {  // kept unsaved: the title's "*" must stay
      p.form1.ExploreClick();
      QVERIFY(p.Search(*p.form1.Explorer()));
      p.form1.Explorer()->KeepClick();
    }
    const std::string held = WriteJobText(p.state.design, p.state.jobDescription);
    const QString title = p.form1.windowTitle();
    QCOMPARE(title.contains('*'), start == "search");

    p.form1.ExploreClick();
    FormExplore* ex = p.form1.Explorer();
    QVERIFY(ex && ex->Exploring());
    if (ex->Slider(ExploreParam::Density)->isEnabled()) {
      ex->Slider(ExploreParam::Density)->setValue(ex->Slider(ExploreParam::Density)->value() + 90);
    }
    ex->Slider(ExploreParam::Throat)->setValue(150);
    ex->TaperList()->setCurrentIndex(Conic);
    QVERIFY(p.Search(*ex, "40"));
    QVERIFY(WriteJobText(p.state.design, p.state.jobDescription) != held);
    ex->RevertClick();
    QVERIFY(!ex->isVisible());
    QCOMPARE(p.form1.windowTitle(), title);
    QCOMPARE(p.Saved(after).toStdString(), held);
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestExploreRevert)
#include "test_explore_revert.moc"
