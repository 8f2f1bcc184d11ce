// Where the explorer opens, as a rule on rectangles and on the screen this run has: the tests
// also run on offscreen screens of 1280 x 900 and 1366 x 768, which the explorer must fit.

#include <QScreen>
#include <QSlider>
#include <QtTest>

#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "window_base/error_report.h"
#include "window_base/window_place.h"

namespace ducton {

// The rule is checked as plain arithmetic with no window involved; the second test then checks
// that the real window follows the same function.
class TestExplorerPlace : public QObject {
  Q_OBJECT

 private slots:
  // A report during these tests is a failure in itself, so the hook fails the test with the
  // report's text instead of opening a box.
  void init() {
    SetErrorReportHook([](const QString& text) { QFAIL(qPrintable(text)); });
  }
  void cleanup() { SetErrorReportHook({}); }

  void theRule_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("explorer");
    QTest::addColumn<QPoint>("expected");
    const QSize explorer(884, 575);
    // The free width is 358 on both sides, so the right side wins the tie: x = 1366 - 884 = 482,
    // and y is the main window's.
    QTest::newRow("1366x768, no room beside: over the main window's right side")
        << QRect(0, 0, 1366, 768) << QRect(358, 164, 650, 440) << explorer << QPoint(482, 164);
    QTest::newRow("1280x900, no room beside")
        << QRect(0, 0, 1280, 900) << QRect(315, 230, 650, 440) << explorer << QPoint(396, 230);
    // A gap of 8 pixels is kept: 0 + 650 + 8 = 658 on the right, and in the next row 716 - 8 - 700
    // = 8 on the left.
    QTest::newRow("room on the right")
        << QRect(0, 0, 1366, 768) << QRect(0, 40, 650, 440) << QSize(700, 575) << QPoint(658, 40);
    QTest::newRow("room on the left only")
        << QRect(0, 0, 1366, 768) << QRect(716, 40, 650, 440) << QSize(700, 575) << QPoint(8, 40);
    QTest::newRow("no room beside, more on the left: over the main window's left side")
        << QRect(0, 0, 1366, 768) << QRect(600, 164, 650, 440) << explorer << QPoint(0, 164);
    // From y 320 the explorer would end at 895, so it moves up to 768 - 575 = 193.
    QTest::newRow("a main window low on the screen: the explorer's bottom on the screen's")
        << QRect(0, 0, 1366, 768) << QRect(358, 320, 650, 440) << explorer << QPoint(482, 193);
    QTest::newRow("a main window above the free area: the title bar below the panel")
        << QRect(0, 27, 1366, 741) << QRect(358, 0, 650, 440) << explorer << QPoint(482, 27);
    QTest::newRow("a second screen to the right")
        << QRect(1366, 0, 1280, 900) << QRect(1681, 230, 650, 440) << explorer
        << QPoint(1366 + 396, 230);
    QTest::newRow("larger than the screen: its corner, the title bar on the screen")
        << QRect(0, 27, 1366, 741) << QRect(358, 164, 650, 440) << QSize(2000, 1000)
        << QPoint(0, 27);
  }

  void theRule() {
    QFETCH(QRect, screen);
    QFETCH(QRect, main);
    QFETCH(QSize, explorer);
    QFETCH(QPoint, expected);
    const QPoint at = BesideMainPosition(screen, main, explorer);
    QCOMPARE(at, expected);
    // The row with the 2000 x 1000 explorer cannot be contained and skips this check; there the
    // expected corner alone decides.
    if (screen.width() >= explorer.width() && screen.height() >= explorer.height()) {
      QVERIFY(screen.contains(QRect(at, explorer)));
    }
  }

  // On this run's screen: fully on it where it fits, and where it is put it stays, at its
  // size, for the rest of the run.
  void theWindowOpensOnTheScreenAndKeepsItsPlace() {
    AppState state;
    Form1 form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ExploreClick();
    FormExplore* ex = form.Explorer();
    QVERIFY(QTest::qWaitForWindowExposed(ex));
    const QRect screen = form.screen()->availableGeometry();
    const QRect frame = ex->frameGeometry();
    // Full containment is asked for from 1280 x 768 upwards; on a smaller screen at least the
    // frame's top left corner must be on it.
    if (screen.width() >= 1280 && screen.height() >= 768) QVERIFY(screen.contains(frame));
    QVERIFY(screen.contains(frame.topLeft()));
    // Frame sizes go into the rule, not client sizes, so that the title bar counts.
    QCOMPARE(frame.topLeft(), BesideMainPosition(screen, form.frameGeometry(), frame.size()));

    const QPoint moved = frame.topLeft() + QPoint(-5, 7);
    // The small shift tells a kept place from a freshly computed one. Both ways of closing, keep
    // and revert, must lead back to it at the same size.
    ex->move(moved);
    ex->Slider(ExploreParam::Length)->setValue(800);
    ex->KeepClick();
    form.ExploreClick();
    QVERIFY(QTest::qWaitForWindowExposed(ex));
    QCOMPARE(ex->frameGeometry(), QRect(moved, frame.size()));
    ex->RevertClick();
    form.ExploreClick();
    QVERIFY(QTest::qWaitForWindowExposed(ex));
    QCOMPARE(ex->frameGeometry(), QRect(moved, frame.size()));
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestExplorerPlace)
#include "test_explorer_place.moc"
