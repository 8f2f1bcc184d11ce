/*
 * Drives the window that fits an impedance file through its own buttons and fields, and compares
 * what it shows and stores with the same steps done by direct calls. A prepared answer to the file
 * chooser opens a .zma file; the fit then appears in the result rows, the status line and the
 * chart, and the Use button carries it into the design and, if wanted, a speaker database. The
 * expected side calls FitImpedance, DriverFromFit and PutFittedDriver itself, so the fit's
 * accuracy is not judged here.
 */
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

// Qt Test runs each private slot as a test, so the helpers stay outside that section. Tests that
// loop build a new Fixture in each pass where the design or the units change.
class TestFormFit : public QObject {
  Q_OBJECT

  struct Fixture {
    // Declared before the form, which is given a reference to it: members are built in this order
    // and destroyed in reverse.
    AppState state;
    FormFit form{state, nullptr};
    QTemporaryDir dir;
    QStringList answers;
    int driverWindowOpened = 0;
    const Driver& driver = kDrivers[2];
    // The start state is set before the form is shown, as showing fills the fields from the
    // design. The callbacks hold this object's address, so a Fixture must not be copied or moved.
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
    // click() does nothing on a disabled button, so a method that needs the second file has to be
    // chosen before that file is opened.
    void Open(const QString& name, bool second = false) {
      answers = {Path(name)};
      form.OpenButton(second)->click();
    }
    // Fits the file as read back, not the curve in memory: ZmaText keeps four decimals, and the
    // form sees only those.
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
    // 11 octaves of 24 points and the closing one: 11 * 24 + 1 = 265.
    QCOMPARE(f.form.Chart()->Measured(0)->count(), 265);
    QCOMPARE(f.form.Chart()->Fitted(0)->count(), 265);
    // Point 120 lies at 10 * 2^(120/24) = 320 Hz. The drawn height must be the model's magnitude
    // at that x.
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

  // An unusable range clears the results and disables the Use button, whereas a bad file leaves
  // the last fit in place.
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
    // An empty upper field is an open end, not an error: the range reaches the fit, which finds no
    // peak from 500 Hz up because the resonance is at 38 Hz.
    f.form.RangeEdit(false)->setText("500");
    f.form.RangeEdit(true)->setText("");
    f.form.FitButton()->click();
    QCOMPARE(f.form.Status()->text(), QString("no impedance peak inside the fit range"));
  }

