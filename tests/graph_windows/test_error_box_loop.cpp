// The program's windows wired as the program wires them, with the real error box: a failed
// recompute is reported once, and closing the report does not bring it back.

#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <random>

#include "entry/windows/form_a.h"
#include "files/job_file.h"
#include "files/windows/form_d.h"
#include "files/windows/form_x.h"
#include "graph/windows/form1.h"
#include "window_base/error_report.h"

namespace ducton {

namespace {

// Accepts every error box shortly after it opens and counts them; gives up after a few so
// that a loop fails the test instead of hanging it. With a window manager the activation then
// goes back to the window the box belonged to; without one, no window is active.
class BoxCloser {
 public:
  explicit BoxCloser(bool windowManager) {
    QObject::connect(&timer_, &QTimer::timeout, [this, windowManager] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !IsErrorReportWindow(box)) return;
      texts << box->text();
      QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
      box->accept();
      if (windowManager && owner && texts.size() < kLimit) owner->activateWindow();
    });
    timer_.start(20);
  }
  QStringList texts;
  static constexpr int kLimit = 6;

 private:
  QTimer timer_;
};

// As Qt does on X11: a press on a window that is not active asks for its activation, which
// arrives only after the click has been handled.
class PressActivates : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::MouseButtonPress && widget && widget->window()->windowHandle() &&
        !widget->window()->isActiveWindow())
      widget->window()->windowHandle()->requestActivate();
    return QObject::eventFilter(watched, e);
  }
};

struct Program {
  AppState state;
  Form1 form1{state};
  FormA formA{state, &form1};
  FormD formD{state, &form1};
  FormX formX{state, &form1};

  PressActivates pressActivates;

  Program() {
    qApp->installEventFilter(&pressActivates);
    DialogSet dialogs;
    dialogs.FormA = &formA;
    dialogs.FormD = &formD;
    dialogs.FormX = &formX;
    form1.SetDialogs(dialogs);
  }
  bool Start() {
    form1.show();
    return QTest::qWaitForWindowActive(&form1);
  }
};

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray RandomBytes(int size) {
  std::mt19937 random(12);
  QByteArray bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

void ClickMenu(Form1& form, const QString& caption) {
  QMenuBar* bar = form.menuBar();
  for (QAction* action : bar->actions())
    if (action->text() == caption)
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

void WindowManagerOrNot() {
  QTest::addColumn<bool>("windowManager");
  QTest::newRow("window manager") << true;
  QTest::newRow("no window manager") << false;
}

// Lets the window sequence run well past the time a loop needs to show its next box.
void Settle() { QTest::qWait(400); }

}  // namespace

class TestErrorBoxLoop : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:
  void init() { SetErrorReportHook({}); }

  void copyingAnUnsolvableDriverReportsOnce_data() { WindowManagerOrNot(); }
  void copyingAnUnsolvableDriverReportsOnce() {
    QFETCH(bool, windowManager);
    const QString path = dir_.filePath("random.dta");
    WriteBytes(path, RandomBytes(56000));
    Program p;
    QVERIFY(p.Start());
    p.formD.SetFileChooser([&](QWidget*, const FileDialogRequest&) { return path; });
    p.form1.SpkrDatabaseClick();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&p.formD));
    p.formD.Button1Click();
    p.formD.SelectCell({1, 1});

    BoxCloser closer(windowManager);
    QTest::mouseClick(p.formD.Button(3), Qt::LeftButton);  // "OK - Copy  >"
    QTRY_COMPARE(closer.texts.size(), 1);
    Settle();
    QCOMPARE(closer.texts.size(), 1);
    QVERIFY(closer.texts[0].contains("sweep failed"));

    // The next recomputing action of the user may report again, once.
    QTest::keyClick(p.form1.Edit1(), Qt::Key_Return);
    Settle();
    QCOMPARE(closer.texts.size(), 2);
  }

  void entriesOkAfterAnUnsolvableJobReportsOnce_data() { WindowManagerOrNot(); }
  void entriesOkAfterAnUnsolvableJobReportsOnce() {
    QFETCH(bool, windowManager);
    Design design = StartupDesign();
    design.DriverData[0] = 0.0;  // piston diameter
    const QString path = dir_.filePath("flat.dcn");
    const std::string text = WriteJobText(design, JobDescription{});
    WriteBytes(path, QByteArray(text.data(), static_cast<int>(text.size())));
    Program p;
    QVERIFY(p.Start());
    BoxCloser closer(windowManager);

    p.formX.SetFileChooser([&](QWidget*, const FileDialogRequest&) { return path; });
    p.form1.OpenJobClick();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&p.formX));
    p.formX.Button1Click();
    p.formX.Button2Click();  // "Return"
    QTRY_COMPARE(closer.texts.size(), 1);
    Settle();
    QCOMPARE(closer.texts.size(), 1);

    ClickMenu(p.form1, "&Driver");
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&p.formA));
    Settle();
    QCOMPARE(closer.texts.size(), 1);  // opening a window recomputes nothing
    QTest::mouseClick(p.formA.EntriesOk(), Qt::LeftButton);
    QTRY_COMPARE(closer.texts.size(), 2);
    Settle();
    QCOMPARE(closer.texts.size(), 2);
    QVERIFY(p.form1.isVisible());
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestErrorBoxLoop)
#include "test_error_box_loop.moc"
