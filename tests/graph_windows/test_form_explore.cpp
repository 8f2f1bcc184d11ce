#include <QCategoryAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QValueAxis>
#include <QtTest>
#include <cmath>

#include "entry/numbers.h"
#include "files/job_file.h"
#include "graph/app_state.h"
#include "graph/cursor_readout.h"
#include "graph/main_state.h"
#include "graph/windows/explore_chart.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "graph/windows/front_chart.h"
#include "graph/windows/optimize_panel.h"
#include "stand_in_dialog.h"
#include "window_base/error_report.h"

using namespace ducton;

Q_DECLARE_METATYPE(std::function<void(Form1&)>)

namespace {

// The labels of a value axis's ticks, as its label format writes them.
QStringList TickLabels(const QValueAxis& axis) {
  QStringList labels;
  const double step = (axis.max() - axis.min()) / (axis.tickCount() - 1);
  for (int i = 0; i < axis.tickCount(); ++i) {
    labels << QString::asprintf(axis.labelFormat().toLatin1().constData(), axis.min() + i * step);
  }
  return labels;
}

// F3 is the first row of the figures panel.
QString F3Text(const FormExplore& ex) { return ex.FigureValue(0)->text(); }

std::string JobBytes(const AppState& s) { return WriteJobText(s.design, s.jobDescription); }

// The design the latest curve of `kind` that the readout knows was drawn from.
const Design& LatestSource(const Form1& form, GraphKind kind) {
  const std::vector<DrawnCurve>& curves = form.Shown().Curves();
  for (auto it = curves.rbegin(); it != curves.rend(); ++it) {
    if (it->kind == kind) return it->source.design;
  }
  static const Design none{};
  return none;
}

}  // namespace

class TestFormExplore : public QObject {
  Q_OBJECT

  std::unique_ptr<AppState> state;
  std::unique_ptr<Form1> form;
  int kindsTaken = 0, kindsShown = 0;

  // The main window with the response and the impedance drawn, and the explorer open.
  FormExplore* OpenExplorer(DialogSet dialogs = {}) {
    state = std::make_unique<AppState>();
    form = std::make_unique<Form1>(*state);
    kindsTaken = kindsShown = 0;
    dialogs.TakeKindsFromDesign = [this] { ++kindsTaken; };
    dialogs.ShowKindsOfDesign = [this] { ++kindsShown; };
    form->SetDialogs(dialogs);
    form->show();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    form->Button1Click();
    form->Button3Click();
    form->ExploreClick();
    return form->Explorer();
  }

 private slots:
  void init() {
    SetErrorReportHook([](const QString& text) { QFAIL(qPrintable(text)); });
  }
  void cleanup() {
    form.reset();
    state.reset();
    SetErrorReportHook({});
  }

