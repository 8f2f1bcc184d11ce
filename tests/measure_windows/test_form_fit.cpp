#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QtTest>

#include "entry/completion.h"
#include "entry/numbers.h"
#include "files/safe_save.h"
#include "files/speaker_database.h"
#include "files/windows/form_d.h"
#include "graph/main_state.h"
#include "measure/windows/fit_chart.h"
#include "measure/windows/form_fit.h"
#include "tests/measure/synthetic_impedance.h"

namespace ducton {

class TestFormFit : public QObject {
  Q_OBJECT

  struct Fixture {
    AppState state;
    FormFit form{state, nullptr};
    QTemporaryDir dir;
    QStringList answers;
    int driverWindowOpened = 0;
    const Driver& driver = kDrivers[2];
    Fixture() {
      SetStartState(state);
      form.SetFileChooser([this](QWidget*, const FileDialogRequest&) {
        return answers.isEmpty() ? QString() : answers.takeFirst();
      });
      form.SetDriverWindowOpener([this] { ++driverWindowOpened; });
      Save("free.zma", ZmaText(Measure(driver, {}, true, 1)));
      Save("heavy.zma", ZmaText(Measure(driver, {10.0, 0.0}, true, 2)));
      Save("bad.zma", "* x\n10 6.1 0\n20 -3 0\n");
      form.ShowFromMain(0);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Save(const QString& name, const std::string& text) {
      QVERIFY(SafeSave(Path(name).toStdString(), text).ok());
    }
    void Open(const QString& name, bool second = false) {
      answers = {Path(name)};
      form.OpenButton(second)->click();
    }
    ImpedanceFit Expected(FitRange range = {}, const char* name = "free.zma") const {
      return FitImpedance(
          ReadMeasurementFile(Path(name).toStdString(), MeasurementKind::Impedance).measurement,
          range);
    }
    QString Result(FitResult row) const { return form.Result(row)->text(); }
  };

  static QString Two(double v) { return QString::fromStdString(ShowNumber(v, 1.0, 2, 0)); }
  static QString Three(double v) { return QString::fromStdString(ShowNumber(v, 1.0, 3, 0)); }

 private slots:
  void aMeasurementIsFittedAndDrawnAsSoonAsItIsOpened() {
    Fixture f;
    QCOMPARE(f.Result(ReRow), QString("-"));
    QVERIFY(!f.form.UseButton()->isEnabled());
    f.Open("free.zma");
    const ImpedanceFit want = f.Expected();
    QCOMPARE(f.form.FileLabel(false)->text(), QString("free.zma"));
    QCOMPARE(f.Result(ReRow), Two(want.re));
    QCOMPARE(f.Result(FsRow), Two(want.fs));
    QCOMPARE(f.Result(QmsRow), Three(want.qms));
    QCOMPARE(f.Result(QesRow), Three(want.qes));
    QCOMPARE(f.Result(QtsRow), Three(want.qts));
    QCOMPARE(f.Result(LeRow), Three(want.le * 1000.0));
    QCOMPARE(f.Result(ErrorRow), Three(want.rmsError));
    QCOMPARE(f.Result(VasRow), QString("-"));  // nothing more is known
    QVERIFY(f.form.UseButton()->isEnabled());
    QCOMPARE(f.form.Chart()->Measured(0)->count(), 265);
    QCOMPARE(f.form.Chart()->Fitted(0)->count(), 265);
    const QPointF peak = f.form.Chart()->Fitted(0)->at(120);
    QCOMPARE(peak.y(), std::abs(FittedImpedance(want, peak.x())));

    // A bad file loads nothing: the fit stays.
    f.Open("bad.zma");
    QCOMPARE(f.form.Status()->text(),
             QString("bad.zma: line 3: the impedance must be above 0 ohms"));
    QVERIFY(f.form.StatusIsError());
    QCOMPARE(f.form.FileLabel(false)->text(), QString("free.zma"));
    QCOMPARE(f.Result(FsRow), Two(want.fs));
  }

  void theRangeCanBeNarrowedAndABadOneSaysSo() {
    Fixture f;
    f.Open("free.zma");
    f.form.RangeEdit(false)->setText("20");
    f.form.RangeEdit(true)->setText("2000");
    f.form.FitButton()->click();
    QCOMPARE(f.Result(LeRow), Three(f.Expected({20, 2000}).le * 1000.0));
    QCOMPARE(f.form.Status()->text(), QString());
    for (const auto& [lo, hi] : {std::pair{"2000", "20"}, std::pair{"x", ""}}) {
      f.form.RangeEdit(false)->setText(lo);
      f.form.RangeEdit(true)->setText(hi);
      f.form.FitButton()->click();
      QVERIFY(f.form.StatusIsError());
      QVERIFY(f.form.Status()->text().startsWith("The fit range must be two numbers in Hz"));
      QCOMPARE(f.Result(ReRow), QString("-"));
      QVERIFY(!f.form.UseButton()->isEnabled());
    }
    f.form.RangeEdit(false)->setText("500");
    f.form.RangeEdit(true)->setText("");
    f.form.FitButton()->click();
    QCOMPARE(f.form.Status()->text(), QString("no impedance peak inside the fit range"));
  }

