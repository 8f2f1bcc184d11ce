#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "files/windows/form_export.h"

namespace ducton {

class TestFormExport : public QObject {
  Q_OBJECT

  struct Fixture {
    AppState state;
    FormExport form{state, nullptr};
    QTemporaryDir dir;
    QStringList asked;    // suffixes the chooser was asked for
    QStringList answers;  // paths it hands back, in turn; "" cancels
    Fixture() {
      QVERIFY(Recompute(state.design, state.settings, state.results).ok);
      state.jobDescription.lines = {"Export job", "", ""};
      form.SetFileChooser([this](QWidget*, const FileDialogRequest& r) {
        asked << r.suffix;
        return answers.isEmpty() ? QString() : answers.takeFirst();
      });
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Check(std::initializer_list<ExportKind> kinds) {
      for (int i = 0; i < kExportKinds; ++i)
        form.Curve(static_cast<ExportKind>(i))->setChecked(false);
      for (ExportKind k : kinds) form.Curve(k)->setChecked(true);
    }
    std::string Expected(ExportKind kind, double re) const {
      return ExportFileText(kind, state.design, state.settings, state.results, state.jobDescription,
                            re)
          .text;
    }
  };

  static std::string Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }

 private slots:
  void startsWithResponseAndEightOhms() {
    Fixture f;
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("8.00"));
    QVERIFY(f.form.Curve(ExportKind::Response)->isChecked());
    QVERIFY(!f.form.Curve(ExportKind::Impedance)->isChecked());
    QVERIFY(!f.form.ExportButton()->autoDefault() && !f.form.ReturnButton()->autoDefault());
  }

