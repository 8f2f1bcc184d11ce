#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "window_base/ducton_dialog.h"

using namespace ducton;

namespace {

// Counts whatever reaches the window from its children after the derived part is gone.
struct Afterlife {
  bool derivedGone = false;
  int lateCalls = 0;
  void Record() {
    if (derivedGone) ++lateCalls;
  }
};

class FocusReportingField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> onFocusOut;

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    if (onFocusOut) onFocusOut();
    QLineEdit::focusOutEvent(e);
  }
};

// A window as the real ones are built: a field whose focus-out runs a callback and whose
// signal runs a slot of the window. Neither touches the window itself, so a late call is
// counted rather than undefined.
class WindowWithField : public DuctonDialog {
 public:
  WindowWithField(QWidget* mainWindow, Afterlife& afterlife)
      : DuctonDialog(mainWindow), afterlife_(afterlife) {
    field = new FocusReportingField(this);
    (new QVBoxLayout(this))->addWidget(field);
    field->onFocusOut = [&afterlife] { afterlife.Record(); };
    connect(field, &QLineEdit::editingFinished, this, [&afterlife] { afterlife.Record(); });
    connect(field, &QLineEdit::textChanged, this, [&afterlife] { afterlife.Record(); });
  }
  ~WindowWithField() override { afterlife_.derivedGone = true; }

  FocusReportingField* field;

 private:
  Afterlife& afterlife_;
};

}  // namespace

class TestDuctonDialog : public QObject {
  Q_OBJECT

 private slots:
  // Destroying a shown window whose field has the focus: the hide that destruction brings
  // must reach no callback or slot of the derived window.
  void destructionRunsNothingOfTheDerivedWindow() {
    QWidget mainWindow;
    mainWindow.show();
    Afterlife afterlife;
    auto* window = new WindowWithField(&mainWindow, afterlife);
    window->ShowFromMain(0);
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->field->setFocus();
    window->field->setText("typed");
    QTRY_VERIFY(window->field->hasFocus());
    delete window;
    QVERIFY(afterlife.derivedGone);
    QCOMPARE(afterlife.lateCalls, 0);
    QVERIFY(mainWindow.isVisible());
  }

  // The field still works as long as the window lives: the rule holds back nothing before.
  void focusOutReachesTheLivingWindow() {
    QWidget mainWindow;
    mainWindow.show();
    Afterlife afterlife;
    int calls = 0;
    WindowWithField window(&mainWindow, afterlife);
    window.field->onFocusOut = [&calls] { ++calls; };
    window.ShowFromMain(0);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.field->setFocus();
    QTRY_VERIFY(window.field->hasFocus());
    window.HideAndReturn();
    QTRY_COMPARE(calls, 1);
  }
};

QTEST_MAIN(TestDuctonDialog)
#include "test_ducton_dialog.moc"
