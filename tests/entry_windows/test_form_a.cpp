/*
 * Drives the speaker data window with real key presses, clicks and window changes, then compares
 * the stored driver values with the texts on show. Each test builds its own Fixture, in which the
 * form works directly on a shared AppState, so a test can change the state behind the form's back
 * and read the result of an entry from it. An entry travels from the typed text through a commit,
 * which replaces unusable numbers, to completions that derive the dependent values. The form picks
 * up changed state and units when it is activated, so tests set these first and call Activate
 * afterwards. Several tests count commits, because leaving a field by any route must commit it
 * once and no more.
 */
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <vector>

#include "entry/completion.h"
#include "entry/numbers.h"
#include "entry/windows/form_a.h"
#include "tests/entry_windows/window_helpers.h"

using namespace ducton;
using namespace ducton::testing;

// Qt Test runs each private slot as a test of its own, except that a slot whose name ends in _data
// only supplies the rows for the slot it is named after.
class FormATest : public QObject {
  Q_OBJECT

  struct Fixture {
    // Declared first so that it is destroyed last, after the form that refers to it.
    AppState state;
    QWidget main;
    FormA form{state, &main};
    // The main window is shown at once so that tests can click it to take the activation away from
    // the form. The form stays hidden until a test activates it.
    Fixture() {
      main.resize(300, 200);
      main.show();
    }
  };

  // Slots 0 to 10 index DriverData as well as the fields. The cone area has no slot, so its field
  // is reached through Edit00 instead.
  static QString Shown(FormA& f, int slot) { return f.Edit(slot)->text(); }