  void writesEveryChosenCurveToItsOwnFile() {
    Fixture f;
    f.Check({ExportKind::Response, ExportKind::Cone, ExportKind::Pipe, ExportKind::Impedance});
    f.form.ResistanceEdit()->setText(" 6");
    f.answers = {f.Path("r.frd"), f.Path("c"), f.Path("p.frd"), f.Path("z.zma")};
    f.form.ExportClick();
    QCOMPARE(f.asked, QStringList({"frd", "frd", "frd", "zma"}));
    QCOMPARE(Read(f.Path("r.frd")), f.Expected(ExportKind::Response, 6.0));
    QCOMPARE(Read(f.Path("c.frd")), f.Expected(ExportKind::Cone, 6.0));  // suffix added
    QCOMPARE(Read(f.Path("p.frd")), f.Expected(ExportKind::Pipe, 6.0));
    QCOMPARE(Read(f.Path("z.zma")), f.Expected(ExportKind::Impedance, 6.0));
    QVERIFY(Read(f.Path("z.zma")).find("DC resistance: 6 ohms") != std::string::npos);
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("6.00"));
    QVERIFY(!f.form.StatusIsError());
    QCOMPARE(f.form.Status()->text(), QString("Saved: r.frd, c.frd, p.frd, z.zma"));
  }

  void refusesABadResistanceOrNoCurveWithoutAskingForFiles() {
    for (const char* text : {"abc", "0", "-8", "6,4", ""}) {
      Fixture f;
      f.Check({ExportKind::Impedance});
      f.form.ResistanceEdit()->setText(text);
      f.form.ExportClick();
      QVERIFY2(f.asked.isEmpty(), text);
      QVERIFY(f.form.StatusIsError());
      QVERIFY(f.form.Status()->styleSheet().contains("255, 0, 0"));
      QCOMPARE(f.form.ResistanceEdit()->text(), QString(text));  // left for the user to correct
    }
    Fixture f;
    f.Check({});
    f.form.ExportClick();
    QVERIFY(f.asked.isEmpty());
    QCOMPARE(f.form.Status()->text(), QString("No curve chosen"));
  }

  void aCancelStopsTheRestAndAFailedWriteKeepsTheOldFile() {
    Fixture f;
    f.Check({ExportKind::Cone, ExportKind::Pipe, ExportKind::Impedance});
    f.answers = {f.Path("c.frd"), ""};
    f.form.ExportClick();
    QCOMPARE(f.asked.size(), 2);
    QCOMPARE(f.form.Status()->text(), QString("Saved: c.frd"));
    QVERIFY(!QFile::exists(f.Path("p.frd")));

    // A folder where the file should go cannot be replaced; the old file next to it stays.
    QVERIFY(QDir(f.dir.path()).mkdir("taken.frd"));
    f.asked.clear();
    f.Check({ExportKind::Cone, ExportKind::Pipe});
    f.answers = {f.Path("taken.frd"), f.Path("p.frd")};
    f.form.ExportClick();
    QCOMPARE(f.asked.size(), 1);
    QVERIFY(f.form.StatusIsError());
    QVERIFY(f.form.Status()->text().startsWith("Disk error! taken.frd not saved"));
    QCOMPARE(Read(f.Path("c.frd")), f.Expected(ExportKind::Cone, 8.0));

    // Cancelling the next run leaves no word of the earlier error.
    f.answers = {""};
    f.form.ExportClick();
    QVERIFY(!f.form.StatusIsError());
    QCOMPARE(f.form.Status()->text(), QString());
  }

  void refusesResultsThatAreNotNumbers() {
    Fixture f;
    f.state.results = SweepResults{};
    f.answers = {f.Path("r.frd")};
    f.form.ExportClick();
    QVERIFY(f.asked.isEmpty());
    QVERIFY(f.form.StatusIsError());
    QVERIFY(f.form.Status()->text().contains("nothing exported"));
    QVERIFY(!QFile::exists(f.Path("r.frd")));
  }

  void everyTextFitsItsControl() {
    Fixture f;
    for (QWidget* w : f.form.findChildren<QWidget*>()) {
      if (qobject_cast<QLabel*>(w) == f.form.Status()) continue;
      if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
          qobject_cast<QPushButton*>(w)) {
        QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->property("text").toString()));
        QVERIFY2(w->geometry().bottom() < w->parentWidget()->height(),
                 qPrintable(w->property("text").toString()));
      }
    }
    // Long names must not push the status past its three lines.
    const QString longName = QString("a_rather_long_file_name_for_the_response_curve_%1.frd");
    f.Check({ExportKind::Response});
    f.answers = {f.dir.filePath("no_such_folder/") + longName.arg(0)};
    f.form.ExportClick();
    QVERIFY(f.form.StatusIsError());
    QVERIFY(f.form.Status()->heightForWidth(f.form.Status()->width()) <= f.form.Status()->height());
    const QString status = f.form.Status()->text();
    QVERIFY(status.endsWith("No such file or directory"));
    const QString firstLine = status.left(status.indexOf(" not saved"));
    QVERIFY(firstLine.contains(QChar(0x2026)));
    QVERIFY(f.form.Status()->fontMetrics().horizontalAdvance(firstLine) <=
            f.form.Status()->width());

    f.Check({ExportKind::Response, ExportKind::Cone, ExportKind::Pipe, ExportKind::Impedance});
    f.answers.clear();
    for (int i = 1; i <= 4; ++i) f.answers << f.Path(longName.arg(i));
    f.form.ExportClick();
    QCOMPARE(f.form.Status()->text(), QString("Saved: 4 files"));
    QVERIFY(QFile::exists(f.Path(longName.arg(4))));
  }

  void enterInTheFieldDoesNotExport() {
    Fixture f;
    f.form.ShowFromMain(0);
    f.form.ResistanceEdit()->setFocus();
    f.form.ResistanceEdit()->setText("4");
    f.answers = {f.Path("r.frd")};
    QTest::keyClick(f.form.ResistanceEdit(), Qt::Key_Return);
    QVERIFY(f.asked.isEmpty());
    QCOMPARE(f.form.ResistanceEdit()->text(), QString("4.00"));
    QVERIFY(f.form.isVisible());
    f.form.ReturnButton()->click();
    QVERIFY(!f.form.isVisible());
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestFormExport)
#include "test_form_export.moc"