  void opensWithTheDesignsValues() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex && ex->isVisible() && ex->Exploring());
    QCOMPARE(ex->windowTitle(), QString("Explore"));
    QCOMPARE(ex->Field(ExploreParam::Length)->text(), QString("1.650"));
    QCOMPARE(ex->Field(ExploreParam::Throat)->text(), QString("360.0"));
    QCOMPARE(ex->TaperList()->currentIndex(), 0);
    QCOMPARE(F3Text(*ex), QString("57.8 Hz"));
    QCOMPARE(state->DialogLetter, 'V');  // no activation step while exploring
    QVERIFY(ex->Chart()->MaxSpl()->count() == kFigurePoints);
    QVERIFY(ex->Chart()->ExitVelocity()->count() == kFigurePoints);
    // Round ticks that read apart: the start-up design's exit air stays below 1 m/s.
    QCOMPARE(ex->Chart()->HzAxis()->categoriesLabels(),
             QStringList({"20", "50", "100", "200", "500", "1k"}));
    QCOMPARE(TickLabels(*ex->Chart()->DbAxis()), QStringList({"70", "80", "90", "100", "110"}));
    QCOMPARE(TickLabels(*ex->Chart()->VelocityAxis()),
             QStringList({"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}));
  }

  void sliderMoveChangesDesignCanvasAndFigures() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const QImage before = state->canvas.ToImage();
    const QString f3 = F3Text(*ex);
    const QPointF spl = ex->Chart()->MaxSpl()->at(40);
    QSlider* length = ex->Slider(ExploreParam::Length);
    length->setValue(length->value() + 200);
    QVERIFY(state->design.PipeData[1] > 2.5);
    QCOMPARE(ex->Field(ExploreParam::Length)->text().toStdString(),
             ShowVariable(state->units, ExploreParam::Length, state->design.PipeData[1]));
    QVERIFY(state->canvas.ToImage() != before);
    QVERIFY(F3Text(*ex) != f3);
    QVERIFY(ex->Chart()->MaxSpl()->at(40) != spl);
    // Every step draws at once: a second step changes the picture again.
    const QImage once = state->canvas.ToImage();
    ex->Slider(ExploreParam::PathDiff)->setValue(900);
    QVERIFY(state->settings.PathDiff > 0.7);
    QVERIFY(state->canvas.ToImage() != once);
    QCOMPARE(form->Edit1()->text(), QString(" 0.80"));  // the main window's field follows
  }

  // The port's sliders give the line an end port and take it away again at the area's start;
  // the drivers' slider and wiring list change the equivalent driver; Revert undoes them all.
  void portAndDriversSlideAndRevert() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const std::string job = JobBytes(*state);
    const QString f3 = F3Text(*ex);
    QVERIFY(!ex->WiringList()->isEnabled());
    ex->Slider(ExploreParam::PortArea)->setValue(400);
    ex->Slider(ExploreParam::PortLength)->setValue(600);
    QVERIFY(state->design.PipeData[PortAreaSlot] > 2.0);
    QCOMPARE(state->design.PipeData[PortLengthSlot], 0.3);
    QVERIFY(F3Text(*ex) != f3);
    QCOMPARE(ex->Chart()->ExitVelocity()->name(), QString("Port velocity"));
    QCOMPARE(ex->Chart()->VelocityAxis()->titleText(), QString("port m/s"));
    const QString ported = F3Text(*ex);
    ex->Slider(ExploreParam::DriverCount)->setValue(kSliderSteps);
    QCOMPARE(state->design.DriverData[DriverCountSlot], 8.0);
    QVERIFY(F3Text(*ex) != ported);
    QVERIFY(ex->WiringList()->isEnabled());
    const QImage parallel = state->canvas.ToImage();
    ex->WiringList()->setCurrentIndex(1);
    QCOMPARE(state->design.DriverData[WiringSlot], 1.0);
    QVERIFY(state->canvas.ToImage() == parallel);  // the same curves in ratios to the coils
    ex->Slider(ExploreParam::PortArea)->setValue(0);
    QCOMPARE(state->design.PipeData[PortAreaSlot], 0.0);
    QCOMPARE(ex->Field(ExploreParam::PortArea)->text(), QString("0.0"));
    QCOMPARE(ex->Chart()->ExitVelocity()->name(), QString("Exit velocity"));
    ex->RevertClick();
    QCOMPARE(JobBytes(*state), job);
  }

  void typedValueWidensTheRange() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    QLineEdit* field = ex->Field(ExploreParam::Length);
    field->setText("12");
    emit field->editingFinished();
    QCOMPARE(state->design.PipeData[1], 12.0);
    QCOMPARE(ex->Slider(ExploreParam::Length)->value(), kSliderSteps);
    field->setText("abc");  // not a number: the value stays and is shown again
    emit field->editingFinished();
    QCOMPARE(state->design.PipeData[1], 12.0);
    QCOMPARE(field->text(), QString("12.000"));
  }

  // The entry windows' rule: a value whose shown or derived values would not be finite is
  // refused as a text that is no number, and the job can be saved as explored.
  void valuesTheEntryWindowsRefuseAreRefused_data() {
    QTest::addColumn<int>("param");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // the field after the entry
    QTest::newRow("length, past feet") << int(ExploreParam::Length) << "1e308"
                                       << "1.650";
    QTest::newRow("path, past feet") << int(ExploreParam::PathDiff) << "1e308"
                                     << "0.00";
    QTest::newRow("path, past the far side") << int(ExploreParam::PathDiff) << "-1e308"
                                             << "0.00";
    QTest::newRow("port length, past feet") << int(ExploreParam::PortLength) << "1e308"
                                            << "0.150";
    QTest::newRow("chamber, large and whole")
        << int(ExploreParam::Chamber) << "1e300" << QString(ShowNumber(1e300, 1, 2, 1).c_str());
  }
  void valuesTheEntryWindowsRefuseAreRefused() {
    QFETCH(int, param);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const ExploreParam p = static_cast<ExploreParam>(param);
    if (p == ExploreParam::PortLength) {  // a port first, 15 cm long
      for (const auto& [q, text] :
           {std::pair{ExploreParam::PortArea, "50"}, std::pair{ExploreParam::PortLength, "0.15"}}) {
        ex->Field(q)->setText(text);
        emit ex->Field(q)->editingFinished();
      }
    }
    const int position = ex->Slider(p)->value();
    ex->Field(p)->setText(text);
    emit ex->Field(p)->editingFinished();
    QCOMPARE(ex->Field(p)->text(), shown);
    if (p != ExploreParam::Chamber) QCOMPARE(ex->Slider(p)->value(), position);  // not widened
    ex->KeepClick();
    QVERIFY(std::isfinite(state->design.PipeData[VolumeSlot]));
    QCOMPARE(JobUnwritable(state->design), std::string());
  }

  // A design the sweep cannot solve has no figures and no plot, whether it came so or was
  // explored so; the red line says why, and a step that solves brings them back.
  void aDesignWithoutResultsShowsNoFigures() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const QImage reference = state->canvas.ToImage();
    const auto nothingShown = [ex] {
      for (int row = 0; row < 10; ++row) {
        if (!ex->FigureValue(row)->text().isEmpty()) return false;
      }
      return ex->Chart()->MaxSpl()->count() == 0 && ex->Chart()->ExitVelocity()->count() == 0 &&
             ex->Chart()->ExcursionLimit()->count() == 0 && ex->Chart()->PowerLimit()->count() == 0;
    };
    ex->Field(ExploreParam::PathDiff)->setText("5e307");
    emit ex->Field(ExploreParam::PathDiff)->editingFinished();
    QVERIFY(ex->Status()->text().startsWith("The sweep failed: "));
    QVERIFY(nothingShown());
    QVERIFY(state->canvas.ToImage() == reference);  // the earlier design's curves are gone
    ex->KeepClick();
    QCOMPARE(form->Shown().Curves().size(), std::size_t{2});  // the reference's alone

    state->settings.PathDiff = 0.0;
    state->design.DriverData[MassSlot] = 0.0;  // as a job with no moving mass opens
    QVERIFY(!Recompute(state->design, state->settings, state->results).ok);
    form->ExploreClick();
    QCOMPARE(ex->Status()->text(),
             QString("The sweep failed: Moving mass is 0 g: the model cannot be solved."));
    QVERIFY(nothingShown());
    QCOMPARE(ex->FigureLabel(0)->text(), QString("F3"));
    ex->Slider(ExploreParam::Length)->setValue(500);  // still no mass: still nothing
    QVERIFY(nothingShown());
    ex->KeepClick();
    state->design.DriverData[MassSlot] = StartupDesign().DriverData[MassSlot];
    form->ExploreClick();
    QVERIFY(ex->Status()->text().isEmpty());
    QVERIFY(!F3Text(*ex).isEmpty());
    QCOMPARE(ex->Chart()->MaxSpl()->count(), kFigurePoints);
  }

  void revertRestoresTheDesignByteForByte() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const std::string job = JobBytes(*state);
    const QImage picture = state->canvas.ToImage();
    const GraphState graph = state->graph;
    ex->Slider(ExploreParam::Throat)->setValue(100);
    ex->Slider(ExploreParam::Density)->setValue(700);
    ex->Slider(ExploreParam::PathDiff)->setValue(100);
    ex->TaperList()->setCurrentIndex(Exponential);
    QVERIFY(JobBytes(*state) != job);
    ex->RevertClick();
    QCOMPARE(JobBytes(*state), job);
    QCOMPARE(state->settings.PathDiff, 0.0);
    QVERIFY(state->canvas.ToImage() == picture);
    QCOMPARE(state->graph.GraphSet, graph.GraphSet);
    QVERIFY(state->graph.TraceY == graph.TraceY);
    QVERIFY(!ex->isVisible() && !ex->Exploring());
    // The pipe window's lists show the kinds; taking them would derive the damping anew.
    QCOMPARE(kindsShown, 1);
    QCOMPARE(kindsTaken, 0);
    QCOMPARE(LatestSource(*form, GraphKind::Response).PipeData[3], 360.0);
    QCOMPARE(form->Shown().Curves().size(), std::size_t{2});  // the reference's curves alone
  }

  // The Build window follows through DesignShown: each step and the revert hand it the design
  // now shown, and so does a change of the units.
  void everyStepReachesDesignShown() {
    std::vector<double> lengths;
    DialogSet dialogs;
    dialogs.DesignShown = [this, &lengths] {
      lengths.push_back(state->design.PipeData[LengthSlot]);
    };
    FormExplore* ex = OpenExplorer(dialogs);
    QVERIFY(ex);
    const double start = state->design.PipeData[LengthSlot];
    for (int step : {200, 400}) {
      lengths.clear();
      ex->Slider(ExploreParam::Length)->setValue(ex->Slider(ExploreParam::Length)->value() + step);
      QVERIFY(!lengths.empty());
      QCOMPARE(lengths.back(), state->design.PipeData[LengthSlot]);
      QVERIFY(lengths.back() != start);
    }
    lengths.clear();
    ex->RevertClick();
    QVERIFY(!lengths.empty());
    QCOMPARE(lengths.back(), start);
    lengths.clear();
    form->UnitsClick();
    QCOMPARE(lengths.size(), std::size_t{1});
  }

  void keepKeepsAndTheMainWindowCarriesOn() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ex->Slider(ExploreParam::Length)->setValue(ex->Slider(ExploreParam::Length)->value() + 150);
    const double length = state->design.PipeData[1];
    const std::string job = JobBytes(*state);
    const QImage live = state->canvas.ToImage();
    ex->KeepClick();
    QVERIFY(!ex->isVisible());
    QCOMPARE(JobBytes(*state), job);
    QVERIFY(state->canvas.ToImage() == live);
    QCOMPARE(state->graph.GraphSet, GraphBit(GraphKind::Response) | GraphBit(GraphKind::Impedance));
    QVERIFY(state->graph.GraphCurrent);
    QCOMPARE(kindsShown, 1);
    // The readout names the live curves, drawn from the design now held, over the reference's.
    QCOMPARE(LatestSource(*form, GraphKind::Response).PipeData[1], length);
    QCOMPARE(form->Shown().Curves().size(), std::size_t{4});
    // Bold retraces the last live curve (the impedance), Wipe clears, a graph button draws the
    // design now held.
    form->Button7Click();
    QVERIFY(state->canvas.ToImage() != live);
    form->Button8Click();
    QCOMPARE(state->graph.GraphSet, 0u);
    form->Button1Click();
    QCOMPARE(LatestSource(*form, GraphKind::Response).PipeData[1], length);
    // Opening again takes the present picture as the new reference.
    form->ExploreClick();
    QVERIFY(ex->Exploring());
    QCOMPARE(ex->Session()->StartDesign().PipeData[1], length);
  }

  void aMainWindowCommandKeepsExploringFromItsPicture_data() {
    QTest::addColumn<std::function<void(Form1&)>>("command");
    QTest::addColumn<std::uint32_t>("graphSet");  // after the command
    QTest::addColumn<bool>("curvesStay");         // the explored curves are still on the canvas
    const std::uint32_t drawn = GraphBit(GraphKind::Response) | GraphBit(GraphKind::Impedance);
    QTest::newRow("Excursion") << std::function<void(Form1&)>(&Form1::Button2Click)
                               << (drawn | GraphBit(GraphKind::Excursion)) << true;
    QTest::newRow("Bold") << std::function<void(Form1&)>(&Form1::Button7Click) << drawn << true;
    QTest::newRow("Wipe") << std::function<void(Form1&)>(&Form1::Button8Click) << 0u << false;
    QTest::newRow("Hz range") << std::function<void(Form1&)>([](Form1& f) { f.HzRangeClick(10); })
                              << drawn << false;
    QTest::newRow("Msec") << std::function<void(Form1&)>([](Form1& f) { f.MsecClick(40); }) << drawn
                          << false;
  }

  // The command keeps what was explored; the explorer stays and goes on from what the command
  // left: Revert then brings back that picture and design, and the command's curves are live.
  void aMainWindowCommandKeepsExploringFromItsPicture() {
    QFETCH(std::function<void(Form1&)>, command);
    QFETCH(std::uint32_t, graphSet);
    QFETCH(bool, curvesStay);
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ex->Slider(ExploreParam::Length)->setValue(900);
    const double length = state->design.PipeData[1];
    form->ExploreClick();  // again: the same session, brought to the front
    QCOMPARE(ex->Session()->StartDesign().PipeData[1], 1.65);
    command(*form);
    QVERIFY(ex->Exploring() && ex->isVisible() && !ex->AwaitsReference());
    QCOMPARE(state->graph.GraphSet, graphSet);
    QCOMPARE(ex->Session()->StartDesign().PipeData[1], length);
    QCOMPARE(ex->Session()->Kinds(), LiveKinds(graphSet));
    // The readout names the explored curves that are still there.
    QCOMPARE(form->Shown().Curves().empty(), !curvesStay);
    if (curvesStay) QCOMPARE(LatestSource(*form, GraphKind::Response).PipeData[1], length);
    const QImage picture = state->canvas.ToImage();
    const std::string job = JobBytes(*state);
    ex->Slider(ExploreParam::Throat)->setValue(200);
    QVERIFY(state->canvas.ToImage() != picture);
    ex->RevertClick();
    QCOMPARE(JobBytes(*state), job);
    QVERIFY(state->canvas.ToImage() == picture);
    QCOMPARE(state->graph.GraphSet, graphSet);
  }

  // Keep before the next step: the readout names only the curves the canvas holds.
  void keepRightAfterAWipeKeepsTheWipedPicture() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ex->Slider(ExploreParam::Length)->setValue(900);
    form->Button8Click();
    const QImage wiped = state->canvas.ToImage();
    ex->KeepClick();
    QVERIFY(state->canvas.ToImage() == wiped);
    QCOMPARE(state->graph.GraphSet, 0u);
    QVERIFY(form->Shown().Curves().empty());
  }

  void aDialogsChangeBecomesTheReference_data() {
    QTest::addColumn<bool>("toExplorer");  // the user goes from the dialog to the explorer
    QTest::newRow("back to the main window") << false;
    QTest::newRow("straight to the explorer") << true;
  }

  // What the pipe window commits is the explorer's too, and Revert keeps it.
  void aDialogsChangeBecomesTheReference() {
    QFETCH(bool, toExplorer);
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    QVERIFY(QTest::qWaitForWindowActive(ex));
    CommittingDialog pipe(form.get(), [this] {
      SetVariable(state->design, state->settings, ExploreParam::Throat, 250.0);
    });
    DialogSet dialogs;
    dialogs.FormB = &pipe;
    form->SetDialogs(dialogs);
    ex->Slider(ExploreParam::Length)->setValue(900);
    const double length = state->design.PipeData[1];
    form->EnclosureClick();
    QVERIFY(ex->Exploring() && ex->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&pipe));
    if (toExplorer) {
      ex->activateWindow();
    } else {
      form->activateWindow();
    }
    QTRY_VERIFY(!ex->AwaitsReference());
    QCOMPARE(pipe.commits, 1);
    QCOMPARE(ex->Field(ExploreParam::Throat)->text(), QString("250.0"));
    QCOMPARE(ex->Session()->StartDesign().PipeData[3], 250.0);
    QCOMPARE(ex->Session()->StartDesign().PipeData[1], length);
    ex->Slider(ExploreParam::Length)->setValue(100);
    ex->RevertClick();
    QCOMPARE(state->design.PipeData[3], 250.0);
    QCOMPARE(state->design.PipeData[1], length);
  }

  // The main window's shortcuts, also from the number fields, which would take some of these
  // keys as editing keys (Ctrl+E: end of line).
  void theMainWindowsShortcutsWorkInTheExplorer() {
    StandInDialog jobs(nullptr), curves(nullptr), print(nullptr);
    DialogSet dialogs;
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    dialogs = {};
    dialogs.FormX = &jobs;
    dialogs.FormExport = &curves;
    dialogs.FormP = &print;
    form->SetDialogs(dialogs);
    QVERIFY(QTest::qWaitForWindowActive(ex));
    for (QLineEdit* field : {ex->Field(ExploreParam::Length), ex->Optimizer()->Budget()}) {
      ex->Tabs()->setCurrentIndex(field == ex->Optimizer()->Budget() ? 1 : 0);
      field->setFocus();
      for (Qt::Key key : {Qt::Key_S, Qt::Key_E, Qt::Key_P})
        QTest::keyClick(field, key, Qt::ControlModifier);
    }
    QCOMPARE(jobs.modes, std::vector<char>({kSaveJobMode, kSaveJobMode}));
    QCOMPARE(curves.modes.size(), std::size_t{2});
    QCOMPARE(print.modes.size(), std::size_t{2});
    QCOMPARE(ex->Field(ExploreParam::Length)->text(), QString("1.650"));
    QVERIFY(ex->Exploring());
    QTest::keyClick(ex->Field(ExploreParam::Length), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form->isVisible());
  }

  // Ticks, bounds, limits, objective and budget stay as the user left them, in the units shown.
  void reopeningKeepsTheSearchSettings() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* search = ex->Optimizer();
    search->Vary(0)->setChecked(true);
    search->Vary(1)->setChecked(false);
    search->Low(3)->setText("50.0");
    search->High(1)->setText("4.000");
    search->Tapers()->setChecked(false);
    search->MaxVolume()->setText("30.00");
    search->Budget()->setText("1234");
    search->ObjectiveList()->setCurrentIndex(1);
    ex->Slider(ExploreParam::Throat)->setValue(200);  // bounds do not follow the design
    ex->KeepClick();
    form->ExploreClick();
    ex->RevertClick();
    form->UnitsClick();
    form->ExploreClick();
    QVERIFY(search->Vary(0)->isChecked() && !search->Vary(1)->isChecked());
    QCOMPARE(search->Low(3)->text(), QString("7.8"));      // sq in
    QCOMPARE(search->High(1)->text(), QString("13.123"));  // ft
    QVERIFY(!search->Tapers()->isChecked());
    QCOMPARE(search->MaxVolume()->text(), QString("1.06"));  // cu ft
    QCOMPARE(search->Budget()->text(), QString("1234"));
    QCOMPARE(search->ObjectiveList()->currentIndex(), 1);
  }

  // A main-window command makes the design the explorer's new reference; the figures it then
  // shows are judged over the typed peak top, as every step's are: this design's Peak is 3.6 dB
  // up to 300 Hz, 7.8 dB up to 500.
  void aNewReferenceJudgesPeakOverTheTypedTop() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    for (const auto& [param, text] :
         {std::pair{ExploreParam::Length, "1.357"}, std::pair{ExploreParam::Exit, "10.0"},
          std::pair{ExploreParam::Throat, "20.0"}}) {
      ex->Field(param)->setText(text);
      emit ex->Field(param)->editingFinished();
    }
    ex->Optimizer()->PeakTopField()->setText("300");
    form->Button1Click();
    QVERIFY(ex->Exploring() && !ex->AwaitsReference());
    QCOMPARE(ex->FigureLabel(4)->text(), QString("Peak, F3–300 Hz"));
    QCOMPARE(ex->FigureValue(4)->text(), QString("+3.6 dB"));
  }

  // The units and the path field are the main window's; the explorer follows them at once and
  // goes on exploring.
  void unitsToggleShowsAtOnce() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* search = ex->Optimizer();
    search->High(1)->setText("4");  // the pipe length's upper bound, typed in metres
    const std::string job = JobBytes(*state);
    const int position = ex->Slider(ExploreParam::Length)->value();
    form->UnitsAction()->trigger();
    QVERIFY(ex->Exploring() && ex->isVisible());
    QCOMPARE(JobBytes(*state), job);
    QCOMPARE(ex->Slider(ExploreParam::Length)->value(), position);
    QCOMPARE(ex->Field(ExploreParam::Length)->text(), QString("5.413"));
    QCOMPARE(ex->Field(ExploreParam::Throat)->text(), QString("55.8"));
    QCOMPARE(ex->Field(ExploreParam::PathDiff)->text(), QString("0.00"));
    QCOMPARE(ex->Label(ExploreParam::Length)->text(), QString("Total pipe length - ft"));
    QVERIFY(ex->FigureValue(6)->text().endsWith(" cu ft"));
    QCOMPARE(search->Vary(1)->text(), QString("Total pipe length - ft"));
    QCOMPARE(search->High(1)->text(), QString("13.123"));
    QVERIFY(search->MaxVolume()->text().toDouble() < 3.0);  // cu ft, not litres
    // A step goes on in the new units, and back again.
    ex->Slider(ExploreParam::Length)->setValue(position + 100);
    QCOMPARE(ex->Field(ExploreParam::Length)->text().toStdString(),
             ShowVariable(state->units, ExploreParam::Length, state->design.PipeData[1]));
    form->UnitsAction()->trigger();
    QCOMPARE(ex->Field(ExploreParam::Length)->text().toStdString(),
             ShowVariable(state->units, ExploreParam::Length, state->design.PipeData[1]));
    QCOMPARE(search->High(1)->text(), QString("4.000"));
    QVERIFY(ex->FigureValue(6)->text().endsWith(" liters"));
  }

  // The path kept from the explorer is the main window's own: its field committed as it stands
  // leaves the graph current, as after a path typed there.
  void aKeptPathIsNoChangeToTheMainWindow() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    QLineEdit* path = ex->Field(ExploreParam::PathDiff);
    path->setText("0.5");
    emit path->editingFinished();
    QCOMPARE(state->settings.PathDiff, 0.5);
    ex->KeepClick();
    QVERIFY(state->graph.GraphCurrent);
    QCOMPARE(form->Edit1()->text(), QString(" 0.50"));
    QTest::keyClick(form->Edit1(), Qt::Key_Return);
    QCOMPARE(state->settings.PathDiff, 0.5);
    QVERIFY(state->graph.GraphCurrent);
  }

  void committedPathLengthMovesTheSlider() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const QImage before = state->canvas.ToImage();
    const int position = ex->Slider(ExploreParam::PathDiff)->value();
    form->Edit1()->setText("0.5");
    QTest::keyClick(form->Edit1(), Qt::Key_Return);
    QVERIFY(ex->Exploring());
    QCOMPARE(state->settings.PathDiff, 0.5);
    QCOMPARE(ex->Field(ExploreParam::PathDiff)->text(), QString("0.50"));
    QVERIFY(ex->Slider(ExploreParam::PathDiff)->value() > position);
    QVERIFY(state->canvas.ToImage() != before);  // the live curves take the new path
    // Beyond the slider's end the range widens to hold it.
    form->Edit1()->setText("40");
    QTest::keyClick(form->Edit1(), Qt::Key_Return);
    QCOMPARE(ex->Slider(ExploreParam::PathDiff)->value(), kSliderSteps);
    QCOMPARE(ex->Field(ExploreParam::PathDiff)->text(), QString("40.00"));
    // Revert brings back the path there was at the start, in the main window's field too.
    ex->RevertClick();
    QCOMPARE(state->settings.PathDiff, 0.0);
    QCOMPARE(form->Edit1()->text(), QString(" 0.00"));
  }

  // The window fits a 1366 x 768 screen, with room for its frame, also once the front is shown.
  void fitsASmallScreen() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    QVERIFY(ex->Tabs()->indexOf(ex->Chart()) >= 0);
    QVERIFY(ex->Tabs()->isAncestorOf(ex->Optimizer()));
    ex->Optimizer()->Front()->show();
    QApplication::processEvents();
    QVERIFY(ex->minimumSizeHint().width() <= 1366 - 20);
    QVERIFY(ex->minimumSizeHint().height() <= 768 - 60);
  }

  void theTitleMarksAKeptChange() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    state->jobPath = "/tmp/line.dcn";
    TakeJobSnapshot(*state);
    ex->Slider(ExploreParam::Stub)->setValue(300);
    ex->RevertClick();
    QCOMPARE(form->windowTitle(), QString("line.dcn - Transmission Line Analog"));
    form->ExploreClick();
    ex->Slider(ExploreParam::Stub)->setValue(300);
    ex->KeepClick();
    QCOMPARE(form->windowTitle(), QString("line.dcn* - Transmission Line Analog"));
  }

  void closingTheWindowKeeps() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ex->Slider(ExploreParam::Chamber)->setValue(400);
    const std::string job = JobBytes(*state);
    ex->close();
    QVERIFY(!ex->Exploring());
    QCOMPARE(JobBytes(*state), job);
    QVERIFY(state->design.PipeData[0] > 10.0);
  }

  void aDriverWithoutLimitsHasNoMaxSpl() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ex->KeepClick();
    state->design.DriverData[7] = 0.0;  // max input unknown
    form->ExploreClick();
    QCOMPARE(ex->FigureValue(7)->text(),
             QString("no Max SPL: the driver's max input is not positive"));
    QCOMPARE(ex->Chart()->MaxSpl()->count(), 0);
    QCOMPARE(ex->Chart()->PowerLimit()->count(), 0);
    QCOMPARE(ex->Chart()->ExcursionLimit()->count(), kFigurePoints);
    QCOMPARE(ex->Chart()->ExitVelocity()->count(), 0);
    QCOMPARE(F3Text(*ex), QString("57.8 Hz"));
  }

  // A drag draws the plot's curves plainly and follows every step, its scales only widening;
  // its end draws them as a plot that was never dragged.
  void aDraggedSliderDrawsThePlotPlainlyUntilReleased() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ExploreChart* chart = ex->Chart();
    ex->Tabs()->setCurrentWidget(chart);
    QSlider* length = ex->Slider(ExploreParam::Length);
    const int at = length->value() + 50;
    length->setValue(at);  // a step that is no drag
    const QImage smooth = chart->grab().toImage();
    const QList<QPointF> spl = chart->MaxSpl()->points();
    const QPointF db(chart->DbAxis()->min(), chart->DbAxis()->max());
    const QPointF velocity(chart->VelocityAxis()->min(), chart->VelocityAxis()->max());
    length->setSliderDown(true);
    QVERIFY(!chart->renderHints().testFlag(QPainter::Antialiasing));
    QCOMPARE(chart->DraggedCurves()[3], spl);
    length->setValue(at + 300);
    QVERIFY(chart->DraggedCurves()[3] != spl);
    QCOMPARE(chart->MaxSpl()->count(), 0);  // drawn over the chart's picture, not by the chart
    length->setValue(at);
    QCOMPARE(chart->DraggedCurves()[3], spl);
    for (auto [axis, shown] : {std::pair{chart->DbAxis(), db}, {chart->VelocityAxis(), velocity}}) {
      QVERIFY2(axis->min() <= shown.x() && axis->max() >= shown.y(), qPrintable(axis->titleText()));
    }
    // Each point drawn where the chart puts it, in the Max SPL colour over the other curves.
    const QImage dragged = chart->grab().toImage();
    QVERIFY(dragged != smooth);
    const QRectF plot = chart->chart()->plotArea().adjusted(2, 2, -2, -2);
    int inside = 0;
    for (const QPointF& p : spl) {
      const QPointF at = chart->chart()->mapToPosition(p, chart->MaxSpl());
      if (!plot.contains(at)) continue;
      ++inside;
      // The line is 2 pixels wide: the point's pixel or one next to it has the colour.
      const QPointF view = chart->viewportTransform().map(chart->chart()->mapToScene(at));
      const QPoint pixel = chart->viewport()->mapTo(
          chart,
          QPoint(static_cast<int>(std::floor(view.x())), static_cast<int>(std::floor(view.y()))));
      bool drawn = false;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
          drawn =
              drawn || dragged.pixelColor(pixel + QPoint(dx, dy)) == chart->MaxSpl()->pen().color();
      }
      QVERIFY2(drawn, qPrintable(QStringLiteral("%1 Hz").arg(std::pow(10.0, p.x()))));
    }
    QVERIFY(inside > spl.size() / 2);
    length->setSliderDown(false);
    QVERIFY(chart->renderHints().testFlag(QPainter::Antialiasing));
    QCOMPARE(chart->MaxSpl()->points(), spl);
    QCOMPARE(chart->DraggedCurves()[3].size(), 0);
    QCOMPARE(QPointF(chart->DbAxis()->min(), chart->DbAxis()->max()), db);
    QCOMPARE(QPointF(chart->VelocityAxis()->min(), chart->VelocityAxis()->max()), velocity);
    QCOMPARE(chart->grab().toImage(), smooth);
  }

  // A window that ends while a slider is held opens again with a chart of its own.
  void aDragCutShortByKeepEndsWithTheWindow() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    QSlider* length = ex->Slider(ExploreParam::Length);
    length->setSliderDown(true);
    length->setValue(length->value() + 100);
    QVERIFY(ex->Chart()->Dragging());
    ex->KeepClick();
    QVERIFY(!ex->Chart()->Dragging());
    form->ExploreClick();
    QCOMPARE(form->Explorer(), ex);
    QVERIFY(!ex->Chart()->Dragging());
    QCOMPARE(ex->Chart()->MaxSpl()->count(), kFigurePoints);
    QVERIFY(ex->Chart()->renderHints().testFlag(QPainter::Antialiasing));
  }

  // What the window shows, not a fresh picture: the drag's end must repaint every pixel that
  // the drag drew, which the chart alone does not.
  void aDragsEndLeavesNoneOfItsPixelsOnTheScreen() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ExploreChart* chart = ex->Chart();
    ex->Tabs()->setCurrentWidget(chart);
    QSlider* length = ex->Slider(ExploreParam::Length);
    const int from = length->value();
    const int to = from + 150;
    const auto onScreen = [&] {
      QTest::qWait(50);
      const QPoint corner = chart->mapTo(ex, QPoint(0, 0));
      return ex->screen()
          ->grabWindow(ex->winId(), corner.x(), corner.y(), chart->width(), chart->height())
          .toImage();
    };
    length->setValue(to);
    const QImage shown = onScreen();
    length->setValue(from);
    onScreen();
    length->setSliderDown(true);
    // Out to where the velocity's scale has widened, and back.
    for (int step : {from + 100, from + 300, from + 500, from + 300, to}) {
      length->setValue(step);
      onScreen();
    }
    QVERIFY(onScreen() != shown);
    length->setSliderDown(false);
    QCOMPARE(onScreen(), shown);
  }

  void specialProfileKeepsItsExit() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    ex->TaperList()->setCurrentIndex(Special);
    QVERIFY(!ex->Slider(ExploreParam::Exit)->isEnabled());
    const double ratio = state->design.SectionAreas[kElements];
    ex->Slider(ExploreParam::Throat)->setValue(300);
    QCOMPARE(state->design.SectionAreas[kElements], ratio);
    QCOMPARE(state->design.PipeData[4], ratio * state->design.PipeData[3]);
  }
};

QTEST_MAIN(TestFormExplore)
#include "test_form_explore.moc"
