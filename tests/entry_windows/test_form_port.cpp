/*
 * Drives the end port form with key presses, clicks and window activation, and checks what reaches
 * the design's slots as well as what the form shows. Each test builds its own fixture, activates
 * the form before using it and reads results from the shared state, so a form that only looks
 * right fails. Typed text counts once its field is left, by Tab or by a click on the main window.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>

#include "engine/drivers.h"
#include "engine/end_port.h"
#include "entry/windows/form_port.h"
#include "tests/entry_windows/window_helpers.h"

using namespace ducton;
using namespace ducton::testing;

class FormPortTest : public QObject {
  Q_OBJECT

  struct Fixture {
    // Members are built in this order and destroyed in reverse. The form refers to both others, so
    // it must be declared last.
    AppState state;
    QWidget main;
    FormPort form{state, &main};
    Fixture() {
      main.resize(300, 200);
      main.show();
    }
    double Area() const { return state.design.PipeData[PortAreaSlot]; }
    double Length() const { return state.design.PipeData[PortLengthSlot]; }
  };

 private slots:
  // An old job's design: no port, one driver, nothing to type in until "none" is unticked.
  void startsWithNoPortAndOneDriver() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    QCOMPARE(f.form.windowTitle(), QString("End port"));
    QVERIFY(f.form.NoPort()->isChecked());
    QCOMPARE(f.form.NoPort()->text(), QString("none"));
    QVERIFY(!f.form.AreaField()->isEnabled());
    QCOMPARE(f.form.AreaField()->text(), QString("      0.00"));
    QCOMPARE(f.form.DriverCountBox()->value(), 1);
    QVERIFY(!f.form.WiringList()->isEnabled());
    QVERIFY(f.form.EntriesOk()->hasFocus());
    QCOMPARE(f.form.AreaLabel()->text(), QString("Port area - sq cm"));
    QCOMPARE(f.form.LengthLabel()->text(), QString("Port length - m"));
  }

  // Unticking "none" starts the port as wide as the exit; ticking it again keeps the area for
  // the next time.
  void noneKeepsThePortForItsReturn() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    f.form.NoPort()->click();
    QCOMPARE(f.Area(), 90.0);
    QVERIFY(HasPort(f.state.design));
    QVERIFY(f.form.AreaField()->isEnabled());
    TypeAndTab(f.form.AreaField(), "40");
    TypeAndTab(f.form.LengthField(), "0.12");
    QCOMPARE(f.Area(), 40.0);
    QCOMPARE(f.Length(), 0.12);
    f.form.NoPort()->click();
    // Ticking "none" writes 0 to the stored area only. The 40 must therefore be remembered outside
    // the design, since its slot no longer holds it when the box is unticked.
    QCOMPARE(f.Area(), 0.0);
    QCOMPARE(f.Length(), 0.12);
    f.form.NoPort()->click();
    QCOMPARE(f.Area(), 40.0);
    QCOMPARE(f.form.AreaField()->text(), QString("     40.00"));
  }

  void entriesInEitherUnitsAndWhatIsNoPort_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("length");
    QTest::addColumn<double>("storedArea");
    QTest::addColumn<double>("storedLength");
    QTest::newRow("metric") << true << "25.5"
                            << "0.3" << 25.5 << 0.3;
    // The design is metric whatever is typed: 10 sq in x 6.4516 is 64.516 sq cm, and 1 ft is
    // 0.3048 m.
    QTest::newRow("english") << false << "10"
                             << "1" << 64.516 << 0.3048;
    QTest::newRow("an area of 0 is none") << true << "0"
                                          << "0.3" << 0.0 << 0.3;
    QTest::newRow("no number is none, a negative length 0") << true << "abc"
                                                            << "-2" << 0.0 << 0.0;
  }

  void entriesInEitherUnitsAndWhatIsNoPort() {
    QFETCH(bool, metric);
    QFETCH(QString, area);
    QFETCH(QString, length);
    QFETCH(double, storedArea);
    QFETCH(double, storedLength);
    Fixture f;
    f.state.units.MetricUnits = metric;
    // The factors follow from the flag, so this call comes after it, and both come before the
    // activation that fills the form.
    SetUnitFactors(f.state.units);
    // Starts with a port so that the fields accept typing, and so that an expected 0 must come
    // from the entry itself.
    f.state.design.PipeData[PortAreaSlot] = 50;
    QVERIFY(Activate(&f.form));
    QCOMPARE(f.form.AreaLabel()->text(),
             metric ? QString("Port area - sq cm") : QString("Port area - sq in"));
    // The length goes first because an area of 0 ticks "none", and the form then takes no more
    // typing.
    TypeAndTab(f.form.LengthField(), length);
    TypeAndTab(f.form.AreaField(), area);
    QVERIFY(std::fabs(f.Area() - storedArea) < 1e-9);
    QVERIFY(std::fabs(f.Length() - storedLength) < 1e-9);
    QCOMPARE(f.form.NoPort()->isChecked(), storedArea == 0.0);
  }

  // Leaving by a click on the main window commits the field being typed.
  void leavingCommitsTheFocusedField() {
    Fixture f;
    f.state.design.PipeData[PortAreaSlot] = 50;
    QVERIFY(Activate(&f.form));
    // No Tab follows, so the field still has the focus and only leaving the form can store 0.25.
    TypeInto(f.form.LengthField(), "0.25");
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    QCOMPARE(f.Length(), 0.25);
  }

  // The slots change only when the user chooses: an old job saved again keeps its 0s.
  void driversAreStoredOnlyWhenChosen() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    // The box showed 1 all along, yet the slot still holds 0: filling the form must not count as a
    // choice.
    QCOMPARE(f.state.design.DriverData[DriverCountSlot], 0.0);
    QCOMPARE(f.state.design.DriverData[WiringSlot], 0.0);
    QVERIFY(Activate(&f.form));
    f.form.DriverCountBox()->setValue(3);
    QCOMPARE(DriverCount(f.state.design), 3);
    QVERIFY(f.form.WiringList()->isEnabled());
    QVERIFY(!DriversInSeries(f.state.design));
    f.form.WiringList()->setFocus();
    QTest::keyClick(f.form.WiringList(), Qt::Key_Down);
    QVERIFY(DriversInSeries(f.state.design));
    f.form.DriverCountBox()->setValue(1);
    QVERIFY(!f.form.WiringList()->isEnabled());
  }

  // Every showing follows the design, which a job or the explorer may have changed meanwhile.
  void showsTheDesignAsItIsOnEveryActivation() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    // The form is hidden here, so these values have to be picked up when it is activated again.
    f.state.design.PipeData[PortAreaSlot] = 12.5;
    f.state.design.PipeData[PortLengthSlot] = 0.2;
    f.state.design.DriverData[DriverCountSlot] = 2;
    f.state.design.DriverData[WiringSlot] = 1;
    QVERIFY(Activate(&f.form));
    QVERIFY(!f.form.NoPort()->isChecked());
    QCOMPARE(f.form.AreaField()->text(), QString("     12.50"));
    QCOMPARE(f.form.LengthField()->text(), QString("      0.20"));
    QCOMPARE(f.form.DriverCountBox()->value(), 2);
    QCOMPARE(f.form.WiringList()->currentText(), QString("series"));
  }
};

// Builds a main with a QApplication. The .moc include below it supplies the meta-object code that
// a Q_OBJECT class declared in a .cpp file would otherwise lack.
QTEST_MAIN(FormPortTest)
#include "test_form_port.moc"
