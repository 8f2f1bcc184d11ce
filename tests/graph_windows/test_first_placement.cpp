// Where the driver, pipe and sections windows open, the first time and later. Offscreen the
// frame is known before a window is shown, so the placement itself comes out right either
// way; what a window system with a window manager needs is checked too: the window's size is
// settled before its native window is made, since Qt places a window resized between then
// and its first showing by its inner corner, its frame not being known yet.

#include <QtTest>

#include "entry/windows/form_a.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "graph/windows/form1.h"

namespace ducton {

namespace {

class SizeWatch : public QObject {
 public:
  explicit SizeWatch(QWidget* window) : window_(window) { window->installEventFilter(this); }
  QSize atCreation, atFirstShow;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == window_ && e->type() == QEvent::WinIdChange && !atCreation.isValid())
      atCreation = window_->size();
    if (watched == window_ && e->type() == QEvent::Show && !atFirstShow.isValid())
      atFirstShow = window_->size();
    return QObject::eventFilter(watched, e);
  }

 private:
  QWidget* window_;
};

}  // namespace

class TestFirstPlacement : public QObject {
  Q_OBJECT

 private slots:
  void framesOpenAtTheirOffsetsTheFirstTimeAndLater() {
    AppState state;
    Form1 form1(state);
    FormA formA(state, &form1);
    FormB formB(state, &form1);
    FormE formE(state, &form1);
    formB.SetSectionsEditor(&formE);
    DialogSet dialogs;
    dialogs.FormA = &formA;
    dialogs.FormB = &formB;
    form1.SetDialogs(dialogs);
    form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&form1));

    struct Case {
      const char* name;
      QWidget* window;
      std::function<void()> open;
      QPoint offset;
    };
    const Case cases[] = {
        {"driver", &formA, [&] { form1.DriverClick(); }, {102, 72}},
        {"pipe", &formB, [&] { form1.EnclosureClick(); }, {119, 72}},
        {"sections", &formE, [&] { formE.OpenFromPipeWindow(); }, {96, 45}},
    };
    for (const Case& c : cases) {
      SizeWatch watch(c.window);
      for (int time = 1; time <= 2; ++time) {
        c.open();
        QVERIFY2(QTest::qWaitForWindowExposed(c.window), c.name);
        QCOMPARE(c.window->frameGeometry().topLeft(), form1.pos() + c.offset);
        c.window->hide();
      }
      QVERIFY2(watch.atCreation.isValid(), c.name);
      QCOMPARE(watch.atCreation, watch.atFirstShow);
    }
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestFirstPlacement)
#include "test_first_placement.moc"
