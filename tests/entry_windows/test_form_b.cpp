/*
 * Exercises the pipe and coupling chamber window: its fields, its stuffing and taper lists, and
 * the total volume it shows. Each test builds a Fixture whose form and sections editor share one
 * AppState, then types or clicks and reads both the stored PipeData and the texts. An entry is
 * limited and stored, after which the taper, the volume or the stuffing preset that depends on it
 * is brought up to date. The stuffing kind decides which of slots 5 to 8 and 10 can be edited, and
 * the Special taper locks slots 1 to 4. Expected values are mostly worked out on a copy of the
 * design with the same engine functions, so the tests check that the window calls them, not their
 * formulas.
 */
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <vector>

#include "engine/sweep.h"
#include "entry/numbers.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "tests/engine/no_zero_design.h"
#include "tests/entry_windows/window_helpers.h"

using namespace ducton;
using namespace ducton::testing;

// Qt Test runs each private slot as a test, with the _data slots supplying rows to the slots they
// are named after.
class FormBTest : public QObject {
  Q_OBJECT

  struct Fixture {
    // Destroyed last, after the two windows that refer to it.
    AppState state;
    QWidget main;
    FormB form{state, &main};
    FormE editor{state, &main};
    Fixture() {
      main.resize(300, 200);
      // A known position away from the corner, since the sections editor is placed relative to the
      // main window.
      main.move(40, 30);
      main.show();
      // Must be done before a test chooses Special, as the form then opens this editor.
      form.SetSectionsEditor(&editor);
    }
  };

  static QString Shown(FormB& f, int slot) { return f.Edit(slot)->text(); }

  // Clicks the middle of the row instead of calling setCurrentRow, so that the choice also brings
  // the focus change and the handlers a user's click would. visualItemRect gives viewport
  // coordinates, hence the click on the viewport. The form has to be on show for the row to have a
  // place.
  static void Choose(QListWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }

