// The large windows of our own open beside the main window and within the screen, no larger
// than its free area, on this run's screen: the tests also run on offscreen screens of
// 1280 x 900 and 1366 x 768.

#include <QScreen>
#include <QtTest>
#include <functional>

#include "graph/windows/form1.h"
#include "measure/windows/form_fit.h"
#include "tests/app/program_fixture.h"
#include "window_base/error_report.h"
#include "window_base/window_place.h"
#include "workshop/windows/form_build.h"

namespace ducton {

class TestWindowPlace : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetErrorReportHook([](const QString& text) { QFAIL(qPrintable(text)); });
  }
  void cleanup() { SetErrorReportHook({}); }

  void theWindowIsOnTheScreen_data() {
    QTest::addColumn<int>("window");
    QTest::newRow("fit") << 0;
    QTest::newRow("build") << 1;
  }

  void theWindowIsOnTheScreen() {
    QFETCH(int, window);
    Program p(false);
    QVERIFY(QTest::qWaitForWindowActive(&p.form1));
    QWidget* shown = nullptr;
    if (window == 0) {
      p.form1.FitClick();
      shown = &p.windows.Fit();
    } else {
      p.form1.BuildClick();
      shown = &p.windows.Build();
    }
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QRect placed = shown->frameGeometry();
    SettleLayouts();
    QCoreApplication::processEvents();
    const QRect frame = shown->frameGeometry();
    QCOMPARE(frame, placed);  // the size it was placed with is the size it has
    const QRect screen = p.form1.screen()->availableGeometry();
    QVERIFY(screen.contains(frame.topLeft()));
    if (screen.width() >= 1280)
      QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
    QCOMPARE(frame.topLeft(), BesideMainPosition(screen, p.form1.frameGeometry(), frame.size()));
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestWindowPlace)
#include "test_window_place.moc"
