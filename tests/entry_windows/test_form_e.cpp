/*
 * Drives the pipe element table window with simulated mouse and keyboard input and checks both the
 * cell texts and the numbers stored in the shared design. Each test builds its own Fixture, opens
 * the table through the pipe window's list, types or clicks, then reads state.design. The table
 * holds 32 elements in two halves: columns 0 to 3 show elements 1 to 16 and columns 4 to 7 show 17
 * to 32, so row 3 on the right is element 19. Areas are stored relative to the throat, so 180
 * typed against a throat of 360 is stored as 0.5.
 */
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "engine/sweep.h"
#include "entry/numbers.h"
#include "entry/windows/form_b.h"
#include "entry/windows/form_e.h"
#include "tests/entry_windows/window_helpers.h"

using namespace ducton;
using namespace ducton::testing;

// Qt Test runs the private slots as tests, so a new test is a new slot here. A slot ending in
// _data is not a test itself but supplies the rows for the slot it is named after.
class FormETest : public QObject {
  Q_OBJECT

  struct Fixture {
    // Member order matters: state and main must exist before the two windows that receive them,
    // and grid is fetched from form, so form has to be built first. Destruction runs the other
    // way, so both windows are gone before main and state.
    AppState state;
    QWidget main;
    FormB pipe{state, &main};
    FormE form{state, &main};
    SectionGrid* grid = form.StringGrid1();
    Fixture() {
      main.resize(300, 200);
      main.show();
      // This link is what lets a click on "Special" in the pipe window bring up the table, which
      // Open() depends on.
      pipe.SetSectionsEditor(&form);
    }
    // as the user does it: choose "Special" in the pipe window
    bool Open() {
      if (!Activate(&pipe)) return false;
      const QRect r = pipe.ListBox2()->visualItemRect(pipe.ListBox2()->item(Special));
      // Item views take mouse input on their viewport, and visualItemRect gives viewport
      // coordinates, so the click goes there and not to the list widget.
      QTest::mouseClick(pipe.ListBox2()->viewport(), Qt::LeftButton, {}, r.center());
      // Activation arrives through the event loop, so the result is waited for. False comes back
      // if the table window is not active before the wait times out, hence the QVERIFY around each
      // call.
      return QTest::qWaitFor([this] { return QApplication::activeWindow() == &form; });
    }
    // Arguments are column first, the reverse of item(row, column). Row 0 is the heading row, so
    // row 1 is the first element.
    QString Cell(int column, int row) const { return grid->item(row, column)->text(); }
    void ClickCell(int column, int row) {
      const QRect r = grid->visualItemRect(grid->item(row, column));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // select a cell, type into its in-place editor
    void TypeInCell(int column, int row, const QString& text) {
      // The click makes the cell current, so the first key lands in it. Nothing is committed by
      // this helper: the editor stays open until the test presses a key or selects another cell.
      // With a one-character text the second keyClicks sends nothing.
      ClickCell(column, row);
      QTest::keyClicks(grid, text.left(1));  // opens the editor, which takes the rest
      QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
    // Index 0 is linear, 1 conic and 2 exponential, the order in which the radio buttons were
    // added to the group. The bridge panel must be showing for the click to land.
    void ChooseShape(int shape) {
      QRadioButton* radio =
          form.findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[shape];
      QTest::mouseClick(radio, Qt::LeftButton, {},
                        QPoint(6, radio->height() / 2));  // on its circle
      QVERIFY(radio->isChecked());
    }
    QPushButton* Button(const char* name) const { return form.findChild<QPushButton*>(name); }
  };

 private slots:
  void startUpTableShowsTheLinearPipe() {
    Fixture f;
    QVERIFY(f.Open());
    QCOMPARE(f.form.windowTitle(), QString("   Pipe Sections"));
    QCOMPARE(f.grid->rowCount(), 17);
    QCOMPARE(f.grid->columnCount(), 8);
    const QString headings[8] = {" #", " Distance", "  Sq cm", " Damping",
                                 " #", " Distance", "  Sq cm", " Damping"};
    const int widths[8] = {31, 63, 63, 63, 31, 63, 63, 63};
    for (int c = 0; c < 8; ++c) {
      QCOMPARE(f.Cell(c, 0), headings[c]);
      QCOMPARE(f.grid->columnWidth(c), widths[c]);
    }
    QCOMPARE(f.grid->rowHeight(5), 17);
    QCOMPARE(f.Cell(0, 1), QString("  1"));
    QCOMPARE(f.Cell(4, 16), QString(" 32"));
    // The start-up pipe falls linearly from 1.0 to 0.25 of the throat over 31 steps. Element 2 is
    // 360 * (1 - 0.75 / 31) = 351.29, element 17 is 360 * (1 - 0.75 * 16 / 31) = 220.65 and
    // element 32 is 360 * 0.25 = 90.
    QCOMPARE(f.Cell(2, 1), QString("    360.00"));
    QCOMPARE(f.Cell(2, 2), QString("    351.29"));
    QCOMPARE(f.Cell(6, 1), QString("    220.65"));
    QCOMPARE(f.Cell(6, 16), QString("     90.00"));
    // Distances split 165 into 31 equal steps of about 5.32, starting from 0 at element 1. Element
    // 16 is therefore 15 steps along, at 79.8.
    QCOMPARE(f.Cell(1, 1), QString("       0.0"));
    QCOMPARE(f.Cell(1, 2), QString("       5.3"));
    QCOMPARE(f.Cell(1, 16), QString("      79.8"));
    QCOMPARE(f.Cell(5, 16), QString("     165.0"));
    for (int row = 1; row <= 16; ++row) {
      QCOMPARE(f.Cell(3, row), QString("      1.00"));
      QCOMPARE(f.Cell(7, row), QString("      1.00"));
    }
    // The opening selection is element 2's area, the first area that can be edited, since element
    // 1 is the fixed throat.
    QCOMPARE(f.grid->currentColumn(), 2);
    QCOMPARE(f.grid->currentRow(), 2);
    QCOMPARE(f.form.SelectedCell().column, 2);
    QCOMPARE(f.form.SelectedCell().row, 2);
    QVERIFY(f.grid->hasFocus());
    QVERIFY(!f.form.GroupBox2()->isVisible());
    QStringList texts;
    for (QLabel* label : f.form.findChildren<QLabel*>()) texts << label->text();
    for (QAbstractButton* button : f.form.findChildren<QAbstractButton*>()) texts << button->text();
    for (const char* fixed :
         {"Pipe throat (fixed area)  -->", "Bridge areas", "Bridge damping",
          "Select cell with mouse or arrow keys.", "Type entry and press 'Enter'.",
          "Damping indicates relative", "losses, not packing density.", "OK - Return",
          "Set start -", "Set end  -", "Linear", "Conic", "Exponential", "OK", "Cancel"}) {
      // The text is passed as the message too, so a failure names the label that was not found.
      QVERIFY2(texts.contains(fixed), fixed);
    }
    QCOMPARE(f.grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(f.grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }

  void englishModeShowsInchesAndReadsSquareInches() {
    Fixture f;
    f.state.units.MetricUnits = false;
    // The conversion factors have to be set again after the flag changes and before the window
    // opens, because cell texts and typed values go through them.
    SetUnitFactors(f.state.units);
    QVERIFY(f.Open());
    QCOMPARE(f.Cell(2, 0), QString("  Sq in"));
    // 165 cm / 2.54 = 64.96, shown as 65.0.
    QCOMPARE(f.Cell(5, 16), QString("      65.0"));
    f.TypeInCell(2, 5, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Stored areas do not depend on the display unit: 10 sq in * 6.4516 = 64.516 sq cm, and
    // divided by the 360 throat that is 0.179211.
    QVERIFY(std::abs(f.state.design.SectionAreas[5] - 0.179211) < 1e-6);
    QCOMPARE(f.Cell(2, 5), QString("     10.00"));
  }

  void numberAndDistanceCellsCannotBeSelected() {
    Fixture f;
    QVERIFY(f.Open());
    for (int column : {0, 1, 4, 5}) {
      f.ClickCell(column, 7);
      // A refused click leaves the selection where it was, at the opening cell, rather than moving
      // to the nearest editable one.
      QCOMPARE(f.grid->currentColumn(), 2);
      QCOMPARE(f.grid->currentRow(), 2);
    }
    f.ClickCell(3, 4);
    QTest::keyClick(f.grid, Qt::Key_Right);
    QCOMPARE(f.grid->currentColumn(), 3);  // column 4 refused
    QTest::keyClick(f.grid, Qt::Key_Left);
    // The first Left goes from column 3 to 2 and the second is the one refused.
    QTest::keyClick(f.grid, Qt::Key_Left);
    QCOMPARE(f.grid->currentColumn(), 2);  // column 1 refused
    f.ClickCell(2, 1);
    QTest::keyClick(f.grid, Qt::Key_Up);
    QCOMPARE(f.grid->currentRow(), 1);  // the heading row is not a cell to select
  }

  void throatAreaRefusesATypedValue() {
    Fixture f;
    QVERIFY(f.Open());
    f.TypeInCell(2, 1, "500");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Element 1 is the reference for the other areas, so it has to stay at exactly 1.0; the cell
    // text also returns to the throat area.
    QCOMPARE(f.state.design.SectionAreas[1], 1.0);
    QCOMPARE(f.Cell(2, 1), QString("    360.00"));
  }

  void exitElementSetsTheExitAreaOnLeaving() {
    Fixture f;
    double exitSeen = 0;
    // The lambda records the exit area at the moment main is activated. Finding 180 in exitSeen
    // later proves the table window wrote the value before that event, not after it.
    ActivationProbe probe([&] { exitSeen = f.state.design.PipeData[4]; });
    f.main.installEventFilter(&probe);
    QVERIFY(f.Open());
    f.TypeInCell(6, 16, "180");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The two stores use different scales: the element holds 180 / 360 = 0.5, while PipeData[4]
    // holds the area itself and keeps the old 360 * 0.25 = 90 until the window is left.
    QCOMPARE(f.state.design.SectionAreas[32], 0.5);
    QCOMPARE(f.state.design.PipeData[4], 90.0);  // only on leaving
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    QCOMPARE(f.state.design.PipeData[4], 180.0);
    QCOMPARE(exitSeen, 180.0);  // already there when the main window recomputes
    QVERIFY(!f.pipe.isVisible());
  }

  void typedCellIsCommittedBySelectingAnother() {
    Fixture f;
    QVERIFY(f.Open());
    f.TypeInCell(3, 6, "2.5");
    QCOMPARE(f.form.EditedCell().column, 3);
    QCOMPARE(f.form.EditedCell().row, 6);
    // Clicking elsewhere commits the cell being left, not the one clicked, so the value must land
    // in element 6.
    f.ClickCell(7, 3);
    QCOMPARE(f.state.design.SectionDamping[6], 2.5);
    QCOMPARE(f.Cell(3, 6), QString("      2.50"));
    // unreadable and non-positive entries
    f.TypeInCell(7, 3, "x");
    f.ClickCell(2, 9);
    // Column 7, row 3 is element 3 + 16 = 19. Text that cannot be read as a number leaves its
    // damping at 1.0.
    QCOMPARE(f.state.design.SectionDamping[19], 1.0);
    f.TypeInCell(2, 9, "-4");
    f.ClickCell(3, 9);
    // A negative area is not stored as typed: a tiny positive one takes its place, divided by the
    // throat like other areas.
    QCOMPARE(f.state.design.SectionAreas[9], 2e-12 / 360.0);
  }

  // Tab commits the cell as a cell change does and moves to the next area or damping cell;
  // Enter then commits, it does not reach a button.
  void tabCommitsTheCellAndMovesOn() {
    Fixture f;
    QVERIFY(f.Open());
    f.TypeInCell(3, 6, "2.5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(f.state.design.SectionDamping[6], 2.5);
    QCOMPARE(f.Cell(3, 6), QString("      2.50"));
    // Tab from damping in column 3 skips the number and distance columns 4 and 5 and lands on the
    // area in column 6 of the same row.
    QCOMPARE(f.grid->currentColumn(), 6);
    QCOMPARE(f.grid->currentRow(), 6);
    QVERIFY(f.grid->hasFocus());
    QTest::keyClick(f.grid, Qt::Key_Return);
    // A Return that reached one of the bridge buttons would have shown this panel.
    QVERIFY(f.form.findChild<QGroupBox*>("GroupBox2")->isHidden());
    // On along the row, then to the next row's area; back with Shift+Tab.
    struct Step {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int column, row;
    };
    const Step steps[] = {{Qt::Key_Tab, {}, 7, 6},
                          {Qt::Key_Tab, {}, 2, 7},
                          {Qt::Key_Backtab, Qt::ShiftModifier, 7, 6},
                          {Qt::Key_Backtab, Qt::ShiftModifier, 6, 6}};
    // Each step starts from where the last one ended, beginning at column 6, row 6, so the order
    // of the entries matters.
    for (const Step& step : steps) {
      QTest::keyClick(f.grid, step.key, step.modifiers);
      QCOMPARE(f.grid->currentColumn(), step.column);
      QCOMPARE(f.grid->currentRow(), step.row);
    }
    // Past the last cell the focus leaves the table with the cell committed.
    f.TypeInCell(7, 16, "3");
    // Column 7, row 16 is element 32, the last one, so there is no next cell to select.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(f.state.design.SectionDamping[32], 3.0);
    QVERIFY(!f.grid->hasFocus());
    QVERIFY(f.form.isVisible());
  }

  void escapeInTheCellEditorKeepsTheTypedText() {
    Fixture f;
    QVERIFY(f.Open());
    f.TypeInCell(3, 6, "2.5");
    // Escape must neither close the window nor drop the text: the 2.5 is still committed when
    // another cell is clicked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(f.form.isVisible());
    f.ClickCell(7, 3);
    QCOMPARE(f.state.design.SectionDamping[6], 2.5);
  }

  void headingBordersSizeColumnsUntilTheNextActivation() {
    Fixture f;
    QVERIFY(f.Open());
    QWidget* view = f.grid->viewport();
    // The right edge of column 2 in viewport coordinates; 8 pixels below the heading row's top is
    // inside that row.
    const int border = f.grid->columnViewportPosition(2) + f.grid->columnWidth(2);
    const int heading = f.grid->rowViewportPosition(0) + 8;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(border, heading));
    QTest::mouseMove(view, QPoint(border + 20, heading));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(border + 20, heading));
    // 63 + 20 = 83. The neighbour keeps its width, so the columns after the border shift instead
    // of shrinking.
    QCOMPARE(f.grid->columnWidth(2), 83);
    QCOMPARE(f.grid->columnWidth(3), 63);
    QCOMPARE(f.grid->currentRow(), 2);  // a drag selects nothing
    // a drag in a body row is no sizing
    const int body = f.grid->rowViewportPosition(5) + 8;
    // The border now sits 20 pixels further right, so this drag starts on it and differs from the
    // first only in its row.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(border + 20, body));
    QTest::mouseMove(view, QPoint(border + 40, body));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(border + 40, body));
    QCOMPARE(f.grid->columnWidth(2), 83);
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    QVERIFY(f.Open());
    // Opening the window again puts the start-up widths back.
    QCOMPARE(f.grid->columnWidth(2), 63);
  }

  void leavingByTheMainWindowCommitsTheOpenEditorOnce() {
    Fixture f;
    f.state.units.MetricUnits = false;
    SetUnitFactors(f.state.units);
    QVERIFY(f.Open());
    f.TypeInCell(2, 4, "10.126");  // a second commit would read the rounded 10.13
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    // Runs whatever is still queued, so a late second commit would show up in the comparison
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(f.state.design.SectionAreas[4], 10.126 * 6.4516 / 360.0);
    QVERIFY(!f.pipe.isVisible());
  }

  void activationCommitsTheCellEditedLastFromItsShownText() {
    Fixture f;
    f.state.units.MetricUnits = false;
    SetUnitFactors(f.state.units);
    QVERIFY(f.Open());
    f.TypeInCell(2, 4, "10.126");
    f.ClickCell(3, 9);
    // Committing from the editor keeps the full typed precision, about 0.181469, although the cell
    // shows 10.13. After reopening, the value is read back from that text and becomes about
    // 0.181541.
    QCOMPARE(f.state.design.SectionAreas[4], 10.126 * 6.4516 / 360.0);
    QVERIFY(ClickMainWindow(&f.main, &f.form));
    // moving to column 2, row 2 selects cells, and each selection reads element 4's "10.13"
    QVERIFY(f.Open());
    QCOMPARE(f.state.design.SectionAreas[4], 10.13 * 6.4516 / 360.0);
  }

  void closeBoxCommitsTheOpenEditorAndTheExitArea() {
    Fixture f;
    QVERIFY(f.Open());
    f.TypeInCell(6, 16, "180");
    // Closing has to do the same work as leaving by a click: commit the open editor first, then
    // copy element 32 to the exit area, or the 180 would be lost.
    f.form.close();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.main; }));
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.state.design.SectionAreas[32], 0.5);
    QCOMPARE(f.state.design.PipeData[4], 180.0);
    QVERIFY(!f.pipe.isVisible());
  }

  void okReturnGoesBackToThePipeWindow() {
    Fixture f;
    QVERIFY(f.Open());
    f.TypeInCell(6, 16, "180");
    f.TypeInCell(3, 2, "3");
    QTest::mouseClick(f.Button("OkReturn"), Qt::LeftButton);
    // OK - Return leads to the pipe window, while the close box and a click on the main window
    // hide the pipe window as well.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.pipe; }));
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.state.design.SectionDamping[2], 3.0);
    QCOMPARE(f.pipe.findChild<QLabel*>("Label10b")->text(), QString("- varies"));
    // the pipe window shows the new exit area and the volume of the edited elements
    QCOMPARE(f.pipe.Edit(4)->text(), QString("    180.00"));
    // The volume is worked out on a copy, so the test does not itself update the design that the
    // pipe window is meant to have updated.
    Design expected = f.state.design;
    ComputeTotalVolume(expected);
    QCOMPARE(f.pipe.Edit12()->text(),
             QString::fromStdString(ShowNumber(expected.PipeData[12], 1.0, 2, 10)));
    // Catches a stale display: the unedited linear pipe has a mean area of 225 sq cm over 165 cm,
    // which is 37125 cubic cm.
    QVERIFY(f.pipe.Edit12()->text() != QString("     37.13"));
    for (int slot = 1; slot <= 4; ++slot) QVERIFY(!f.pipe.Edit(slot)->isEnabled());
    // "Special" chosen again reopens the editor with the edited elements
    const QRect r = f.pipe.ListBox2()->visualItemRect(f.pipe.ListBox2()->item(Special));
    QTest::mouseClick(f.pipe.ListBox2()->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.form; }));
    QCOMPARE(f.Cell(3, 2), QString("      3.00"));
  }

  void bridgeShapes_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<double>("at6");
    QTest::addColumn<double>("at7");
    QTest::addColumn<double>("at19");
    // From 1.0 at element 5 to 0.25 at element 20 there are 15 steps. Linear changes the area by
    // 0.75 / 15 = 0.05 a step, giving 0.95, 0.90 and, one step before the end, 0.30.
    QTest::newRow("linear") << 0 << false << 0.95 << 0.90 << 0.30;
    // Conic steps the square root of the area evenly, from 1 to 0.5 by 1/30: (29/30)^2 = 0.9344,
    // (28/30)^2 = 0.8711 and (16/30)^2 = 0.2844.
    QTest::newRow("conic") << 1 << false << 0.9344 << 0.8711 << 0.2844;
    // Exponential multiplies by the same factor each step, 0.25^(1/15) = 0.9117; its square is
    // 0.8312, and 0.25 / 0.9117 = 0.2742.
    QTest::newRow("exponential") << 2 << false << 0.9117 << 0.8312 << 0.2742;
    // Choosing the higher element as the start must give the same run, so the expected values
    // repeat those above.
    QTest::newRow("linear, end first") << 0 << true << 0.95 << 0.90 << 0.30;
    QTest::newRow("exponential, end first") << 2 << true << 0.9117 << 0.8312 << 0.2742;
  }
  void bridgeShapes() {
    QFETCH(int, shape);
    QFETCH(bool, backwards);
    QFETCH(double, at6);
    QFETCH(double, at7);
    QFETCH(double, at19);
    Fixture f;
    QVERIFY(f.Open());
    auto& a = f.state.design.SectionAreas;
    // Written straight into the design rather than typed, so the bridge has to take its end values
    // from there.
    a[5] = 1.0;
    a[20] = 0.25;
    QTest::mouseClick(f.Button("BridgeAreas"), Qt::LeftButton);
    QVERIFY(f.form.GroupBox2()->isVisible());
    QCOMPARE(f.form.GroupBox2()->title(), QString("Areas"));
    // Focus goes back to the table so that the arrow keys can still pick the start and end cells.
    QVERIFY(f.grid->hasFocus());
    // Set start and Set end take the element of the selected cell, so each button press must
    // follow its own click. Column 6, row 4 is element 20.
    f.ClickCell(backwards ? 6 : 2, backwards ? 4 : 5);
    QTest::mouseClick(f.Button("SetStart"), Qt::LeftButton);
    f.ClickCell(backwards ? 2 : 6, backwards ? 5 : 4);
    QTest::mouseClick(f.Button("SetEnd"), Qt::LeftButton);
    QCOMPARE(f.form.findChild<QLabel*>("StartLabel")->text(),
             QString(backwards ? "Set start - 20" : "Set start -  5"));
    QCOMPARE(f.form.findChild<QLabel*>("EndLabel")->text(),
             QString(backwards ? "Set end  -  5" : "Set end  - 20"));
    f.ChooseShape(shape);
    QTest::mouseClick(f.Button("BridgeOk"), Qt::LeftButton);
    QVERIFY(!f.form.GroupBox2()->isVisible());
    QCOMPARE(a[5], 1.0);
    QCOMPARE(a[20], 0.25);
    QVERIFY(std::abs(a[6] - at6) < 5e-5);
    QVERIFY(std::abs(a[7] - at7) < 5e-5);
    QVERIFY(std::abs(a[19] - at19) < 5e-5);
    // The run's cells must be redrawn as well as stored, or the old text would remain in the
    // table.
    QCOMPARE(f.Cell(2, 6),
             QString::fromStdString(ElementText(f.state.design, f.state.units, {AreaKind, 6})));
    QCOMPARE(a[21], 1.0 - 0.75 * 20 / 31);  // outside the run
  }

  void bridgeOnOneElementChangesNothing() {
    Fixture f;
    QVERIFY(f.Open());
    const auto before = f.state.design.SectionDamping;
    f.state.design.SectionDamping[9] = 4.0;
    QTest::mouseClick(f.Button("BridgeDamping"), Qt::LeftButton);
    QCOMPARE(f.form.GroupBox2()->title(), QString("Damping"));
    QCOMPARE(f.form.BridgeMode(), 2);
    f.ClickCell(3, 9);
    // Start and end are both element 9, so the run has no steps to divide by; the element must
    // keep its 4.0 and its neighbour must stay as it was.
    QTest::mouseClick(f.Button("SetStart"), Qt::LeftButton);
    QTest::mouseClick(f.Button("SetEnd"), Qt::LeftButton);
    QTest::mouseClick(f.Button("BridgeOk"), Qt::LeftButton);
    QCOMPARE(f.state.design.SectionDamping[9], 4.0);
    QCOMPARE(f.state.design.SectionDamping[10], before[10]);
  }

  void bridgingFromZeroDampingLeavesTheRunAlone() {
    Fixture f;
    QVERIFY(f.Open());
    auto& damping = f.state.design.SectionDamping;
    damping[3] = 0.0;  // no damping resistor, as a job file may hold it
    damping[8] = 2.0;
    const auto before = damping;
    QTest::mouseClick(f.Button("BridgeDamping"), Qt::LeftButton);
    f.ClickCell(3, 3);
    QTest::mouseClick(f.Button("SetStart"), Qt::LeftButton);
    f.ClickCell(3, 8);
    QTest::mouseClick(f.Button("SetEnd"), Qt::LeftButton);
    for (int shape = 0; shape < 3; ++shape) {
      // BridgeOk hides the panel, so it is shown again for each shape; the start and end are
      // picked just once, before the loop.
      QTest::mouseClick(f.Button("BridgeDamping"), Qt::LeftButton);
      f.ChooseShape(shape);
      QTest::mouseClick(f.Button("BridgeOk"), Qt::LeftButton);
      // The whole array is compared, because a ratio taken from a zero start value would spoil the
      // elements between the ends.
      QCOMPARE(damping, before);
    }
  }

  void cancelHidesTheBridgePanel() {
    Fixture f;
    QVERIFY(f.Open());
    QWidget* help = f.form.findChild<QGroupBox*>("GroupBox1");
    const QPoint tableAt = f.grid->pos();
    const QSize size = f.form.size();
    const QPoint backAt = f.Button("OkReturn")->pos();
    QTest::mouseClick(f.Button("BridgeAreas"), Qt::LeftButton);
    QVERIFY(!help->isVisible());  // the panel takes the help lines' place
    // Lets a pending layout run first; otherwise positions and sizes would be compared before the
    // swap of panels could move anything.
    QCoreApplication::processEvents();
    QCOMPARE(f.grid->pos(), tableAt);
    QCOMPARE(f.form.size(), size);  // the window does not jump under the cursor
    QCOMPARE(f.Button("OkReturn")->pos(), backAt);
    const auto before = f.state.design.SectionAreas;
    QTest::mouseClick(f.Button("BridgeCancel"), Qt::LeftButton);
    QVERIFY(!f.form.GroupBox2()->isVisible());
    QVERIFY(help->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(f.form.size(), size);
    QVERIFY(f.grid->hasFocus());
    QCOMPARE(f.state.design.SectionAreas, before);
  }
};

// Supplies a main that creates the QApplication and runs the class above. The .moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file, not in a header.
QTEST_MAIN(FormETest)
#include "test_form_e.moc"