 private slots:
  void startUpWindowShowsVolumeConeAreaAndLists() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    QCOMPARE(f.form.windowTitle(), QString(" Pipe / Coupling Chamber"));
    QCOMPARE(f.form.Edit12()->text(), QString("     37.13"));
    QCOMPARE(f.form.Edit11()->text(), QString("    138.93"));
    QCOMPARE(Shown(f.form, 1), QString("      1.65"));
    QCOMPARE(f.form.ListBox1()->count(), 7);
    QCOMPARE(f.form.ListBox1()->item(0)->text(), QString("  Acousta Stuf"));
    QCOMPARE(f.form.ListBox1()->item(6)->text(), QString("  Unlisted"));
    QCOMPARE(f.form.ListBox2()->item(2)->text(), QString("  Exponential"));
    QCOMPARE(f.form.ListBox2()->item(3)->text(), QString("  Special"));
    QCOMPARE(f.form.ListBox1()->currentRow(), 0);
    QCOMPARE(f.form.ListBox2()->currentRow(), 0);
    // With a listed stuffing these four come from the preset. The density stays open, because the
    // preset is worked out from it.
    for (int slot = 5; slot <= 8; ++slot) QVERIFY(!f.form.Edit(slot)->isEnabled());
    QVERIFY(f.form.Edit(10)->isEnabled());
    QVERIFY(f.form.Edit11()->isReadOnly() && f.form.Edit12()->isReadOnly());
    // the preset is not applied at start: the table's damping values stand
    QCOMPARE(Shown(f.form, 7), QString("      6.08"));
    // The label is empty as long as no element has a damping of its own.
    QCOMPARE(f.form.findChild<QLabel*>("Label10b")->text(), QString());
    QVERIFY(f.form.EntriesOk()->hasFocus());
  }

  void everyLabelInBothUnitsTakenOnActivation() {
    const char* metric[13] = {
        "Coupling chamber - liters", "Total pipe length - m", "Stub length - m",
        "Throat area - sq cm",       "Exit area - sq cm",     "Damping lopass - Hz",
        "Slope - dBi / octave / m",  "Losses - dBi / m",      "Speed coefficient",
        "Radiation - hemispheres",   "Grams / liter",         "Cone area - sq cm",
        "Total volume - liters"};
    const char* english[13] = {
        "Coupling chamber - cu ft", "Total pipe length - ft", "Stub length - ft",
        "Throat area - sq in",      "Exit area - sq in",      "Damping lopass - Hz",
        "Slope - dBi / octave / m", "Losses - dBi / m",       "Speed coefficient",
        "Radiation - hemispheres",  "Pounds / cu ft",         "Cone area - sq in",
        "Total volume - cu ft"};
    Fixture f;
    for (bool inMetric : {true, false, true}) {
      f.state.units.MetricUnits = inMetric;
      SetUnitFactors(f.state.units);
      QVERIFY(Activate(&f.form));
      for (int i = 0; i < 13; ++i) {
        QCOMPARE(f.form.findChild<QLabel*>(QString("Label%1").arg(i))->text(),
                 QString(inMetric ? metric[i] : english[i]));
      }
      // The same volume in both units: 37.13 / 28.317 = 1.31.
      QCOMPARE(f.form.Edit12()->text(), QString(inMetric ? "     37.13" : "      1.31"));
      QVERIFY(ClickMainWindow(&f.main, &f.form));
    }
    // These texts do not depend on the units and are found by what they say, not by object name.
    QStringList texts;
    for (QLabel* label : f.form.findChildren<QLabel*>()) texts << label->text();
    for (const char* fixed :
         {"Stuffing -", "Taper -", "Select 'Special'", "to edit individual", "elements"}) {
      QVERIFY2(texts.contains(fixed), fixed);
    }
  }

  void englishModeShowsAndCommitsInEnglishUnits() {
    Fixture f;
    f.state.units.MetricUnits = false;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    QCOMPARE(f.form.findChild<QLabel*>("Label1")->text(), QString("Total pipe length - ft"));
    QCOMPARE(f.form.findChild<QLabel*>("Label10")->text(), QString("Pounds / cu ft"));
    QCOMPARE(f.form.findChild<QLabel*>("Label12")->text(), QString("Total volume - cu ft"));
    QCOMPARE(Shown(f.form, 1), QString("      5.41"));
    f.form.Edit(1)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.form.Edit(1), Qt::Key_Tab);
    // Tab commits the rounded text on show: 5.41 * 0.3048 = 1.648968 m, a little less than the
    // 1.65 m held before. Shown again it still reads 5.41, so a further Tab would not move it.
    QVERIFY(std::abs(f.state.design.PipeData[1] - 1.648968) < 1e-12);
    QCOMPARE(Shown(f.form, 1), QString("      5.41"));
  }

  // A zero looks the same under any unit factor, so the design used here has none in the slots. A
  // missing or wrong factor then changes the text.
  void englishFieldsOfADesignWithNoZeroSlot() {
    Fixture f;
    f.state.design = NoZeroSlotDesign();
    f.state.units.MetricUnits = false;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    // 5 l, 2 m, 0.5 m, 300 and 150 sq cm, then five values without a unit, 12 g/l
    const char* shown[11] = {"      0.18", "      6.56", "      1.64", "     46.50",
                             "     23.25", "     20.00", "      0.70", "      4.50",
                             "      0.90", "      2.00", "      0.75"};
    // The slot constants run without a gap and also index the expected texts. For example, 300 /
    // 6.4516 = 46.50 sq in and 12 / 16 = 0.75 lb per cu ft.
    for (int slot = ChamberSlot; slot <= DensitySlot; ++slot)
      QCOMPARE(Shown(f.form, slot), QString(shown[slot]));
    // The cone area comes from the driver data, which gives the start-up value of 138.93 / 6.4516
    // sq in.
    QCOMPARE(f.form.Edit11()->text(), QString("     21.53"));
    const double volume = f.state.design.PipeData[VolumeSlot];
    QVERIFY(volume > 30.0);
    QCOMPARE(f.form.Edit12()->text(), QString::fromStdString(ShowNumber(volume, 28.317, 2, 10)));
  }

  void englishEntryIsStoredTimesItsFactor_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    // Stored values are metric: a quarter of a cubic foot becomes 0.25 * 28.317 = 7.079 liters.
    QTest::newRow("chamber, cu ft") << int(ChamberSlot) << "0.25" << 0.25 * 28.317;
    QTest::newRow("length, ft") << int(LengthSlot) << "7" << 7 * 0.3048;
    QTest::newRow("stub, ft") << int(StubSlot) << "1.5" << 1.5 * 0.3048;
    QTest::newRow("throat, sq in") << int(ThroatSlot) << "50" << 50 * 6.4516;
    QTest::newRow("exit, sq in") << int(ExitSlot) << "20" << 20 * 6.4516;
    QTest::newRow("density, lb / cu ft") << int(DensitySlot) << "0.5" << 0.5 * 16.0;
    // A slot without a unit must be stored as typed, in English mode too.
    QTest::newRow("hemispheres, no unit") << int(HemispheresSlot) << "1.5" << 1.5;
  }
  void englishEntryIsStoredTimesItsFactor() {
    QFETCH(int, slot);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    Fixture f;
    f.state.design = NoZeroSlotDesign();
    f.state.units.MetricUnits = false;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    TypeAndTab(f.form.Edit(slot), typed);
    // The error is measured relative to the expected value, because the stored numbers run from
    // 0.4572 to over 300 and one absolute limit would not suit them all.
    QVERIFY2(std::abs(f.state.design.PipeData[static_cast<size_t>(slot)] / stored - 1.0) < 1e-12,
             qPrintable(QString::number(f.state.design.PipeData[static_cast<size_t>(slot)])));
    // Checks the way back as well: dividing by the factor must show the number that was typed.
    QCOMPARE(Shown(f.form, slot).trimmed().toDouble(), typed.toDouble());
  }

  // All four texts end at the same tiny value. It is kept above zero, so that later divisions by a
  // length or an area still have a divisor.
  void badEntriesBecomeTinyPositiveValues_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("comma") << "1,5";
    QTest::newRow("trailing blank") << "30 ";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-3";
  }
  void badEntriesBecomeTinyPositiveValues() {
    QFETCH(QString, text);
    Fixture f;
    f.state.units.MetricUnits = false;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    TypeAndTab(f.form.Edit(3), text);
    // The floor of 2e-12 applies to the number in shown units and is converted afterwards, here
    // from square inches.
    QCOMPARE(f.state.design.PipeData[3], 2e-12 * 6.4516);
    QCOMPARE(Shown(f.form, 3), QString("      0.00"));
  }

  // Typed one after another into every field of every stuffing mode and unit, huge values
  // leave no field without a number: the total volume, the taper and the stuffing follow
  // only the entries they can hold.
  void hugeEntriesNeverShowInfOrNan_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("stuffing");
    QTest::addColumn<QString>("text");
    QTest::newRow("Unlisted 1e300") << true << int(Unlisted) << "1e300";
    QTest::newRow("Unlisted 1e308 English") << false << int(Unlisted) << "1e308";
    QTest::newRow("Fiberglass 1e308") << true << int(Fiberglass) << "1e308";
    QTest::newRow("Wool 1e300 English") << false << int(Wool) << "1e300";
  }
  void hugeEntriesNeverShowInfOrNan() {
    QFETCH(bool, metric);
    QFETCH(int, stuffing);
    QFETCH(QString, text);
    Fixture f;
    f.state.units.MetricUnits = metric;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    Choose(f.form.ListBox1(), stuffing);
    // The two read-only fields are included, since the volume is derived from what is typed
    // elsewhere.
    std::vector<QLineEdit*> shown{f.form.Edit11(), f.form.Edit12()};
    for (int slot = 0; slot <= 10; ++slot) shown.push_back(f.form.Edit(slot));
    for (int slot = 0; slot <= 10; ++slot) {
      // Which fields are open depends on the stuffing: Unlisted opens slots 5 to 8 and closes the
      // density, while the listed kinds do the reverse.
      if (!f.form.Edit(slot)->isEnabled()) continue;
      TypeAndTab(f.form.Edit(slot), text);
      QVERIFY(Activate(&f.form));  // shows every value anew
      const QLineEdit* bad = FieldWithoutANumber(shown);
      QVERIFY2(!bad,
               qPrintable(QString("after Edit%1: %2").arg(slot).arg(bad ? bad->objectName() : "")));
    }
    // and in the other units too
    f.state.units.MetricUnits = !metric;
    SetUnitFactors(f.state.units);
    QVERIFY(Activate(&f.form));
    QVERIFY(!FieldWithoutANumber(shown));
  }

  void overflowingEntriesAreReplacedLikeUnreadableOnes() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeAndTab(f.form.Edit(1), "1e300");  // a pipe this long still has a volume
    QCOMPARE(f.state.design.PipeData[1], 1e300);
    // The length of 1e300 is still in place, and multiplied by such an area it goes far beyond the
    // largest double, about 1.8e308.
    TypeAndTab(f.form.Edit(3), "1e300");  // its volume would not be a number
    QCOMPARE(f.state.design.PipeData[3], 2e-12);
    QCOMPARE(Shown(f.form, 3), QString("      0.00"));
    // Back to an ordinary length, so that the exit entry below fails for its ratio and not for the
    // volume.
    TypeAndTab(f.form.Edit(1), "1.65");
    TypeAndTab(f.form.Edit(3), "1e-10");
    // The ratio of exit to throat would be 1e300 / 1e-10 = 1e310.
    TypeAndTab(f.form.Edit(4), "1e300");  // the taper's ratio overflows
    QCOMPARE(f.state.design.PipeData[4], 2e-12);
    TypeAndTab(f.form.Edit(1), "1e308");  // longer than a double holds in feet
    QCOMPARE(f.state.design.PipeData[1], 2e-12);
  }

  void longerPipeTextIsCutAt31Characters() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    // The first 31 characters end right after 1.50, so the letters behind them are not read.
    TypeAndTab(f.form.Edit(9), "0000000000000000000000000001.50abc");
    QCOMPARE(f.state.design.PipeData[9], 1.5);
  }

  void volumeFollowsTheChamberAndGeometryFieldsOnly() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    // Slots 5 to 8 have no text, as the start-up stuffing keeps them disabled and the loop passes
    // them over.
    const char* typed[11] = {"10", "2", "0.3", "400", "120", "", "", "", "", "2", "12"};
    for (int slot : {0, 1, 2, 3, 4, 9, 10}) {
      const QString before = f.form.Edit12()->text();
      // Copied before typing, so that the expected volume is built from the old design plus this
      // one entry. The entries add up from one pass to the next.
      Design expected = f.state.design;
      TypeAndTab(f.form.Edit(slot), typed[slot]);
      // Slots 9 and 10, the hemispheres and the density, take no part in the volume.
      if (slot >= 5) {
        QCOMPARE(f.form.Edit12()->text(), before);
        continue;
      }
      expected.PipeData[static_cast<size_t>(slot)] = QString(typed[slot]).toDouble();
      // Same order as when the window follows an entry: the sections are laid out by the taper
      // before their volume is added up.
      ApplyTaper(expected, Linear);
      ComputeTotalVolume(expected);
      QCOMPARE(f.state.design.PipeData[12], expected.PipeData[12]);
      QCOMPARE(f.form.Edit12()->text(),
               QString::fromStdString(ShowNumber(expected.PipeData[12], 1.0, 2, 10)));
      // Each of these entries must change the text, or a volume left as it was could pass
      // unnoticed.
      QVERIFY(f.form.Edit12()->text() != before);
    }
  }

  void stubIsClampedToTheNewPipeLength() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeAndTab(f.form.Edit(2), "1.2");
    QCOMPARE(f.state.design.PipeData[2], 1.2);
    // Shortening the pipe to 1.0 m cuts the stored stub from 1.2 to 1.0 as well, although the stub
    // field itself was not touched.
    TypeAndTab(f.form.Edit(1), "1.0");
    QCOMPARE(f.state.design.PipeData[2], 1.0);
    QCOMPARE(Shown(f.form, 2), QString("      1.20"));  // until committed or shown again
    // a stub longer than the pipe entered directly is cut as well
    TypeAndTab(f.form.Edit(2), "3");
    QCOMPARE(f.state.design.PipeData[2], 1.0);
    QCOMPARE(Shown(f.form, 2), QString("      1.00"));
  }

  void lowDensityIsRaisedToFourAndThePresetFollows() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    Choose(f.form.ListBox1(), Fiberglass);
    QCOMPARE(f.state.design.StuffingKind, Fiberglass);
    TypeAndTab(f.form.Edit(10), "2");
    QCOMPARE(f.state.design.PipeData[10], 4.0);
    QCOMPARE(Shown(f.form, 10), QString("      4.00"));
    // Copied after the commit, so the density in it is already 4. The preset worked out from it
    // shows that the window used the raised density and not the 2 that was typed.
    Design expected = f.state.design;
    ApplyStuffingPreset(expected, Fiberglass);
    for (int slot = 5; slot <= 8; ++slot) {
      QCOMPARE(f.state.design.PipeData[static_cast<size_t>(slot)],
               expected.PipeData[static_cast<size_t>(slot)]);
      QCOMPARE(Shown(f.form, slot), f.form.Edit(slot)->text());
    }
    QCOMPARE(Shown(f.form, 5), QString("     25.00"));
  }

  // The four values typed under Unlisted are remembered while a listed stuffing overwrites their
  // slots, and they return when Unlisted is chosen again. The density is not asked for in this
  // mode: its field shows a question mark, but the stored number stays.
  void unlistedValuesComeBackAfterAPreset() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    Choose(f.form.ListBox1(), Unlisted);
    for (int slot = 5; slot <= 8; ++slot) {
      QVERIFY(f.form.Edit(slot)->isEnabled());
      QCOMPARE(Shown(f.form, slot), QString("      1.00"));
    }
    QVERIFY(!f.form.Edit(10)->isEnabled());
    QCOMPARE(Shown(f.form, 10), QString("   ?"));
    const double density = f.state.design.PipeData[10];
    const char* typed[] = {"20", "1.5", "3", "0.8"};
    // The array starts at slot 5, hence the offset.
    for (int slot = 5; slot <= 8; ++slot) TypeAndTab(f.form.Edit(slot), typed[slot - 5]);
    Choose(f.form.ListBox1(), Wool);
    // Wool has put its own values in the slots, so what comes back below must have been kept
    // elsewhere.
    QCOMPARE(Shown(f.form, 5), QString("     15.00"));
    QCOMPARE(Shown(f.form, 10), QString("      8.00"));
    Choose(f.form.ListBox1(), Unlisted);
    QCOMPARE(f.state.design.PipeData[5], 20.0);
    QCOMPARE(f.state.design.PipeData[6], 1.5);
    QCOMPARE(f.state.design.PipeData[7], 3.0);
    QCOMPARE(f.state.design.PipeData[8], 0.8);
    QCOMPARE(Shown(f.form, 8), QString("      0.80"));
    QCOMPARE(f.state.design.PipeData[10], density);
    // shown again: the density field keeps its question mark
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    QVERIFY(Activate(&f.form));
    QCOMPARE(Shown(f.form, 10), QString("   ?"));
  }

  // Taking the kinds from an opened job must not act like choosing them in the lists. Choosing
  // Special would open the editor, and choosing a computed taper would reset the damping.
  void openedJobKeepsItsUnlistedValuesAndTaper() {
    Fixture f;
    Design& d = f.state.design;
    d.StuffingKind = Unlisted;
    d.TaperKind = Special;
    d.PipeData[5] = 12;
    d.PipeData[6] = 0.7;
    d.PipeData[7] = 2.5;
    d.PipeData[8] = 0.9;
    d.SectionAreas[10] = 0.5;
    // Sets the lists and the enabled fields from the design, without showing either window.
    f.form.TakeKindsFromDesign();
    QVERIFY(!f.editor.isVisible());
    // This one area was set by hand, so it would be lost if the sections were computed again.
    QCOMPARE(d.SectionAreas[10], 0.5);
    QCOMPARE(f.form.ListBox1()->currentRow(), int(Unlisted));
    QCOMPARE(f.form.ListBox2()->currentRow(), int(Special));
    for (int slot = 1; slot <= 4; ++slot) QVERIFY(!f.form.Edit(slot)->isEnabled());
    QCOMPARE(d.PipeData[5], 12.0);
    QVERIFY(Activate(&f.form));
    QCOMPARE(Shown(f.form, 5), QString("     12.00"));
    Choose(f.form.ListBox1(), Polyester);
    // Either difference will do, as a preset could happen to share one of the two numbers.
    QVERIFY(d.PipeData[5] != 12.0 || d.PipeData[7] != 2.5);
    Choose(f.form.ListBox1(), Unlisted);
    // The job's own values count as the remembered Unlisted ones, even though they were never
    // typed in this window.
    QCOMPARE(d.PipeData[5], 12.0);
    QCOMPARE(d.PipeData[6], 0.7);
    QCOMPARE(d.PipeData[7], 2.5);
    QCOMPARE(d.PipeData[8], 0.9);
  }

  void computedTaperResetsTheDamping() {
    Fixture f;
    // One element that differs from the rest is enough for the label to say that the damping
    // varies.
    f.state.design.SectionDamping[7] = 2.0;
    QVERIFY(Activate(&f.form));
    QLabel* varies = f.form.findChild<QLabel*>("Label10b");
    QCOMPARE(varies->text(), QString("- varies"));
    QCOMPARE(varies->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCoreApplication::processEvents();  // the layout gives the label room for its text
    const QImage shown = varies->grab().toImage();
    bool maroon = false;
    for (int y = 0; y < shown.height() && !maroon; ++y) {
      for (int x = 0; x < shown.width() && !maroon; ++x)
        maroon = shown.pixelColor(x, y) == QColor(128, 0, 0);
    }
    QVERIFY(maroon);  // drawn in maroon, not only set so
    // A computed taper sets each element's damping back to 1.0, so the label empties again.
    Choose(f.form.ListBox2(), Conic);
    QCOMPARE(f.state.design.TaperKind, Conic);
    for (int i = 1; i <= kElements; ++i)
      QCOMPARE(f.state.design.SectionDamping[static_cast<size_t>(i)], 1.0);
    QCOMPARE(varies->text(), QString());
    // A fresh start-up design will do here, because the test changed nothing in this one but a
    // damping value and the taper.
    Design expected = StartupDesign();
    ApplyTaper(expected, Conic);
    ComputeTotalVolume(expected);
    QCOMPARE(f.state.design.PipeData[12], expected.PipeData[12]);
    QVERIFY(f.form.Edit12()->text() != QString("     37.13"));
  }

  void specialOpensTheEditorAndLocksTheGeometry() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    Choose(f.form.ListBox2(), Special);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.editor; }));
    QVERIFY(!f.form.isVisible());
    // With the main window at (40, 30), the editor belongs at (136, 75).
    QCOMPARE(f.editor.pos(), f.main.pos() + QPoint(96, 45));
    QCOMPARE(f.state.design.TaperKind, Special);
    // The sections are edited one by one from now on, so the overall length, stub, throat and exit
    // can no longer be set here.
    for (int slot = 1; slot <= 4; ++slot) QVERIFY(!f.form.Edit(slot)->isEnabled());
  }

  // Enter normally goes from the chamber to the length field, but Special has disabled that one.
  // The entry must still be committed and shown, with the focus left where it is.
  void enterInChamberFieldWithSpecialTaperCommitsInPlace() {
    Fixture f;
    f.state.design.TaperKind = Special;
    f.form.TakeKindsFromDesign();
    QVERIFY(Activate(&f.form));
    TypeInto(f.form.Edit(0), "5");
    QTest::keyClick(f.form.Edit(0), Qt::Key_Return);
    QCOMPARE(f.state.design.PipeData[0], 5.0);
    QCOMPARE(Shown(f.form, 0), QString("      5.00"));
    QVERIFY(f.form.Edit(0)->hasFocus());
  }

  void tabOrderSkipsTheStuffingParameters() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    f.form.Edit(0)->setFocus(Qt::MouseFocusReason);
    // The density comes before the hemispheres, against the order of their slot numbers, and the
    // disabled slots 5 to 8 are passed over.
    QWidget* expected[] = {f.form.Edit(1),  f.form.Edit(2), f.form.Edit(3),    f.form.Edit(4),
                           f.form.Edit(10), f.form.Edit(9), f.form.EntriesOk()};
    for (QWidget* next : expected) {
      // The key goes to whatever has the focus, so one wrong step makes the rest of the walk fail
      // too.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void enterMovesByThePipeWindowsOwnOrder() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    // Puts the focus straight into the field, so that each step is tested without walking there,
    // and returns the widget that has it after Enter.
    const auto enterFrom = [&](int slot) {
      f.form.Edit(slot)->setFocus(Qt::MouseFocusReason);
      QTest::keyClick(f.form.Edit(slot), Qt::Key_Return);
      return QApplication::focusWidget();
    };
    QCOMPARE(enterFrom(0), f.form.Edit(1));
    QCOMPARE(enterFrom(3), f.form.Edit(4));
    QCOMPARE(enterFrom(4), f.form.Edit(10));
    QCOMPARE(enterFrom(9), static_cast<QWidget*>(f.form.EntriesOk()));
    QVERIFY(f.form.isVisible());
    // Edit10: commits, then the move to Edit9 commits again
    f.form.Edit(10)->setFocus(Qt::MouseFocusReason);
    QSignalSpy commits(f.form.Edit(10), &EntryField::Committed);
    QTest::keyClick(f.form.Edit(10), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.form.Edit(9));
    QCOMPARE(commits.count(), 2);

    // Unlisted disables the density, so Enter in the exit field now goes straight to the
    // hemispheres. The four stuffing fields form a ring of their own, in which 8 leads back to 5.
    Choose(f.form.ListBox1(), Unlisted);
    QCOMPARE(enterFrom(4), f.form.Edit(9));
    QCOMPARE(enterFrom(5), f.form.Edit(6));
    QCOMPARE(enterFrom(8), f.form.Edit(5));
  }

  void clickOnMainWindowCommitsTheFocusedFieldOnce() {
    Fixture f;
    double volumeSeen = 0;
    // Records the volume at the moment the main window is activated, before the remaining events
    // have run.
    ActivationProbe probe([&] { volumeSeen = f.state.design.PipeData[12]; });
    f.main.installEventFilter(&probe);
    QVERIFY(Activate(&f.form));
    TypeInto(f.form.Edit(1), "2");
    QSignalSpy commits(f.form.Edit(1), &EntryField::Committed);
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    QCoreApplication::processEvents();
    QCOMPARE(commits.count(), 1);
    QCOMPARE(f.state.design.PipeData[1], 2.0);
    QCOMPARE(volumeSeen, f.state.design.PipeData[12]);  // committed before the main window ran
    // The volume starts at 37.13 liters, so a value above 40 shows that it had already followed
    // the longer pipe.
    QVERIFY(volumeSeen > 40.0);
  }

  // The cone area and total volume are shown, not edited: no focus, no edit-field white.
  void displayedValuesLookReadOnlyAndPresetsStayReadable() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    for (QLineEdit* shown : {f.form.Edit11(), f.form.Edit12()}) {
      QCOMPARE(shown->focusPolicy(), Qt::NoFocus);
      QTest::mouseClick(shown, Qt::LeftButton);
      QVERIFY(!shown->hasFocus());
      const QImage image = shown->grab().toImage();
      // Four pixels in and at half height lies inside the frame but left of the padded number, so
      // it shows the bare background.
      const QColor inside = image.pixelColor(4, image.height() / 2);
      QCOMPARE(inside, f.form.palette().color(QPalette::Window));
      QVERIFY(image.pixelColor(4, image.height() / 2) !=
              f.form.Edit(0)->grab().toImage().pixelColor(4, image.height() / 2));
    }
    // A disabled preset value is dark enough to read: its text is near black, not pale grey.
    QLineEdit* preset = f.form.Edit(7);
    QVERIFY(!preset->isEnabled());
    const QImage image = preset->grab().toImage();
    // Starts at white and keeps the lowest grey value found. Columns at both ends are left out
    // because the frame could be darker than the text.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 3; x < image.width() - 3; ++x)
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
    QVERIFY2(darkest < 110, qPrintable(QString::number(darkest)));
  }

  void escapeCommitsAndLeaves() {
    Fixture f;
    QVERIFY(Activate(&f.form));
    TypeInto(f.form.Edit(1), "2");
    QTest::keyClick(f.form.Edit(1), Qt::Key_Escape);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.state.design.PipeData[1], 2.0);
    // The start volume was 37.13 liters, so the derived value had been brought up to date as well.
    QVERIFY(f.state.design.PipeData[12] > 40.0);  // the volume followed before leaving
  }

  void clippedNumbersShowTheirStart() {
    Fixture f;
    // With two decimals this takes 18 characters, against the field's ten.
    f.state.design.PipeData[0] = 123456789012345.0;
    QVERIFY(Activate(&f.form));
    QCOMPARE(f.form.Edit(0)->cursorPosition(), 0);
    QCOMPARE(f.form.Edit(0)->toolTip(), QString("123456789012345.00"));
    QVERIFY(f.form.Edit12()->toolTip().size() > 10);  // the volume grew with the chamber
    QCOMPARE(f.form.Edit12()->cursorPosition(), 0);
  }

  void leavingEntriesOkMarksTheGraphStale() {
    Fixture f;
    f.state.graph.GraphCurrent = true;
    QVERIFY(Activate(&f.form));
    // The button has had the focus since the form opened, so nothing is left or changed by this
    // click.
    QTest::mouseClick(f.form.EntriesOk(), Qt::LeftButton);
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.state.graph.GraphCurrent);
    QVERIFY(Activate(&f.form));
    // Clicking the list moves the focus off the button and changes the preset, so the graph no
    // longer matches the design.
    Choose(f.form.ListBox1(), Wool);
    QVERIFY(!f.state.graph.GraphCurrent);
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc include has to follow the
// class, as Q_OBJECT is used in a .cpp file.
QTEST_MAIN(FormBTest)
#include "test_form_b.moc"