 private slots:
  // The shown cone area agrees with the diameter: 133 mm is 13.3 cm, and pi / 4 * 13.3 * 13.3
  // gives 138.93 sq cm. Numbers are padded on the left to ten characters, which is why the
  // expected texts start with blanks.
  void startValuesAreConsistentAndShown() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    QCOMPARE(f.form.windowTitle(), QString("Speaker Data"));
    QCOMPARE(f.form.findChild<QLabel*>("Label11")->text(), QString("Default"));
    QCOMPARE(f.form.Edit00()->text(), QString("    138.93"));
    QCOMPARE(Shown(f.form, 0), QString("    133.00"));
    QCOMPARE(Shown(f.form, 9), QString("      0.45"));
    QCOMPARE(Shown(f.form, 10), QString("     20.93"));
    QVERIFY(f.form.EntriesOk()->hasFocus());
    QCOMPARE(f.form.findChild<QLabel*>("Label00")->text(), QString("S(d) - sq cm"));
    QCOMPARE(f.form.findChild<QLabel*>("Label10")->text(), QString("V(as) - liters"));
  }

  void everyLabelInBothUnitsTakenOnActivation() {
    const char* names[12] = {"Label00", "Label0", "Label1", "Label2", "Label3", "Label4",
                             "Label5",  "Label6", "Label7", "Label8", "Label9", "Label10"};
    const char* metric[12] = {"S(d) - sq cm",
                              "Piston diameter - mm",
                              "Moving mass - gm",
                              "Free air resonance - Hz",
                              "(BL)-squared / R",
                              "Millihenries / R",
                              "Min. impedance / R",
                              "Q(ms)",
                              "Max. input - watts",
                              "Peak excursion - mm",
                              "Q (ts)",
                              "V(as) - liters"};
    const char* english[12] = {"S(d) - sq in",
                               "Piston diameter - in",
                               "Moving mass - gm",
                               "Free air resonance - Hz",
                               "(BL)-squared / R",
                               "Millihenries / R",
                               "Min. impedance / R",
                               "Q(ms)",
                               "Max. input - watts",
                               "Peak excursion - in",
                               "Q (ts)",
                               "V(as) - cu ft"};
    Fixture f;
    // Going to English and back shows that the labels are rewritten in both directions, not merely
    // set once.
    for (bool inMetric : {true, false, true}) {
      f.state.units.MetricUnits = inMetric;
      // The conversion factors are kept apart from the MetricUnits flag, so they have to be
      // refreshed after the flag changes and before the form reads them.
      SetUnitFactors(f.state.units);
      QVERIFY(Activate(&f.form));
      for (int i = 0; i < 12; ++i) {
        QCOMPARE(f.form.findChild<QLabel*>(names[i])->text(),
                 QString(inMetric ? metric[i] : english[i]));
      }
      // The same area in both units: 138.93 / 6.4516 = 21.53.
      QCOMPARE(f.form.Edit00()->text(), QString(inMetric ? "    138.93" : "     21.53"));
      // Takes the activation away, so that the next Activate is a real change of window and the
      // form reads the state again.
      QVERIFY(ClickMainWindow(&f.main, &f.form));
    }
  }

  void typedValuesRunTheirCompletions() {
    {  // cone area: new diameter, V(as) from the unchanged mass
      Fixture f;
      QVERIFY(Activate(&f.form));
      TypeAndTab(f.form.Edit00(), "500");
      const auto& dd = f.state.design.DriverData;
      // The diameter of a 500 sq cm circle is sqrt(4 * 500 / pi) = 25.2313 cm, or 252.313 mm.
      QVERIFY(std::abs(dd[0] - 252.313) < 5e-4);
      QCOMPARE(Shown(f.form, 0), QString("    252.31"));
      QCOMPARE(f.form.Edit00()->text(), QString("    500.00"));
      QCOMPARE(dd[1], 16.0);
      // Repeating the completion on a copy of the committed design must give the value already
      // stored, which shows that V(as) was derived from the new diameter.
      Design expected = f.state.design;
      VasFromMass(expected);
      QCOMPARE(dd[10], expected.DriverData[10]);
      QCOMPARE(Shown(f.form, 10), f.form.Edit(10)->text());
      // V(as) starts at 20.93, so this proves that it really moved.
      QVERIFY(dd[10] > 60.0);
      QVERIFY(f.form.Edit(0)->hasFocus());
    }
    {  // Q(ts) at Q(ms): (BL)-squared / R floored at 0.01
      Fixture f;
      QVERIFY(Activate(&f.form));
      // When Q(ts) equals Q(ms) no electrical damping is left, and (BL)-squared / R would come out
      // as zero without the floor.
      TypeAndTab(f.form.Edit(9), "3.5");
      QCOMPARE(f.state.design.DriverData[3], 0.01);
      QCOMPARE(Shown(f.form, 3), QString("      0.01"));
    }
    {  // minimum impedance below 1.0
      Fixture f;
      QVERIFY(Activate(&f.form));
      TypeAndTab(f.form.Edit(5), "0.5");
      QCOMPARE(f.state.design.DriverData[5], 1.0);
      QCOMPARE(Shown(f.form, 5), QString("      1.00"));
    }
    {  // V(as) governs the mass; Q(ts) follows the mass
      Fixture f;
      QVERIFY(Activate(&f.form));
      TypeAndTab(f.form.Edit(10), "20.93");
      // V(as) goes inversely with the mass. The stored start value is about 20.9326 and is shown
      // as 20.93, so typing the rounded text gives 16 * 20.9326 / 20.93 = 16.002.
      QVERIFY(std::abs(f.state.design.DriverData[1] - 16.002) < 5e-4);
      QCOMPARE(Shown(f.form, 1), QString("     16.00"));
      QCOMPARE(Shown(f.form, 9), QString("      0.45"));
    }
    {  // resonance: V(as) and Q(ts) both follow
      Fixture f;
      QVERIFY(Activate(&f.form));
      TypeAndTab(f.form.Edit(2), "30");
      Design expected = f.state.design;
      expected.DriverData[2] = 30;
      // Both completions start from the mass and (BL)-squared / R, which a new resonance leaves
      // alone. V(as) goes with the inverse square of the resonance, so 45 to 30 Hz multiplies it
      // by 2.25.
      VasFromMass(expected);
      QtsFromBl(expected);
      QCOMPARE(f.state.design.DriverData[10], expected.DriverData[10]);
      QCOMPARE(f.state.design.DriverData[9], expected.DriverData[9]);
      QCOMPARE(f.state.design.DriverData[1], 16.0);
    }
  }

  void unreadableAndOddTextsAreReplaced_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    // The text is refused as a whole: the 1 before the comma is not taken as the number.
    QTest::newRow("comma") << "1,5" << 0.001;
    QTest::newRow("trailing blank") << "2.5 " << 0.001;
    QTest::newRow("below floor") << "0.0005" << 0.001;
    // The largest double is about 1.8e308.
    QTest::newRow("beyond double") << "1e400" << 0.001;
    // Just the first 31 characters are read, so the last digit is dropped and the number is a
    // tenth of what was typed.
    QTest::newRow("32 digits") << "12345678901234567890123456789012"
                               << 1234567890123456789012345678901.0;
    // The cut after 31 characters falls right behind 2.50, so the letters never reach the number
    // reader. Letters within the first 31 characters would spoil the entry.
    QTest::newRow("31 then letters") << "0000000000000000000000000002.50xyz" << 2.5;
    QTest::newRow("leading blanks") << "  -2.5E-1" << 0.001;
    QTest::newRow("exponent") << "1e3" << 1000.0;
  }
  void unreadableAndOddTextsAreReplaced() {
    QFETCH(QString, text);
    QFETCH(double, stored);
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeAndTab(f.form.Edit(4), text);
    QCOMPARE(f.state.design.DriverData[4], stored);
  }

  // Both texts end at the smallest diameter, 0.001 mm, from which V(as) comes out far below the
  // two decimals shown.
  void coneAreaZeroOrUnreadableGivesTinyDiameter() {
    for (const char* text : {"0", "abc"}) {
      Fixture f;
      QVERIFY(Activate(&f.form));
      TypeAndTab(f.form.Edit00(), text);
      QCOMPARE(f.state.design.DriverData[0], 0.001);
      QCOMPARE(Shown(f.form, 10), QString("      0.00"));
    }
  }

  void englishModeShowsAndCommitsInEnglishUnits() {
    Fixture f;
    f.state.units.MetricUnits = false;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    QCOMPARE(f.form.findChild<QLabel*>("Label00")->text(), QString("S(d) - sq in"));
    QCOMPARE(f.form.findChild<QLabel*>("Label0")->text(), QString("Piston diameter - in"));
    QCOMPARE(f.form.findChild<QLabel*>("Label8")->text(), QString("Peak excursion - in"));
    QCOMPARE(f.form.findChild<QLabel*>("Label10")->text(), QString("V(as) - cu ft"));
    QCOMPARE(f.form.Edit00()->text(), QString("     21.53"));
    QCOMPARE(Shown(f.form, 10), QString("      0.74"));
    f.form.Edit(10)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.form.Edit(10), Qt::Key_Tab);
    // The field was not edited, yet leaving it commits the rounded text it shows: 0.74 * 28.317 =
    // 20.95458 liters, in place of the 20.93 held before.
    QVERIFY(std::abs(f.state.design.DriverData[10] - 20.95458) < 1e-9);
    // the floor applies in shown units: 0 inches becomes 0.001 in = 0.0254 mm
    TypeAndTab(f.form.Edit(8), "0");
    QVERIFY(std::abs(f.state.design.DriverData[8] - 0.0254) < 1e-12);
  }

  void enterWalksTheFieldsThenReachesEntriesOk() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    f.form.Edit00()->setFocus(Qt::MouseFocusReason);
    // Enter both commits the field and moves the focus on, and the loss of focus that follows must
    // not add a second commit.
    QSignalSpy commits(f.form.Edit00(), &EntryField::Committed);
    QTest::keyClick(f.form.Edit00(), Qt::Key_Return);
    QCOMPARE(commits.count(), 1);
    for (int slot = 0; slot <= 10; ++slot) {
      QVERIFY2(f.form.Edit(slot)->hasFocus(), qPrintable(QString("Edit%1").arg(slot)));
      QTest::keyClick(f.form.Edit(slot), Qt::Key_Return);
    }
    QVERIFY(f.form.EntriesOk()->hasFocus());
    QVERIFY(f.form.isVisible());  // Enter in a field never clicked the button
    QTest::keyClick(f.form.EntriesOk(), Qt::Key_Return);
    QVERIFY(!f.form.isVisible());  // the focused button itself takes Enter
  }

  // Escape leaves as the close box does: the field being typed in is committed first.
  void escapeCommitsAndLeaves() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    // TypeInto leaves the focus in the field, so nothing is committed until Escape is pressed.
    TypeInto(f.form.Edit(2), "50");
    QSignalSpy commits(f.form.Edit(2), &EntryField::Committed);
    QTest::keyClick(f.form.Edit(2), Qt::Key_Escape);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(commits.count(), 1);
    QCOMPARE(f.state.design.DriverData[2], 50.0);
    // The resonance rises from 45 to 50 Hz, so V(as) shrinks by the square of 45 / 50, to about
    // 16.96.
    QVERIFY(std::abs(f.state.design.DriverData[10] - 20.9326 * 45 * 45 / (50.0 * 50)) < 1e-3);
    // The main window becomes active through later events, so this has to be retried instead of
    // checked once.
    QTRY_COMPARE(QApplication::activeWindow(), &f.main);
  }

  // A number wider than its field shows its start, and the whole of it in the tooltip.
  void clippedNumbersShowTheirStart() {
    Fixture f;
    // With two decimals this takes 24 characters, well beyond the field's ten.
    f.state.design.DriverData[10] = 1e20;
    QVERIFY(Activate(&f.form));
    QLineEdit* vas = f.form.Edit(10);
    QCOMPARE(vas->text(), QString::fromStdString(ShowNumber(1e20, 1.0, 2, 10)));
    QCOMPARE(vas->cursorPosition(), 0);
    QCOMPARE(vas->toolTip(), vas->text().trimmed());
    QVERIFY(f.form.Edit(2)->toolTip().isEmpty());  // a number that fits needs none
    // On pixels: the leading "1" stands at the field's left, not cut off.
    const QImage image = vas->grab().toImage();
    // Starting at the image width means that no ink has been found yet, so a blank field fails the
    // check below. The scan goes column by column from the left and leaves out the frame: two rows
    // or columns of border pixels could otherwise count as ink.
    int firstInk = image.width();
    for (int x = 0; x < image.width() && firstInk == image.width(); ++x)
      for (int y = 4; y < image.height() - 4; ++y)
        if (qGray(image.pixel(x, y)) < 100 && x > 2) {
          firstInk = x;
          break;
        }
    QVERIFY2(firstInk < 12, qPrintable(QString::number(firstInk)));
  }

  // The window opens with its focus on "Entries OK", and the focus is drawn.
  void focusIsShownFromTheStart() {
    Fixture f;
    f.form.ShowFromMain(0);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.form; }));
    QPushButton* ok = f.form.EntriesOk();
    QVERIFY(ok->hasFocus());
    // Qt styles use this attribute to decide whether the focus frame is drawn before any key has
    // been pressed.
    QVERIFY(f.form.testAttribute(Qt::WA_KeyboardFocusChange));
    // Grabbed while the button has the focus, as a reference for the picture without it.
    const QImage focused = ok->grab().toImage();
    f.form.Edit(1)->setFocus();
    QVERIFY(ok->grab().toImage() != focused);  // the frame is on the pixels
    QVERIFY(!(f.form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(f.form.windowFlags() & Qt::WindowCloseButtonHint);
  }

  void tabOrderFollowsTheFields() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    f.form.Edit00()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.form.Edit00(), Qt::Key_Tab);
    for (int slot = 0; slot <= 10; ++slot) {
      QVERIFY(f.form.Edit(slot)->hasFocus());
      QTest::keyClick(f.form.Edit(slot), Qt::Key_Tab);
    }
    QVERIFY(f.form.EntriesOk()->hasFocus());
  }

  void clickOnMainWindowCommitsTheFocusedFieldOnce() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeInto(f.form.Edit(10), "20.93");
    QSignalSpy commits(f.form.Edit(10), &EntryField::Committed);
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    // Lets events still in the queue run, so that a late second commit would be counted.
    QCoreApplication::processEvents();
    QCOMPARE(commits.count(), 1);
    QVERIFY(std::abs(f.state.design.DriverData[1] - 16.002) < 5e-4);
    // shown again: the next activation must not commit the field a second time
    QVERIFY(Activate(&f.form));
    QVERIFY(f.form.EntriesOk()->hasFocus());
    QCOMPARE(commits.count(), 1);
  }

  void closeBoxCommitsTheFocusedFieldOnceAndLeaves() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeInto(f.form.Edit(6), "5");
    QSignalSpy commits(f.form.Edit(6), &EntryField::Committed);
    // Closing hides the form while the field still has the focus, so the commit has to come from
    // the closing itself.
    f.form.close();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.main; }));
    QCoreApplication::processEvents();
    QVERIFY(!f.form.isVisible());
    QCOMPARE(commits.count(), 1);
    QCOMPARE(f.state.design.DriverData[6], 5.0);
    // 0.450025 is the Q(ts) of the start-up design, which follows from Q(ms) in slot 6.
    QVERIFY(f.state.design.DriverData[9] != 0.450025);  // with its completion
  }

  void mainWindowActivationSeesTheCommittedValue() {
    // The main window recomputes as soon as it is activated, which Qt reports before the
    // dialog's deactivation: the field must be committed by then.
    Fixture f;
    double massSeen = 0;
    // Reads the mass at the moment the main window is activated, not after the events have
    // settled.
    ActivationProbe probe([&] { massSeen = f.state.design.DriverData[1]; });
    f.main.installEventFilter(&probe);
    QVERIFY(Activate(&f.form));
    TypeInto(f.form.Edit(10), "30");
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    QCOMPARE(massSeen, f.state.design.DriverData[1]);
    // 16 is the start mass. A different value shows that the completion had run by then too, not
    // just the storing of V(as).
    QVERIFY(massSeen != 16.0);
  }

  // Edit00 has no slot of its own in DriverData: its commit is stored as a diameter, so it is
  // checked apart from the numbered fields.
  void clickOnMainWindowCommitsTheConeArea() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeInto(f.form.Edit00(), "500");
    QSignalSpy commits(f.form.Edit00(), &EntryField::Committed);
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    QCoreApplication::processEvents();
    QCOMPARE(commits.count(), 1);
    QVERIFY(std::abs(f.state.design.DriverData[0] - 252.313) < 5e-4);
  }

  void leavingEntriesOkMarksTheGraphStale() {
    Fixture f;
    f.state.graph.GraphCurrent = true;
    QVERIFY(Activate(&f.form));
    // The button already has the focus when the form opens, so this click does not move it.
    QTest::mouseClick(f.form.EntriesOk(), Qt::LeftButton);
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.state.graph.GraphCurrent);  // opened and closed without moving the focus

    QVERIFY(Activate(&f.form));
    // Moving off the button is enough to mark the graph stale, even though no value has changed.
    QTest::keyClick(f.form.EntriesOk(), Qt::Key_Tab);
    QVERIFY(!f.state.graph.GraphCurrent);
  }

  void activationShowsWhatOthersStored() {
    Fixture f;
    f.state.design.DriverData[7] = 250;
    f.state.design.texts.model = "<b>W300</b>";  // a model text from a file, not markup
    QVERIFY(Activate(&f.form));
    QCOMPARE(Shown(f.form, 7), QString("    250.00"));
    auto* model = f.form.findChild<QLabel*>("Label11");
    QCOMPARE(model->text(), QString("<b>W300</b>"));
    QCOMPARE(model->textFormat(), Qt::PlainText);
  }

  // A label normally asks for room for its whole text, so 200 wide letters would stretch the
  // window if the layout gave in to it.
  void longModelTextKeepsTheWindowsWidth() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    const int width = f.form.width();
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    f.state.design.texts.model = std::string(200, 'W');
    QVERIFY(Activate(&f.form));
    QCoreApplication::processEvents();
    QCOMPARE(f.form.width(), width);
    QCOMPARE(f.form.findChild<QLabel*>("Label11")->text().size(), 200);
  }

  // A blank database row copied into the design: code 0 ends the shown text, never the data.
  void modelLabelEndsAtTheFirstCodeZero() {
    Fixture f;
    auto* model = f.form.findChild<QLabel*>("Label11");
    // The second text is built with its length, 4 + 2 + 4 = 10 characters. Without it the string
    // would end at the first zero and the case would test nothing.
    const std::pair<std::string, QString> cases[] = {
        {std::string(1, '\0'), QString()},
        {std::string("W170\0\0junk", 10), QString("W170")},
        {std::string("W170"), QString("W170")},
    };
    for (const auto& [stored, shown] : cases) {
      f.state.design.texts.model = stored;
      QVERIFY(Activate(&f.form));
      QCOMPARE(model->text(), shown);
      QCOMPARE(f.state.design.texts.model, stored);
      QVERIFY(ClickMainWindow(&f.main, &f.form));
    }
  }

  // Typed one after another into every field, huge values leave no field without a number:
  // those whose derived values would overflow are taken as texts that are not numbers.
  void hugeEntriesNeverShowInfOrNan_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("text");
    QTest::newRow("1e300 metric") << true << "1e300";
    QTest::newRow("1e300 English") << false << "1e300";
    // Finite as typed but not once converted: 1e308 inches would be 2.54e309 mm, beyond what a
    // double holds.
    QTest::newRow("1e308 English") << false << "1e308";
  }
  void hugeEntriesNeverShowInfOrNan() {
    QFETCH(bool, metric);
    QFETCH(QString, text);
    Fixture f;
    f.state.units.MetricUnits = metric;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    std::vector<QLineEdit*> fields{f.form.Edit00()};
    for (int slot = 0; slot <= 10; ++slot) fields.push_back(f.form.Edit(slot));
    // The fields are not reset between entries, so each value meets the huge ones already
    // accepted. All fields are checked after each entry, because a completion can spoil a field
    // other than the typed one.
    for (QLineEdit* typed : fields) {
      TypeAndTab(typed, text);
      const QLineEdit* bad = FieldWithoutANumber(fields);
      QVERIFY2(!bad, qPrintable(typed->objectName() + ": " + (bad ? bad->objectName() : "")));
    }
    // The stored values are checked as well, since the fields show them divided by a unit factor.
    for (double v : f.state.design.DriverData) QVERIFY(std::isfinite(v));
  }

  void overflowingEntriesAreReplacedLikeUnreadableOnes() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeAndTab(f.form.Edit(0), "1e300");  // the cone area and V(as) would overflow
    QCOMPARE(f.state.design.DriverData[0], 0.001);
    QCOMPARE(Shown(f.form, 0), QString("      0.00"));
    TypeAndTab(f.form.Edit00(), "1e300");
    QCOMPARE(f.state.design.DriverData[0], 0.001);
    // Brings back an ordinary diameter, so that the mass is judged on its own and not together
    // with the tiny one.
    TypeAndTab(f.form.Edit(0), "133");
    TypeAndTab(f.form.Edit(1), "1e300");  // V(as) and Q(ts) stay finite: taken as typed
    QCOMPARE(f.state.design.DriverData[1], 1e300);
    TypeAndTab(f.form.Edit(2), "1e300");  // the stiffness would overflow
    QCOMPARE(f.state.design.DriverData[2], 0.001);
    QVERIFY(std::isfinite(f.state.design.DriverData[10]));
  }

  void zeroValuesFromAFileDoNotBreakTheCompletions() {
    Fixture f;
    f.state.design.DriverData[1] = 0;  // mass 0, as a job file may hold it
    f.state.design.DriverData[3] = 0;
    const double vas = f.state.design.DriverData[10];
    const double qts = f.state.design.DriverData[9];
    QVERIFY(Activate(&f.form));
    TypeAndTab(f.form.Edit(2), "40");  // VasFromMass and QtsFromBl meet the zeros
    // V(as) and Q(ts) keep their earlier values, because dividing by the zero mass would give no
    // number.
    QCOMPARE(f.state.design.DriverData[10], vas);
    QCOMPARE(f.state.design.DriverData[9], qts);
    TypeAndTab(f.form.Edit(9), "0.4");  // BlFromQts with mass 0
    QVERIFY(std::isfinite(f.state.design.DriverData[3]));
    QCOMPARE(f.state.design.DriverData[1], 0.0);  // file values are not floored
  }
};

// Supplies main() with a QApplication. The moc include below is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(FormATest)
#include "test_form_a.moc"
