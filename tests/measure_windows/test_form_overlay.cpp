/*
 * Drives the window that lays measured curves over the graph, and checks the list of overlays it
 * keeps in the shared state. A prepared answer to the file chooser names a file, which either
 * joins the list or leaves its reason in the status line. Labels, shift fields and the Add button
 * must follow the list.
 */
#include <sys/stat.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "measure/windows/form_overlay.h"

namespace ducton {

class TestFormOverlay : public QObject {
  Q_OBJECT

  struct Fixture {
    AppState state;
    FormOverlay form{state, nullptr};
    QTemporaryDir dir;
    QStringList answers;  // the chooser's answers, in turn
    Fixture() {
      form.SetFileChooser([this](QWidget*, const FileDialogRequest& r) {
        // A failing QCOMPARE returns without a value, which a lambda returning a QString cannot
        // do, so it sits in an inner one that returns nothing.
        [&] { QCOMPARE(r.filter, QString("Measurements (*.frd *.zma)")); }();
        return answers.isEmpty() ? QString() : answers.takeFirst();
      });
      Write("room.frd", "* room\n20 80 0\n200 90 -30\n");
      Write("line.zma", "20 7\n40 30\n200 8\n");
      Write("bad.frd", "* x\n20 80\n40 loud\n");
      Write("notes.txt", "20 80\n");
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& name, const char* text) {
      // Closed when f goes out of scope, so the text is written out before the form reads it.
      QFile f(Path(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    }
    void Add(const QString& name) {
      answers = {Path(name)};
      form.AddClick();
    }
  };

 private slots:
  void addsUpToFourInTheOrderOfTheirColours() {
    Fixture f;
    // The same file may be added again: each time makes an entry of its own.
    for (const char* name : {"room.frd", "line.zma", "room.frd", "line.zma"}) f.Add(name);
    QCOMPARE(f.state.graph.overlays.size(), std::size_t{4});
    QCOMPARE(f.form.NameLabel(0)->text(), QString("room.frd (response)"));
    QCOMPARE(f.form.NameLabel(1)->text(), QString("line.zma (impedance)"));
    QVERIFY(f.form.ShiftEdit(0)->isEnabled());
    QCOMPARE(f.form.ShiftEdit(0)->text(), QString("0.0"));
    QVERIFY(!f.form.ShiftEdit(1)->isEnabled());  // an impedance has no level to shift
    QCOMPARE(f.form.Status()->text(), QString("line.zma is drawn at the next Impedance command"));
    QVERIFY(!f.form.AddButton()->isEnabled());
    // Called directly, past the disabled button: AddFile itself keeps to the limit.
    QVERIFY(!f.form.AddFile(f.Path("room.frd")));
    QCOMPARE(f.form.Status()->text(), QString("Up to 4 overlays: clear them first"));
    QVERIFY(f.form.StatusIsError());
    QCOMPARE(f.state.graph.overlays.size(), std::size_t{4});

    f.form.ClearClick();
    QVERIFY(f.state.graph.overlays.empty());
    QCOMPARE(f.form.NameLabel(0)->text(), QString("-"));
    QVERIFY(f.form.AddButton()->isEnabled());
  }

  void aFileThatIsNoMeasurementIsRefusedWithItsReason() {
    Fixture f;
    // One overlay is in place first, so a count of 1 after each refusal shows that nothing was
    // added and nothing lost.
    f.Add("room.frd");
    // A FIFO without a writer would hold the window in its open.
    QCOMPARE(mkfifo(f.Path("pipe.zma").toLocal8Bit().constData(), 0600), 0);
    for (const auto& [name, reason] :
         {std::pair{"bad.frd", "bad.frd: line 3: 'loud' is not a number"},
          std::pair{"notes.txt", "notes.txt: name a .frd (response) or .zma (impedance) file"},
          std::pair{"pipe.zma",
                    "pipe.zma: cannot read the file: pipe.zma is not a regular file"}}) {
      f.Add(name);
      QCOMPARE(f.form.Status()->text(), QString(reason));
      QVERIFY(f.form.StatusIsError());
      QCOMPARE(f.state.graph.overlays.size(), std::size_t{1});
    }
    f.answers = {QString()};  // cancelled
    f.form.AddClick();
    QCOMPARE(f.state.graph.overlays.size(), std::size_t{1});
  }

  void theShiftIsReadAsEveryEntryIs() {
    Fixture f;
    f.Add("room.frd");
    struct Case {
      const char* typed;
      double stored;
      const char* shown;
    };
    // The stored value keeps its digits and only the field is rounded, -4.25 to -4.3. A decimal
    // comma or an empty field counts as 0.
    for (const Case& c : {Case{" -4.25", -4.25, "-4.3"}, Case{"6", 6.0, "6.0"},
                          Case{"3,5", 0.0, "0.0"}, Case{"", 0.0, "0.0"}}) {
      QLineEdit* field = f.form.ShiftEdit(0);
      field->setText(c.typed);
      // setText does not emit editingFinished, as pressing Enter or leaving the field would, so
      // the test emits it.
      emit field->editingFinished();
      QCOMPARE(f.state.graph.overlays[0].shiftDb, c.stored);
      QCOMPARE(field->text(), QString(c.shown));
    }
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestFormOverlay)
#include "test_form_overlay.moc"
