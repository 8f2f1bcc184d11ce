// The explorer's edits reach the pipe window: it shows them when it is next opened.

#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QTest>

#include "entry/numbers.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "tests/entry_windows/window_helpers.h"

using namespace ducton;
using namespace ducton::testing;

class ExploreEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void pipeWindowShowsTheExploredDesign() {
    AppState state;
    Form1 main(state);
    FormB pipe(state, &main);
    FormE sections(state, &main);
    pipe.SetSectionsEditor(&sections);
    DialogSet dialogs;
    dialogs.FormB = &pipe;
    dialogs.TakeKindsFromDesign = [&pipe] { pipe.TakeKindsFromDesign(); };
    main.SetDialogs(dialogs);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    main.ExploreClick();
    FormExplore* ex = main.Explorer();
    QVERIFY(ex);
    ex->TaperList()->setCurrentIndex(Exponential);
    ex->Slider(ExploreParam::Length)->setValue(800);
    ex->Slider(ExploreParam::Throat)->setValue(300);
    ex->KeepClick();

    main.EnclosureClick();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &pipe; }));
    QCOMPARE(pipe.Edit(1)->text().toStdString(), ShowNumber(state.design.PipeData[1], 1, 2, 10));
    QCOMPARE(pipe.Edit(3)->text().toStdString(), ShowNumber(state.design.PipeData[3], 1, 2, 10));
    QCOMPARE(pipe.Edit12()->text().toStdString(), ShowNumber(state.design.PipeData[12], 1, 2, 10));
    QCOMPARE(pipe.ListBox2()->currentRow(), static_cast<int>(Exponential));
  }
};

QTEST_MAIN(ExploreEntryTest)
#include "test_explore_entry.moc"
