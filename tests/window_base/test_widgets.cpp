/*
 * Checks the helpers that make buttons and labels, and how the Enter keys act on them.
 * ClickOnEnter is first given key events directly, so its return value can be seen, and then real
 * key strokes go through a shown DuctonDialog. Signal spies count the clicks, which shows both
 * that the right button reacted and that no other one did.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "window_base/ducton_dialog.h"
#include "window_base/widgets.h"

using namespace ducton;

// Enter clicks the focused button and nothing else, in a dialog and through an event filter.
class TestWidgets : public QObject {
  Q_OBJECT

 private slots:
  void buttonsAreNeverDefault() {
    QWidget parent;
    QPushButton* b = MakeButton(&parent, "Button1", "+", QRect(8, 12, 25, 25));
    QCOMPARE(b->objectName(), QString("Button1"));
    QCOMPARE(b->text(), QString("+"));
    QCOMPARE(b->geometry(), QRect(8, 12, 25, 25));
    // In a QDialog, Qt lets an auto-default button answer Enter pressed in another field; with
    // both flags off, Enter stays with the widget that has the focus.
    QVERIFY(!b->autoDefault());
    QVERIFY(!b->isDefault());
    QPushButton* plus = MakePlusButton(&parent, "Button2", QPoint(16, 196));
    QCOMPARE(plus->geometry(), QRect(16, 196, 21, 19));
    QCOMPARE(plus->text(), QString("+"));
    QVERIFY(plus->font().bold());
    QVERIFY(!plus->autoDefault());
  }

  void labelsTakeTheirTextsSizeOrTheirRectangle() {
    QWidget parent;
    QLabel* sized = MakeLabel(&parent, "Label1", "Printer setup", QPoint(48, 199));
    QCOMPARE(sized->pos(), QPoint(48, 199));
    // Given only a point, the label is sized from its text; the overload with a rectangle below
    // keeps the given size whatever the text.
    QCOMPARE(sized->size(), sized->sizeHint());
    QLabel* fixed = MakeLabel(&parent, "Label2", "x", QRect(16, 8, 120, 16));
    QCOMPARE(fixed->geometry(), QRect(16, 8, 120, 16));
    QCOMPARE(fixed->objectName(), QString("Label2"));
  }

  void enterClicksOnlyAPushButton() {
    QWidget parent;
    QPushButton* b = MakeButton(&parent, "B", "B");
    QLineEdit* edit = new QLineEdit(&parent);
    QSignalSpy clicks(b, &QPushButton::clicked);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // True means the event was used up as a click. The release must return false, or one stroke
      // of the key would click twice.
      QVERIFY(ClickOnEnter(b, &press));
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
      QVERIFY(!ClickOnEnter(b, &release));
      QVERIFY(!ClickOnEnter(edit, &press));
    }
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QVERIFY(!ClickOnEnter(b, &space));
    // Two keys give one click each; the releases, the line edit and the space bar add none.
    QCOMPARE(clicks.count(), 2);
  }

  void dialogEnterClicksTheFocusedButtonNotAnother() {
    QWidget mainWindow;
    DuctonDialog dialog(&mainWindow);
    QPushButton* first = MakeButton(&dialog, "First", "First", QRect(0, 0, 60, 25));
    QPushButton* second = MakeButton(&dialog, "Second", "Second", QRect(0, 30, 60, 25));
    QLineEdit* edit = new QLineEdit(&dialog);
    edit->setGeometry(0, 60, 60, 21);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy firstClicks(first, &QPushButton::clicked);
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(secondClicks.count(), 1);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Enter);
    // Neither button may answer for the line edit, so the second one's count also stays at the 1
    // it got from its own Enter.
    QCOMPARE(firstClicks.count(), 0);
    QCOMPARE(secondClicks.count(), 1);
    QVERIFY(dialog.isVisible());  // nor does Escape close it
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
  }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
