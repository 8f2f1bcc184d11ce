/*
 * Runs the design search of OptimizePanel inside a real main window and explorer. A click on
 * Optimize reads the panel's fields, and either names a fault in the status line or starts a
 * search that writes better designs into the shared AppState while the event loop turns. The tests
 * wait for the Finished signal or break in with Cancel, Keep or a main window command, then
 * compare the state's design with the explorer's fields and the status text. Figures are computed
 * afresh from the design, so the panel's own claims are not taken as proof.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>
#include <cmath>

#include "engine/design_figures.h"
#include "entry/figure_texts.h"
#include "files/job_file.h"
#include "graph/app_state.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "graph/windows/front_chart.h"
#include "graph/windows/optimize_panel.h"
#include "window_base/error_report.h"

using namespace ducton;

namespace {

// Compares designs by the text a job file would hold, so a difference in what is saved counts, in
// the description too.
std::string JobBytes(const AppState& s) { return WriteJobText(s.design, s.jobDescription); }

// A search too long to end by itself in a test; true once it has shown a better design.
bool StartLongSearch(OptimizePanel& panel, const Design& design) {
  // A copy, because design refers to the live state that the search overwrites; comparing it with
  // itself would never show a change.
  const std::vector<double> before(design.PipeData.begin(), design.PipeData.end());
  panel.MaxVolume()->setText("45");
  panel.Budget()->setText("100000000");
  panel.OptimizeButton()->click();
  // False if the settings were refused or if no better design came within the default wait of
  // qWaitFor. On true the search is still running, and the caller has to stop it.
  return panel.Running() && QTest::qWaitFor([&] {
           return std::vector<double>(design.PipeData.begin(), design.PipeData.end()) != before;
         });
}

// Takes the design by value, so Recompute works on a copy and the state stays as it was. The
// settings are the defaults, not those of the state. If the simulation fails, empty figures come
// back.
DesignFigures FiguresOf(Design d) {
  SweepResults r;
  if (!Recompute(d, SimSettings{}, r).ok) return {};
  return ComputeDesignFigures(d, SimSettings{}, r);
}

}  // namespace

// Each test opens its own main window and explorer through OpenExplorer, and cleanup takes them
// down, so no design or field carries over to the next test.
class TestOptimizePanel : public QObject {
  Q_OBJECT

  std::unique_ptr<AppState> state;
  // Built on *state, so it has to be destroyed first. Its place after state gives that order on
  // destruction as well.
  std::unique_ptr<Form1> form;

  // Called once per test, since a second call would replace state while the old form still stands
  // on it. Returns null if the window does not become active; QVERIFY cannot be used here because
  // it leaves with a plain return, so the callers check the pointer.
  FormExplore* OpenExplorer() {
    state = std::make_unique<AppState>();
    form = std::make_unique<Form1>(*state);
    form->SetDialogs({});
    form->show();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    form->Button1Click();
    form->ExploreClick();
    return form->Explorer();
  }

 private slots:
  void init() {
    // An unexpected error report fails the running test. QFAIL returns only from the lambda, so
    // the test goes on to its end but is marked as failed.
    SetErrorReportHook([](const QString& text) { QFAIL(qPrintable(text)); });
  }
  void cleanup() {
    // The form goes before the state it works on; the other way round it would be left with a dead
    // reference.
    form.reset();
    state.reset();
    SetErrorReportHook({});
  }

  void searchEndsWithTheBestDesignInTheExplorer() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    QVERIFY(panel->OptimizeButton()->isEnabled());
    QVERIFY(!panel->CancelButton()->isEnabled());
    panel->MaxVolume()->setText("45");
    panel->Budget()->setText("3000");
    // The spy is made before the click, so the signal cannot be missed. Its wait turns the event
    // loop, which the search needs to deliver its results.
    QSignalSpy finished(panel, &OptimizePanel::Finished);
    panel->OptimizeButton()->click();
    QVERIFY(panel->Running());
    QVERIFY(panel->CancelButton()->isEnabled());
    QVERIFY(finished.wait(20000));
    QVERIFY(!panel->Running());
    // the search may end before its budget, once a round finds nothing better
    const int designs = panel->Progress()->value();
    // The progress value is the number of designs tried. The lower limit shows that a real search
    // took place and did not end at once.
    QVERIFY(designs > 100 && designs <= 3000);
    const DesignFigures f = FiguresOf(state->design);
    QVERIFY(f.f3.in_range);
    QVERIFY(f.volume_l <= 45.0);
    // These are the limits the panel starts with, not typed here; 17 m/s is the default exit
    // velocity limit.
    QVERIFY(f.peak_db <= 1.0 && f.dip_db <= 3.0);
    QVERIFY(f.exit_velocity_max_ms <= 17.0);
    QVERIFY(panel->Status()->text().startsWith(QString("%1 designs, best F3 ").arg(designs)));
    // the explorer shows the design it now holds, and Revert still brings back the start
    QCOMPARE(ex->Field(ExploreParam::Length)->text().toStdString(),
             ShowVariable(state->units, ExploreParam::Length, state->design.PipeData[1]));
    // The start is the design from before the search, with a length of 1.65 m, although the search
    // has written to the state many times since.
    ex->RevertClick();
    QCOMPARE(state->design.PipeData[1], 1.65);
  }

  void withoutMaxSplTheStatusSaysTheExitVelocityLimitDoesNotApply() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    // Set after OpenExplorer, which builds a new state. With no max input there is no Max SPL, and
    // without that no exit velocity to hold against the limit.
    state->design.DriverData[MaxInputSlot] = 0;
    OptimizePanel* panel = ex->Optimizer();
    panel->Budget()->setText("300");
    QSignalSpy finished(panel, &OptimizePanel::Finished);
    panel->OptimizeButton()->click();
    QVERIFY(finished.wait(20000));
    QVERIFY2(panel->Status()->text().endsWith(
                 "\nNo exit velocity limit: no Max SPL: the driver's max input is not positive."),
             qPrintable(panel->Status()->text()));
    // A limit of 0 means no limit is asked for, so there is nothing to excuse and the remark has
    // to go.
    panel->MaxExitVelocity()->setText("0");
    panel->OptimizeButton()->click();
    QVERIFY(finished.wait(20000));
    QVERIFY(!panel->Status()->text().contains("exit velocity"));
  }

  void cancelLeavesTheDesignAsItWas() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const std::string before = JobBytes(*state);
    OptimizePanel* panel = ex->Optimizer();
    QVERIFY(StartLongSearch(*panel, state->design));  // better designs are shown live
    // Cancel stops the search within the click: the checks below follow without a wait. The whole
    // job has to match, not just the length.
    panel->CancelButton()->click();
    QVERIFY(!panel->Running());
    QCOMPARE(JobBytes(*state), before);
    QCOMPARE(panel->Status()->text(), QString("Cancelled: the design is as it was."));
    QVERIFY(panel->OptimizeButton()->isEnabled());
  }

  void badSettingsAreNamedAndNothingStarts() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    // From 3 and To 1 turn the range of the length around.
    panel->Low(1)->setText("3");
    panel->High(1)->setText("1");
    panel->OptimizeButton()->click();
    QVERIFY(!panel->Running());
    QCOMPARE(panel->Status()->text(), QString("Each varied value needs From <= To."));
    // With all rows and the tapers unticked, nothing is left to vary, which is a fault of its own.
    for (int i = 0; i < kSearchVariables; ++i) panel->Vary(i)->setChecked(false);
    panel->Tapers()->setChecked(false);
    panel->OptimizeButton()->click();
    QCOMPARE(panel->Status()->text(), QString("Choose the values to vary."));
    // The tapers alone are enough to vary, so the clicks below get past that message and reach the
    // checks of the single fields.
    panel->Tapers()->setChecked(true);
    struct Case {
      QLineEdit* field;
      const char* text;
      const char* fault;
    };
    // 299 lies just under the limit of 300. Text that is no number gets the same message as a
    // number too low.
    const Case cases[] = {
        {panel->PeakTopField(), "299", "The peak top must be at least the band's top, 300 Hz."},
        {panel->PeakTopField(), "x", "The peak top must be at least the band's top, 300 Hz."},
        {panel->MaxExitVelocity(), "-1", "The max. exit velocity must be m/s >= 0."},
    };
    for (const Case& c : cases) {
      // The valid text is put back after each case, so the next one has a single fault and its
      // message cannot come from the one before.
      const QString good = c.field->text();
      c.field->setText(c.text);
      panel->OptimizeButton()->click();
      QVERIFY(!panel->Running());
      QCOMPARE(panel->Status()->text(), QString(c.fault));
      c.field->setText(good);
    }
  }

  // The figures panel names the bands of Peak and Dip, judges Peak up to the typed top, and
  // marks a fastest exit over the typed limit red.
  void theFiguresFollowThePeakTopAndTheExitVelocityLimit() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    const int peakRow = 4, dipRow = 5;
    QCOMPARE(ex->FigureLabel(peakRow)->text(), QString::fromUtf8("Peak, F3\u2013500 Hz"));
    QCOMPARE(ex->FigureLabel(dipRow)->text(), QString::fromUtf8("Dip, 100\u2013300 Hz"));
    panel->PeakTopField()->setText("400");
    // setText does not emit editingFinished, which comes from a user's editing, so the signal is
    // sent by hand to make the panel take the value.
    emit panel->PeakTopField()->editingFinished();
    QCOMPARE(ex->FigureLabel(peakRow)->text(), QString::fromUtf8("Peak, F3\u2013400 Hz"));
    QLabel* velocity = ex->FigureValue(static_cast<int>(kExitVelocityRow));
    QVERIFY(!velocity->styleSheet().contains("red"));
    // The limits are set around the design's own fastest exit, so the test holds for any start
    // design. At 10 m/s the limit 9 marks it red and 11 does not; 0 switches the limit off. The 10
    // percent is far wider than the rounding of QString::number.
    const double fastest = FiguresOf(state->design).exit_velocity_max_ms;
    struct Case {
      double limit;
      bool red;
    };
    for (const Case c : {Case{fastest * 0.9, true}, Case{fastest * 1.1, false}, Case{0, false}}) {
      panel->MaxExitVelocity()->setText(QString::number(c.limit));
      emit panel->MaxExitVelocity()->editingFinished();
      QCOMPARE(velocity->styleSheet().contains("red"), c.red);
    }
  }

  void boundsThatAreNoNumbersOrBreakTheirRuleAreNamed() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    // The fourth case gives this row a bad From, so the row has to take part in the search.
    panel->Vary(0)->setChecked(true);  // the chamber
    struct Case {
      int row;
      const char *low, *status;
    };
    // The checks go from text to value: no number, too large for a double (its maximum is about
    // 1.8e308), then below the least value of that row. The least value is written with the
    // decimals of its row, such as 0.010 for the length and 0.00 for the chamber.
    const Case cases[] = {
        {1, "abc", "Total pipe length - m: 'abc' is not a number."},
        {1, "1e309", "Total pipe length - m: '1e309' is past what a number holds."},
        {1, "0", "Total pipe length - m: From is at least 0.010."},
        {0, "-5", "Coupling chamber - liters: From is at least 0.00."},
        {5, "2", "Grams / liter: From is at least 4.00."},
    };
    const std::string before = JobBytes(*state);
    for (const Case& c : cases) {
      const QString old = panel->Low(c.row)->text();
      panel->Low(c.row)->setText(c.low);
      panel->OptimizeButton()->click();
      QVERIFY(!panel->Running());
      QCOMPARE(panel->Status()->text(), QString(c.status));
      panel->Low(c.row)->setText(old);
    }
    // A refused start must not touch the job, not even for a moment that leaves a trace.
    QCOMPARE(JobBytes(*state), before);
  }

  // Each rule the budget can break is named: too few, too many, no number at all.
  void aBudgetNamesTheRuleItBreaks() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    // 1e20 and 1e400 fail in different ways: the first is a valid double above the limit of
    // 1000000000, the second does not fit a double at all. 1e20 is also past a 64-bit integer, so
    // the limit has to be checked before any conversion.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "The designs must be 1 or more."},
        {"1e20", "The designs must be at most 1000000000."},
        {"abc", "Designs, at most: 'abc' is not a number."},
        {"1e400", "Designs, at most: '1e400' is past what a number holds."},
    };
    for (const auto& [budget, status] : cases) {
      panel->Budget()->setText(budget);
      panel->OptimizeButton()->click();
      QVERIFY(!panel->Running());
      QCOMPARE(panel->Status()->text(), QString(status));
    }
  }

  // The answer is the design the fields show, and a value on its range's end is named.
  void theAnswerIsOnTheDisplaysStepsAndABoundIsMarked() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    // The normal background, read before a search can mark a field, is what both ends are compared
    // with later.
    const QColor unmarked = panel->Low(1)->palette().color(QPalette::Base);
    panel->Low(1)->setText("2");  // the length, whose best is shorter
    panel->High(1)->setText("2.5");
    panel->MaxVolume()->setText("60");
    panel->Budget()->setText("6000");
    QSignalSpy finished(panel, &OptimizePanel::Finished);
    panel->OptimizeButton()->click();
    QVERIFY(finished.wait(20000));
    // The best length lies below the range, so the search is pressed against From and ends on 2
    // itself.
    QCOMPARE(state->design.PipeData[LengthSlot], 2.0);
    for (PipeVariable v :
         {PipeVariable::Length, PipeVariable::Throat, PipeVariable::Exit, PipeVariable::Density}) {
      const double value = VariableValue(state->design, state->settings, v);
      // Rounding to the display's step must change nothing. Otherwise the fields would show a
      // design slightly different from the one whose figures are reported.
      QCOMPARE(value, ShownValue(v, value));
    }
    QCOMPARE(ex->Field(ExploreParam::Length)->text(), QString("2.000"));
    // Only the end that was reached is marked: From stands out and To keeps its color.
    QVERIFY(panel->Low(1)->palette().color(QPalette::Base) != unmarked);
    QCOMPARE(panel->High(1)->palette().color(QPalette::Base), unmarked);
    QVERIFY(panel->Status()->text().contains(
        "\nLength 2.000 m is at its lower bound: widen the range."));
    const DesignFigures f = FiguresOf(state->design);
    // The status gives F3 to four significant digits, so 41.237 would read 41.24. It has to come
    // from the rounded design, not from one before rounding.
    QVERIFY(panel->Status()->text().contains(QString::number(f.f3.hz, 'g', 4) + " Hz"));
    panel->Reset(state->design, state->settings, state->units);  // a new start clears the mark
    QCOMPARE(panel->Low(1)->palette().color(QPalette::Base), unmarked);
  }

  // Several values on their bounds take one sentence, and the tab keeps room for it.
  void severalBoundsAreNamedInOneLineAndTheTabDoesNotScroll() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    auto* tab = ex->Tabs()->findChild<QScrollArea*>();  // the Optimize tab
    QVERIFY(tab);
    // The tab is brought to the front so that its viewport has its real height when it is measured
    // below.
    ex->Tabs()->setCurrentWidget(tab);
    // Here the upper ends are the obstacle. Row 1 is the length and row 3 the throat, and both are
    // named in one sentence, in the order of the rows.
    panel->High(1)->setText("1.2");  // the length and the throat, whose best are larger
    panel->High(3)->setText("500");
    panel->Budget()->setText("6000");
    QSignalSpy finished(panel, &OptimizePanel::Finished);
    panel->OptimizeButton()->click();
    QVERIFY(finished.wait(20000));
    QVERIFY2(panel->Status()->text().endsWith(
                 "\nLength 1.200 m and throat 500.0 sq cm are at their bounds: widen the ranges."),
             qPrintable(panel->Status()->text()));
    // the panel, lines and all, within the tab's view: no scroll bar
    QCOMPARE(tab->widget(), panel);
    // Measured after the search, with the long status text in place.
    QVERIFY(panel->minimumSizeHint().height() <= tab->viewport()->height());
  }

  void theFieldsStartAtTheDefaults() {
    // No parent and no explorer, so these texts come from the panel itself and not from a design.
    OptimizePanel panel(nullptr);
    const std::pair<QLineEdit*, const char*> fields[] = {
        {panel.Budget(), "400000"}, {panel.PeakTopField(), "500"}, {panel.MaxExitVelocity(), "17"}};
    for (const auto& [field, text] : fields) QCOMPARE(field->text(), QString(text));
  }

  void theFrontIsPlottedAndAClickLoadsItsDesign() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    const std::string before = JobBytes(*state);
    OptimizePanel* panel = ex->Optimizer();
    panel->MaxVolume()->setText("48");
    panel->Budget()->setText("400");
    QSignalSpy finished(panel, &OptimizePanel::Finished);
    panel->FrontButton()->click();
    QVERIFY(finished.wait(20000));
    const std::vector<SearchResult>& front = panel->FrontResults();
    // One result for each volume cap. The caps are equal steps up to the typed maximum: with 48
    // liters they are 8, 16, 24, 32, 40 and 48.
    QCOMPARE(front.size(), std::size_t{6});
    QCOMPARE(JobBytes(*state), before);  // nothing is loaded until a point is chosen
    // The plot has a tab of its own, seen whole.
    QCOMPARE(ex->Tabs()->currentWidget(), ex->FrontTab());
    QVERIFY(panel->Front()->isVisible());
    const QRect plot(panel->Front()->mapTo(ex, QPoint(0, 0)), panel->Front()->size());
    QVERIFY(ex->rect().contains(plot));
    QScatterSeries* points = panel->Front()->Points();
    int feasible = 0;
    // Infinity lets the first feasible result pass, whatever its F3.
    double previousF3 = INFINITY;
    for (std::size_t i = 0; i < front.size(); ++i) {
      // A cap too small for any design within the limits stays in the results but gets no point.
      // So i counts caps while feasible counts points, and the two can drift apart.
      if (!front[i].Feasible()) continue;
      // For i = 2 the cap is 48 * 3 / 6 = 24 liters; 1e-9 allows for rounding.
      QVERIFY(front[i].evaluation.figures.volume_l <= 48.0 * (i + 1) / 6 + 1e-9);
      // A larger cap also admits the designs of the smaller ones, so F3 may fall or stay but not
      // rise.
      QVERIFY(front[i].evaluation.figures.f3.hz <= previousF3);
      previousF3 = front[i].evaluation.figures.f3.hz;
      QCOMPARE(points->at(feasible).y(), previousF3);
      ++feasible;
    }
    QVERIFY(feasible >= 3);
    QCOMPARE(points->count(), feasible);
    // a click near the last point loads the largest cap's design
    emit points->clicked(points->at(feasible - 1) + QPointF(0.1, 0.1));
    // The click lay 0.1 beside the point, so the nearest one is taken. This also needs the largest
    // cap to be feasible, as otherwise the last point would belong to a smaller cap.
    QCOMPARE(state->design.PipeData, front.back().best.PipeData);
    QCOMPARE(ex->Field(ExploreParam::Length)->text().toStdString(),
             ShowVariable(state->units, ExploreParam::Length, state->design.PipeData[1]));
  }

  // The search owns the design while it runs: the explorer's fields wait, so that nothing typed
  // is overwritten when it ends.
  void theDesignFieldsAreReadOnlyWhileASearchRuns() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    const auto editable = [ex](bool expected) {
      for (ExploreParam p : {ExploreParam::Length, ExploreParam::Throat, ExploreParam::PathDiff}) {
        if (ex->Slider(p)->isEnabled() != expected) return false;
        // Read-only is the opposite of editable, so here equality is the mismatch, while the
        // slider above fails on inequality.
        if (ex->Field(p)->isReadOnly() == expected) return false;
      }
      return ex->TaperList()->isEnabled() == expected;
    };
    QVERIFY(editable(true));
    QVERIFY(StartLongSearch(*panel, state->design));  // the search's designs still show
    QVERIFY(editable(false));
    QLineEdit* length = ex->Field(ExploreParam::Length);
    // Read-only stops the user but not setText, so this shows that the explorer also ignores a
    // finished edit while a search runs.
    length->setText("2.5");
    emit length->editingFinished();
    QVERIFY(state->design.PipeData[1] != 2.5);
    panel->CancelButton()->click();
    QVERIFY(editable(true));
    // Cancel has brought back the start length, so neither the typed 2.5 nor a design of the
    // search remains.
    QCOMPARE(state->design.PipeData[1], 1.65);
    // A short search that ends by itself: the fields have to come free on that way out as well as
    // on Cancel.
    panel->Budget()->setText("300");
    QSignalSpy finished(panel, &OptimizePanel::Finished);
    panel->OptimizeButton()->click();
    QVERIFY(finished.wait(20000));
    QVERIFY(editable(true));
  }

  // The command keeps the search's best so far, and the explorer goes on from it.
  void aMainWindowCommandDuringASearchStopsIt() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    QVERIFY(StartLongSearch(*panel, state->design));
    // Unlike Cancel, a command from the main window does not put the old design back.
    form->Button3Click();  // Impedance
    QVERIFY(!panel->Running());
    QVERIFY(ex->Exploring() && ex->isVisible());
    // The session now starts from the design the search had reached, so its start and the current
    // design are the same.
    QCOMPARE(ex->Session()->StartDesign().PipeData, state->design.PipeData);
    QCOMPARE(ex->Field(ExploreParam::Length)->text().toStdString(),
             ShowVariable(state->units, ExploreParam::Length, state->design.PipeData[1]));
    QVERIFY(!ex->Field(ExploreParam::Length)->isReadOnly());
  }

  void keepDuringASearchKeepsTheBestSoFar() {
    FormExplore* ex = OpenExplorer();
    QVERIFY(ex);
    OptimizePanel* panel = ex->Optimizer();
    QVERIFY(StartLongSearch(*panel, state->design));
    // Keep stops the search and ends the exploring in one step, with the design left where the
    // search had brought it.
    ex->KeepClick();
    QVERIFY(!panel->Running());
    QVERIFY(!ex->Exploring());
    // 1.65 is the start length, which Cancel would have restored.
    QVERIFY(state->design.PipeData[1] != 1.65);
  }
};

// The tests that use OpenExplorer need a platform that grants window activation; without it the
// explorer pointer is null and they fail at their first check.
QTEST_MAIN(TestOptimizePanel)
#include "test_optimize_panel.moc"