  void anAddedMassGivesVasInTheShownUnits() {
    for (bool metric : {true, false}) {
      Fixture f;
      if (!metric) ToggleMetricUnits(f.state);
      f.form.ShowFromMain(0);
      QCOMPARE(f.form.Method(VasMethod::KnownVas)->text(),
               QString(metric ? "V(as) - liters" : "V(as) - cu ft"));
      const double area = PistonArea(f.state.design);
      QCOMPARE(f.form.ConeAreaEdit()->text(),
               QString::fromStdString(ShowNumber(area, metric ? 1.0 : 6.4516, 2, 0)));
      f.Open("free.zma");
      f.form.Method(VasMethod::AddedMass)->click();
      QVERIFY(f.form.OpenButton(true)->isEnabled());
      f.form.FactEdit(VasMethod::AddedMass)->setText("10");
      f.form.FitButton()->click();
      QCOMPARE(f.form.Status()->text(), QString("second impedance: open the second .zma file"));
      f.Open("heavy.zma", true);
      QCOMPARE(f.form.FileLabel(true)->text(), QString("Second impedance: heavy.zma"));
      const double typedArea = *ReadNumber(f.form.ConeAreaEdit()->text().toStdString());
      const FittedDriver want =
          DriverFromFit(f.Expected(), {VasMethod::AddedMass, typedArea * (metric ? 1.0 : 6.4516),
                                       10.0, 0.0, f.Expected({}, "heavy.zma")});
      QVERIFY(want.ok);
      QCOMPARE(f.Result(VasRow),
               QString::fromStdString(ShowNumber(*want.vasLitres, metric ? 1.0 : 28.317, 2, 0)));
      QCOMPARE(f.Result(MassRow), Two(*want.massGrams));
      QCOMPARE(f.form.Chart()->Fitted(1)->count(), 265);
    }
  }

  void useTheseValuesPutsTheDriverInAsTypedEntries() {
    Fixture f;
    f.Open("free.zma");
    f.form.Method(VasMethod::KnownVas)->click();
    f.form.FactEdit(VasMethod::KnownVas)->setText("25");
    f.form.FitButton()->click();
    Design want = f.state.design;
    PutFittedDriver(want, f.form.Driver());
    f.form.UseButton()->click();
    QCOMPARE(f.state.design.DriverData, want.DriverData);
    QCOMPARE(f.state.design.DriverData[VasSlot], 25.0);
    QCOMPARE(f.state.importedDcResistance.value_or(0), f.form.Driver().fit.re);
    QVERIFY(!f.state.graph.GraphCurrent);
    QCOMPARE(f.driverWindowOpened, 1);
    QVERIFY(f.form.DatabaseBox()->isHidden());
  }

  void aDatabaseWithAFileOpenGetsTheRowToo() {
    for (bool checked : {true, false}) {
      Fixture f;
      FormD database(f.state, nullptr);
      SpeakerDatabase db;
      ClearSpeakerDatabase(db);
      f.Save("drivers.dta", WriteSpeakerDatabase(db));
      f.form.SetDatabase(&database);
      f.form.ShowFromMain(0);
      QVERIFY(f.form.DatabaseBox()->isHidden());  // no file yet
      database.OpenDatabaseFile(f.Path("drivers.dta"));
      database.SelectCell({1, 3});
      f.form.ShowFromMain(0);
      QVERIFY(!f.form.DatabaseBox()->isHidden());
      QCOMPARE(f.form.DatabaseBox()->text(), QString("Also into row 3 of drivers.dta"));
      f.Open("free.zma");
      f.form.DatabaseBox()->setChecked(checked);
      const SpeakerRecord before = database.Database().rows[3];
      f.form.UseButton()->click();
      const SpeakerRecord& row = database.Database().rows[3];
      QCOMPARE(row.values == f.state.design.DriverData, checked);
      QCOMPARE(row.manufacturer, before.manufacturer);
      QCOMPARE(database.CellText({0, 3}), QString(checked ? "New" : "   3"));
    }
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestFormFit)
#include "test_form_fit.moc"
