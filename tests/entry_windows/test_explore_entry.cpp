// The explorer's edits reach the pipe and sections windows: they show them when next opened.

#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QTest>

#include "entry/numbers.h"
#include "entry/sections.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "files/job_file.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "tests/entry_windows/window_helpers.h"

using namespace ducton;
using namespace ducton::testing;

namespace {

// The main window with the pipe and sections windows, the explorer open over it.
struct ExploringPipe {
  // The members are built in this order and destroyed in reverse, so the state and the main window
  // outlive the windows that are handed them.
  AppState state;
  Form1 main{state};
  FormB pipe{state, &main};
  FormE sections{state, &main};

  // Returns null when the main window does not become active in time, so the callers check the
  // result before using it. The lambdas capture this, so the struct has to stay where it is while
  // the main window may call them.
  FormExplore* Open() {
    pipe.SetSectionsEditor(&sections);
    DialogSet dialogs;
    dialogs.FormB = &pipe;
    dialogs.TakeKindsFromDesign = [this] { pipe.TakeKindsFromDesign(); };
    dialogs.ShowKindsOfDesign = [this] { pipe.ShowKindsOfDesign(); };
    main.SetDialogs(dialogs);
    main.show();
    // QVERIFY cannot stand here: on failure it does a plain return, and this function returns a
    // pointer.
    if (!QTest::qWaitForWindowActive(&main)) return nullptr;
    main.ExploreClick();
    return main.Explorer();
  }
  // Opens the pipe window through the main window's own handler, then waits, since activation
  // arrives through the event loop.
  bool PipeShown() {
    main.EnclosureClick();
    return QTest::qWaitFor([this] { return QApplication::activeWindow() == &pipe; });
  }
};

}  // namespace

class ExploreEntryTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected texts are computed from the stored design, not written out as numbers, so the
  // test does not depend on how slider positions map to lengths and areas.
  void pipeWindowShowsTheExploredDesign() {
    ExploringPipe w;
    AppState& state = w.state;
    FormB& pipe = w.pipe;
    FormExplore* ex = w.Open();
    QVERIFY(ex);
    ex->TaperList()->setCurrentIndex(Exponential);
    ex->Slider(ExploreParam::Length)->setValue(800);
    ex->Slider(ExploreParam::Throat)->setValue(300);
    ex->KeepClick();

    QVERIFY(w.PipeShown());
    QCOMPARE(pipe.Edit(1)->text().toStdString(), ShowNumber(state.design.PipeData[1], 1, 2, 10));
    QCOMPARE(pipe.Edit(3)->text().toStdString(), ShowNumber(state.design.PipeData[3], 1, 2, 10));
    QCOMPARE(pipe.Edit12()->text().toStdString(), ShowNumber(state.design.PipeData[12], 1, 2, 10));
    QCOMPARE(pipe.ListBox2()->currentRow(), static_cast<int>(Exponential));
  }

  // The explorer's fields keep the pipe window's rule: what they take, it shows as numbers.
  void valuesTypedInTheExplorerShowAsNumbersInThePipeWindow() {
    ExploringPipe w;
    AppState& state = w.state;
    FormB& pipe = w.pipe;
    FormExplore* ex = w.Open();
    QVERIFY(ex);
    // Taken before anything is typed, because a refused exit must leave both the stored number and
    // the field's text as they were.
    const double exit = state.design.PipeData[ExitSlot];
    const QString exitShown = ex->Field(ExploreParam::Exit)->text();
    // On a 3 m line a throat of 1e308 sq cm leaves a volume a number holds, an exit as large
    // then would not.
    for (const auto& [p, text] :
         {std::pair{ExploreParam::Length, "3"}, std::pair{ExploreParam::Throat, "1e308"},
          std::pair{ExploreParam::Exit, "1e308"}}) {
      // setText does not emit editingFinished, so the signal that ends an entry is sent by hand.
      ex->Field(p)->setText(text);
      emit ex->Field(p)->editingFinished();
    }
    QCOMPARE(ex->Field(ExploreParam::Exit)->text(), exitShown);
    ex->KeepClick();
    QCOMPARE(state.design.PipeData[ThroatSlot], 1e308);
    QCOMPARE(state.design.PipeData[ExitSlot], exit);
    QVERIFY(w.PipeShown());
    QCOMPARE(pipe.Edit12()->text().toStdString(),
             ShowNumber(state.design.PipeData[VolumeSlot], 1, 2, 10));
    QVERIFY(std::isfinite(state.design.PipeData[VolumeSlot]));
    QCOMPARE(JobUnwritable(state.design), std::string());
  }

  // The sections window is opened once before the edit to record two texts and again afterwards.
  // It is hidden in between and the main window made active, so the second opening has to fetch
  // the new values.
  void sectionsWindowShowsTheExploredDesign() {
    AppState state;
    Form1 main(state);
    FormE sections(state, &main);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    sections.OpenFromPipeWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &sections; }));
    const QString throatBefore = sections.StringGrid1()->CellText(ElementCell(AreaKind, 1));
    const QString endBefore = sections.StringGrid1()->CellText(DistanceCell(kElements));
    sections.hide();
    main.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));

    main.ExploreClick();
    FormExplore* ex = main.Explorer();
    QVERIFY(ex);
    ex->Slider(ExploreParam::Length)->setValue(800);
    ex->Slider(ExploreParam::Throat)->setValue(300);
    ex->KeepClick();

    sections.OpenFromPipeWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &sections; }));
    const SectionGrid* grid = sections.StringGrid1();
    // Elements are numbered from 1, and kElements itself is included.
    for (int element = 1; element <= kElements; ++element) {
      for (int kind : {AreaKind, DampingKind}) {
        QCOMPARE(grid->CellText(ElementCell(kind, element)).toStdString(),
                 ElementText(state.design, state.units, {kind, element}));
      }
      QCOMPARE(grid->CellText(DistanceCell(element)).toStdString(),
               DistanceText(state.design, state.units, element));
    }
    // Without these two checks the loop above would also pass if the explorer had changed nothing,
    // as the cells and the design would still agree on the old values.
    QVERIFY(grid->CellText(ElementCell(AreaKind, 1)) != throatBefore);
    QVERIFY(grid->CellText(DistanceCell(kElements)) != endBefore);
  }
};

// Supplies main() with a QApplication. The moc include below is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(ExploreEntryTest)
#include "test_explore_entry.moc"
