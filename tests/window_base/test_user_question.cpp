/*
 * Drives the modal boxes of ShowNotice and AskQuestion with nobody at the keyboard. A zero timer
 * queued ahead of the blocking call fires inside the box's own event loop, copies what the box
 * shows and clicks a button, which lets the call return. The tests then compare the copies or the
 * returned button. A question can also be answered by a hook, which has to be cleared again
 * afterwards.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "window_base/error_report.h"
#include "window_base/user_question.h"

using namespace ducton;

class TestUserQuestion : public QObject {
  Q_OBJECT

  // Runs `show` with a timer that reads the box it opens and then closes it with `button`;
  // false when no box opened.
  template <typename Show>
  static bool Seen(Show show, QMessageBox::StandardButton button, QString& text, QString& details,
                   bool& marked) {
    QMessageBox* seen = nullptr;
    // This has to be queued before show(), which does not return until the box is closed.
    QTimer::singleShot(0, [&] {
      seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // With no box to read, seen stays null and the output arguments keep their old values.
      if (!seen) return;
      text = seen->text();
      details = seen->detailedText();
      marked = IsErrorReportWindow(seen);
      seen->button(button)->click();
    });
    show();
    return seen != nullptr;
  }

 private slots:
  // A long notice keeps to its first lines and holds the rest behind the details.
  void longNoticesKeepTheirLengthInTheDetails() {
    QStringList lines;
    for (int i = 1; i <= 30; ++i) lines << QStringLiteral("line %1").arg(i);
    const QString whole = lines.join('\n');
    QString text, details;
    bool marked = false;
    QVERIFY(Seen([&] { ShowNotice(nullptr, whole, 20); }, QMessageBox::Ok, text, details, marked));
    QVERIFY(text.startsWith("line 1\n"));
    // Thirty lines with a limit of 20 leave 10 to be counted in the closing remark.
    QVERIFY(text.contains("line 20\n(10 more lines in the details)"));
    QVERIFY(!text.contains("line 21"));
    QCOMPARE(details, whole);
    QVERIFY(marked);  // closing it is no return from a dialog

    QVERIFY(Seen([&] { ShowNotice(nullptr, "short\nnotice"); }, QMessageBox::Ok, text, details,
                 marked));
    QCOMPARE(text, QString("short\nnotice"));
    QVERIFY(details.isEmpty());
  }

  void questionsReturnTheButtonChosen() {
    QString text, details;
    bool marked = false;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    Seen(
        [&] {
          answer = AskQuestion(nullptr, "Save?",
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                               QMessageBox::Save);
        },
        QMessageBox::Discard, text, details, marked);
    QCOMPARE(text, QString("Save?"));
    QCOMPARE(answer, QMessageBox::Discard);
    // No timer is waiting here to close a box, so the hook must answer; Yes differs from the
    // default No, which shows where the answer came from.
    SetQuestionHook([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Yes; });
    QCOMPARE(AskQuestion(nullptr, "Replace?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
             QMessageBox::Yes);
    SetQuestionHook({});
  }
};

QTEST_MAIN(TestUserQuestion)
#include "test_user_question.moc"