  // Units change only what is shown: 6.4516 is the cm2 in a square inch and 28.317 the litres in a
  // cubic foot, while DriverFromFit gets cm2 either way and masses stay in grams.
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
      // Fits before the second file is there, so the form must ask for it. Opening that file then
      // fits at once, without another click.
      f.form.FitButton()->click();
      QCOMPARE(f.form.Status()->text(), QString("second impedance: open the second .zma file"));
      f.Open("heavy.zma", true);
      QCOMPARE(f.form.FileLabel(true)->text(), QString("Second impedance: heavy.zma"));
      const FittedDriver want = DriverFromFit(
          f.Expected(), {VasMethod::AddedMass, area, 10.0, 0.0, f.Expected({}, "heavy.zma")});
      QVERIFY(want.ok);
      QCOMPARE(f.Result(VasRow),
               QString::fromStdString(ShowNumber(*want.vasLitres, metric ? 1.0 : 28.317, 2, 0)));
      QCOMPARE(f.Result(MassRow), Two(*want.massGrams));
      QCOMPARE(f.form.Chart()->Fitted(1)->count(), 265);
    }
  }

  // The driver the batch tool gives for the same files: the design's own cone area and mass
  // while their fields show them unchanged, a typed one once the user changes it.
  void useTheseValuesPutsTheDriverInAsTheBatchToolDoes() {
    struct Case {
      VasMethod method;
      const char* fact;  // typed into the method's field; empty: as shown
      const char* area;  // typed into S(d); empty: as shown
      double grams, litres;
    };
    // An empty fact or area leaves the field as the form filled it, so the moving mass row expects
    // the design's own mass.
    const Case cases[] = {
        {VasMethod::None, "", "", 0.0, 0.0},           {VasMethod::MovingMass, "", "", 0.0, 0.0},
        {VasMethod::AddedMass, "10", "", 10.0, 0.0},   {VasMethod::KnownVas, "25", "", 0.0, 25.0},
        {VasMethod::KnownVas, "25", "150", 0.0, 25.0},
    };
    for (const Case& c : cases) {
      Fixture f;
      const Design before = f.state.design;
      f.Open("free.zma");
      f.form.Method(c.method)->click();
      if (*c.fact) f.form.FactEdit(c.method)->setText(c.fact);
      if (*c.area) f.form.ConeAreaEdit()->setText(c.area);
      if (c.method == VasMethod::AddedMass) f.Open("heavy.zma", true);
      f.form.FitButton()->click();
      // An untouched field stands for the design's full value. Its text is rounded to two
      // decimals, and an area read back from it could miss the wanted DriverData.
      const double area = *c.area ? std::stod(c.area) : PistonArea(before);
      const double grams =
          c.method == VasMethod::MovingMass ? before.DriverData[MassSlot] : c.grams;
      const ImpedanceFit second =
          c.method == VasMethod::AddedMass ? f.Expected({}, "heavy.zma") : ImpedanceFit{};
      const FittedDriver fitted =
          DriverFromFit(f.Expected(), {c.method, area, grams, c.litres, second});
      QVERIFY(fitted.ok);
      Design want = before;
      PutFittedDriver(want, fitted);
      f.form.UseButton()->click();
      QCOMPARE(f.state.design.DriverData, want.DriverData);
      // The fitted resistance is above 0, so value_or(0) makes a missing one fail the comparison.
      QCOMPARE(f.state.importedDcResistance.value_or(0), fitted.fit.re);
      QVERIFY(!f.state.graph.GraphCurrent);
      QCOMPARE(f.driverWindowOpened, 1);
      // isHidden() reads the widget's own flag; isVisible() would also be false whenever the
      // window itself is not on screen.
      QVERIFY(f.form.DatabaseBox()->isHidden());
    }
  }

  // A fit that may be wrong says why, in the status line, and its values can still be used;
  // a range too narrow to fit, or a file that is no .zma, is refused.
  void aDoubtfulFitWarnsAndAnUnfittableOneIsRefused() {
    Fixture f;
    Driver coilless = kDrivers[3];
    coilless.leMh = 0.0;
    f.Save("coilless.zma", ZmaText(Measure(coilless, {}, true, 5)));
    f.Open("coilless.zma");
    QCOMPARE(f.form.Status()->text(),
             QString("Warning: L(e) came out at 0.000001 mH, the least the fit allows: widen the "
                     "fit range or check the file"));
    QVERIFY(!f.form.StatusIsError());
    QVERIFY(f.form.UseButton()->isEnabled());

    f.Save("dense.zma", ZmaText(Measure(f.driver, {}, true, 4, 96)));
    // The range is typed first, because opening the file fits at once with what the fields hold.
    f.form.RangeEdit(false)->setText("35");
    f.form.RangeEdit(true)->setText("42");
    f.Open("dense.zma");
    QCOMPARE(f.form.Status()->text(),
             QString("the fit range's points span 35.1 to 41.8 Hz; the fit needs an octave at "
                     "least"));
    QVERIFY(f.form.StatusIsError());
    QVERIFY(!f.form.UseButton()->isEnabled());

    // The text is a proper impedance table; the name's ending alone gets it refused. dense.zma
    // stays loaded although its range could not be fitted.
    f.Save("free.frd", ZmaText(Measure(f.driver, {}, true, 1)));
    f.Open("free.frd");
    QCOMPARE(f.form.Status()->text(), QString("free.frd: name a .zma (impedance) file"));
    QCOMPARE(f.form.FileLabel(false)->text(), QString("dense.zma"));
  }

  // The box needs a database with an open file, and the form looks for one when it is shown, hence
  // the repeated ShowFromMain.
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
      // Cells are given as column, then row: this selects row 3, and {0, 3} further down is that
      // row's label.
      database.SelectCell({1, 3});
      f.form.ShowFromMain(0);
      QVERIFY(!f.form.DatabaseBox()->isHidden());
      QCOMPARE(f.form.DatabaseBox()->text(), QString("Also into row 3 of drivers.dta"));
      f.Open("free.zma");
      f.form.DatabaseBox()->setChecked(checked);
      // A copy, since the click may write into this row. Only the values and the label depend on
      // the box; the manufacturer stays either way.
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
