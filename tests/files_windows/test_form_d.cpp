/*
 * Drives the speaker database window through its public buttons and cell calls and checks three
 * things against each other: the records in memory, the texts in the grid and the files on disk.
 * File choosers, questions, notices and error reports are answered by hooks, so no dialog waits
 * for a user. Cell edits reach the record when the editor is left, and activating the window
 * refills the cells from the records, so the order of these steps matters in many tests. State
 * shared with the rest of the program goes through AppState, which each test creates before its
 * form.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

#include "files/speaker_database.h"
#include "files/windows/database_grid.h"
#include "files/windows/form_d.h"
#include "tests/files_windows/file_window_fixture.h"
#include "tests/files_windows/full_disk.h"
#include "window_base/error_report.h"
#include "window_base/user_question.h"

namespace ducton {

// Qt Test runs the private slots as tests, with init() and cleanup() around each; a slot ending in
// _data supplies the rows for the test of the same name. The helpers above the slots are not run
// by themselves.
class TestFormD : public FileWindowFixture {
  Q_OBJECT

  static QLineEdit* Editor(DatabaseGrid* grid) {
    // Qt keeps an in-place editor as a child of the viewport, and a closed one can remain there
    // hidden until the event loop deletes it. Without the isHidden() test an old editor could be
    // returned instead of the open one.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>()) {
      if (!e->isHidden()) return e;
    }
    return nullptr;
  }

  // Types into a cell's in-place editor as a user would; "" empties it.
  static void Type(FormD& form, int row, int column, const QString& text) {
    // SelectCell takes column first and counts rows from 1, because row 0 is the headings; the
    // grid's items count from 0 without the headings, hence row - 1. The text is left in the open
    // editor: the caller's next step, such as selecting another cell, stores it in the record.
    form.SelectCell({column, row});
    DatabaseGrid* grid = form.StringGrid1();
    grid->editItem(grid->item(row - 1, column));
    QLineEdit* editor = Editor(grid);
    QVERIFY(editor);
    editor->selectAll();
    // keyClicks with an empty text would send no key at all. Typing a letter over the selection
    // and deleting it makes a real edit that ends empty, which the insert test needs to tell apart
    // from an editor opened and left untouched.
    if (text.isEmpty()) {
      QTest::keyClick(editor, Qt::Key_A);
      QTest::keyClick(editor, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(editor, text);
    }
  }

  // A table with "M<row>" manufacturers in every row, as a file that was opened.
  void OpenNumbered(FormD& form, int rows) {
    // The table goes through a real file and Button1Click, so the form ends in the state a user's
    // open gives it. Rows after `rows` stay as cleared. The chooser keeps answering numbered.dta
    // until a test sets another one.
    SpeakerDatabase db;
    ClearSpeakerDatabase(db);
    for (int r = 1; r <= rows; ++r) {
      db.rows[r].manufacturer = "M" + std::to_string(r);
      db.rows[r].model = "Model " + std::to_string(r);
      // The first value equals the row number, so a test can see that the values move together
      // with the texts.
      db.rows[r].values[0] = r;
    }
    Write(Path("numbered.dta"), WriteSpeakerDatabase(db));
    form.SetFileChooser(Answer(Path("numbered.dta")));
    form.Button1Click();
  }

  // Sent directly, so the tests do not depend on a window manager giving focus. The form reacts by
  // refilling the cells, clearing DriverCopied and hiding the disk error and the open question.
  static void Activate(QWidget& w) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
  }

 private slots:
  // Also called around each data row, so the seven rows of failedOpensKeepTheTable each get a new
  // folder and empty report lists.
  void init() { StartTest(); }
  void cleanup() { EndTest(); }

  // The opened editor names its cell column first, in the table's own rows.
  void anOpenedEditorNamesItsCell() {
    AppState state;
    FormD form(state, nullptr);
    DatabaseGrid* grid = form.StringGrid1();
    std::vector<GridCell> opened;
    connect(grid, &DatabaseGrid::editorOpened, &form,
            [&opened](GridCell tableCell) { opened.push_back(tableCell); });
    grid->editItem(grid->item(4, 2));
    QCOMPARE(opened.size(), std::size_t{1});
    QCOMPARE(opened[0].column, 2);
    // The signal carries the grid's own index, counted from 0: item(4, 2) is the cell that
    // SelectCell calls {2, 5}. Different numbers for column and row make a swap visible.
    QCOMPARE(opened[0].row, 4);
  }

  void startsClearedWithHeadingsNumbersAndNotice() {
    AppState state;
    state.DriverTransfer.texts.model = "changed";
    FormD form(state, nullptr);
    // Made at its first use, the window leaves the state as it finds it.
    QCOMPARE(state.DriverTransfer.texts.model, std::string("changed"));
    QCOMPARE(form.windowTitle(), QStringLiteral("  Speaker Database"));
    QCOMPARE(form.size(), QSize(567, 437));
    DatabaseGrid* grid = form.StringGrid1();
    QCOMPARE(grid->rowCount(), 250);
    QCOMPARE(grid->columnCount(), 4);
    QCOMPARE(grid->width(), 365);
    QCOMPARE(grid->columnWidth(0), 30);
    QCOMPARE(grid->columnWidth(3), 104);
    QCOMPARE(grid->rowHeight(100), 16);
    QCOMPARE(grid->textElideMode(), Qt::ElideNone);
    const QStringList headings{" #", "  Manufacturer", "  Model", "  Description"};
    for (int c = 0; c < 4; ++c) {
      QCOMPARE(grid->horizontalHeaderItem(c)->text(), headings[c]);
      QCOMPARE(form.CellText({c, 0}), headings[c]);
    }
    QCOMPARE(form.CellText({0, 1}), QStringLiteral("   1"));
    QCOMPARE(form.CellText({0, 250}), QStringLiteral(" 250"));
    QCOMPARE(form.CellText({2, 1}), QStringLiteral("?"));
    // The texts of a cleared row are one character of code 0, not an empty string, and the cell
    // holds the same; only row 1 differs, with "?" as its model.
    QCOMPARE(form.CellText({2, 2}), QString(QChar(0)));
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 1);
    QVERIFY(!form.Panel2()->isHidden());
    QCOMPARE(form.Panel2()->findChild<QLabel*>()->text(),
             QStringLiteral("No data file or empty file"));
    QVERIFY(form.Panel1()->isHidden());
    QVERIFY(form.Label8()->isHidden());
    QCOMPARE(form.Label8()->text(), QStringLiteral("Disk error!"));
    QCOMPARE(form.Edit1()->text(), QStringLiteral("None"));
    QVERIFY(form.Edit1()->isReadOnly());
    QCOMPARE(form.GroupBox2()->title(), QString());

    // The title of GroupBox2 is empty until the window is shown from the main window, so it has to
    // be compared both before and after this call.
    form.ShowFromMain('Z');
    QCOMPARE(form.GroupBox2()->title(), QStringLiteral("Copy data to speaker "));
    QCOMPARE(form.GroupBox3()->title(), QStringLiteral("Data from speaker "));
    QCOMPARE(form.Button(3)->text(), QStringLiteral("OK - Copy  >"));
    QCOMPARE(form.Button(4)->text(), QStringLiteral("<  Overwrite"));
  }

  void saveRightAfterStartAndReopen() {
    AppState state;
    FormD form(state, nullptr);
    form.SetFileChooser(Answer(Path("start.dta")));
    form.Button2Click();
    QCOMPARE(requests_.size(), 1);
    QVERIFY(requests_[0].save);
    QCOMPARE(requests_[0].filter, QStringLiteral("Database (*.dta)"));
    QCOMPARE(requests_[0].suffix, QStringLiteral("DTA"));
    SpeakerDatabase cleared;
    ClearSpeakerDatabase(cleared);
    // Compared byte for byte with the writer's output for a cleared table, so the save may add or
    // change nothing.
    QCOMPARE(Read(Path("start.dta")), QByteArray::fromStdString(WriteSpeakerDatabase(cleared)));
    QCOMPARE(form.Edit1()->text(), QStringLiteral("start.dta"));
    QVERIFY(!form.Panel2()->isHidden());  // only an open hides the notice

    form.Button2Click();
    QCOMPARE(requests_[1].start, Path("start.dta"));  // the save name stays from the last use

    // Opened twice on purpose: the first open leaves a name behind, and the second must still
    // start with the folder alone, unlike the save, which starts with its last path.
    OpenNumbered(form, 2);
    OpenNumbered(form, 3);
    QVERIFY(!requests_.last().save);
    QCOMPARE(requests_.last().start, dir_->path());  // the open starts without a name
    QVERIFY(form.Panel2()->isHidden());
    QCOMPARE(form.Edit1()->text(), QStringLiteral("numbered.dta"));
    QCOMPARE(form.CellText({2, 3}), QStringLiteral("Model 3"));
    QCOMPARE(form.Database().rows[3].values[0], 3.0);
    QVERIFY(reports_.isEmpty());
  }

  // "Disk error!" shows with the system's reason under it; other faults are reported.
  void failedOpensKeepTheTable_data() {
    // A byte count of -1 means the test writes no file of its own; from 0 up, that many 'x' bytes
    // are written. A non-empty diskError is expected on the labels, `reported` in the error
    // report, and a cancelled dialog gives neither.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("diskError");  // the reason, or empty for no disk error
    QTest::addColumn<bool>("reported");
    QTest::newRow("cancelled") << QString() << -1 << "" << false;
    QTest::newRow("missing") << "absent.dta" << -1 << QString::fromLocal8Bit(std::strerror(ENOENT))
                             << false;
    // The smallest database is 56000 bytes. This file and the empty one can be opened but not read
    // as a table, so they count as bad content and not as a disk error.
    QTest::newRow("one byte short") << "short.dta" << 55999 << "" << true;
    QTest::newRow("empty") << "empty.dta" << 0 << "" << true;
    QTest::newRow("larger than a database can be")
        << "large.dta" << kSpeakerDatabaseMaxFileBytes + 1 << "file too large" << false;
    QTest::newRow("endless") << "/dev/zero" << -1 << "zero is not a regular file" << false;
    // A plain read-only open of a fifo waits until someone opens it for writing. The window has to
    // refuse it without waiting, otherwise the test hangs here.
    QTest::newRow("fifo without a writer")
        << "pipe.dta" << -1 << "pipe.dta is not a regular file" << false;
  }
  void failedOpensKeepTheTable() {
    QFETCH(QString, file);
    QFETCH(int, bytes);
    QFETCH(QString, diskError);
    QFETCH(bool, reported);
    if (file == QLatin1String("pipe.dta"))
      QVERIFY(mkfifo(QFile::encodeName(Path(file)).constData(), 0644) == 0);
    AppState state;
    FormD form(state, nullptr);
    // An unsaved edit, stored by selecting another cell, shows afterwards that a failed open has
    // replaced neither the record nor the cell.
    Type(form, 2, 1, QStringLiteral("Mine"));
    form.SelectCell({1, 3});
    if (bytes >= 0) Write(Path(file), std::string(static_cast<std::size_t>(bytes), 'x'));
    // An empty path stands for a cancelled dialog and /dev/zero is already absolute, so neither
    // may be put inside the test folder.
    const QString path = file.isEmpty() || file.startsWith('/') ? file : Path(file);
    form.SetFileChooser(Answer(path));
    form.Button1Click();

    QCOMPARE(!form.Label8()->isHidden(), !diskError.isEmpty());
    QCOMPARE(!form.Label9()->isHidden(), !diskError.isEmpty());
    QCOMPARE(form.Label9()->toolTip(), diskError);
    QCOMPARE(reports_.size(), reported ? 1 : 0);
    QCOMPARE(form.Database().rows[2].manufacturer, std::string("Mine"));
    QCOMPARE(form.CellText({1, 2}), QStringLiteral("Mine"));
    QCOMPARE(form.Edit1()->text(), QStringLiteral("None"));
    QCOMPARE(form.Panel2()->isHidden(), reported);  // hidden once the file has been opened
  }

  void failedSavesLeaveTheOldFileWhole() {
    AppState state;
    FormD form(state, nullptr);
    form.SetFileChooser(Answer(Path("no/such/folder/db.dta")));
    form.Button2Click();
    QVERIFY(!form.Label8()->isHidden());
    QCOMPARE(form.Label9()->toolTip(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(reports_.isEmpty());
    // The save must not create the missing folders on its way to the error.
    QVERIFY(!QDir(Path("no")).exists());

    // The old file is longer than the limit, and so is a database of at least 56000 bytes, so the
    // write stops part-way at 20000 bytes.
    const QByteArray old(60000, 'o');
    Write(Path("full.dta"), old.toStdString());
    form.SetFileChooser(Answer(Path("full.dta")));
    form.show();
    // The save runs in a forked child, so its changes to the form and to reports_ never reach this
    // process. The checks are therefore made inside and come back as an exit code: 1 for a wrong
    // number of reports or a hidden window, 2 for a visible disk error or a changed file name, 0
    // when all hold.
    const int code = RunWithFileSizeLimit(20000, [&] {
      form.Button2Click();
      if (reports_.size() != 1 || !form.isVisible()) return 1;
      return form.Label8()->isHidden() && form.Edit1()->text() == QLatin1String("None") ? 0 : 2;
    });
    QCOMPARE(code, 0);
    QCOMPARE(Read(Path("full.dta")), old);
    // No half-written or temporary file may stay beside the old one.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"full.dta"});
  }

  void typedCellIsCutTo31InTheRecordButCopiedAsTyped() {
    AppState state;
    FormD form(state, nullptr);
    // Forty characters, nine more than a record keeps. Leaving the cell cuts the record to 31,
    // while the cell still shows all forty.
    const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    Type(form, 2, 3, forty);
    form.SelectCell({1, 2});
    QCOMPARE(form.Database().rows[2].description, forty.left(31).toStdString());
    QCOMPARE(form.CellText({3, 2}), forty);

    form.SetFileChooser(Answer(Path("cut.dta")));
    form.Button2Click();
    SpeakerDatabase back;
    QVERIFY(ReadSpeakerDatabase(Read(Path("cut.dta")).toStdString(), back));
    QCOMPARE(back.rows[2].description, forty.left(31).toStdString());

    // The copy takes the description from the cell and not from the record, so the design receives
    // all forty characters. The activation below then refills the cell from the record, and the
    // last nine are gone.
    form.SelectCell({1, 2});
    form.Button3Click();
    QCOMPARE(state.DriverTransfer.texts.description, forty.toStdString());

    Activate(form);
    QCOMPARE(form.CellText({3, 2}), forty.left(31));
  }

  // The cell shows the start of a long text as far as it fits, with no ellipsis: the same
  // pixels as the text in a column wide enough to hold it whole.
  void aLongTextIsCutAtTheCellEdgeNotShortened() {
    AppState state;
    FormD form(state, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetCellText({3, 1}, QStringLiteral("An eight inch woofer with a long name"));
    DatabaseGrid* grid = form.StringGrid1();
    // Both grabs use this rectangle, measured before the column is widened. The 8 pixels taken off
    // at the right keep the narrow column's edge out of the comparison.
    const QRect cell = grid->visualItemRect(grid->item(0, 3)).adjusted(0, 0, -8, 0);
    const QImage cut = grid->viewport()->grab(cell).toImage();
    grid->setColumnWidth(3, 400);
    const QImage whole = grid->viewport()->grab(cell).toImage();
    QCOMPARE(cut, whole);
  }

  void loneDoubleQuoteCopiesTheCellAbove() {
    AppState state;
    FormD form(state, nullptr);
    Type(form, 4, 2, QStringLiteral("Above"));
    Type(form, 5, 2, QStringLiteral("\""));
    form.SelectCell({2, 6});
    QCOMPARE(form.CellText({2, 5}), QStringLiteral("Above"));
    QCOMPARE(form.Database().rows[5].model, std::string("Above"));

    // Above row 1 are the headings, so the quote copies the heading text with its leading spaces,
    // into the record as well.
    Type(form, 1, 1, QStringLiteral("\""));
    form.SelectCell({2, 1});
    QCOMPARE(form.CellText({1, 1}), QStringLiteral("  Manufacturer"));
    QCOMPARE(form.Database().rows[1].manufacturer, std::string("  Manufacturer"));

    Type(form, 7, 2, QStringLiteral("\"\""));  // two quotes are a text like any other
    form.SelectCell({2, 8});
    QCOMPARE(form.Database().rows[7].model, std::string("\"\""));
  }

  void insertShiftsRowsDownUnlessRow250IsInUse() {
    AppState state;
    FormD form(state, nullptr);
    // With 249 rows filled, row 250 is free: inserting at row 3 moves rows 3 to 249 down to 4 to
    // 250 and blanks row 3. The selection stays on row 3, index 2 in the grid.
    OpenNumbered(form, 249);
    form.SelectCell({2, 3});
    form.Button5Click();
    QVERIFY(IsBlankText(form.Database().rows[3].manufacturer));
    QCOMPARE(form.Database().rows[4].manufacturer, std::string("M3"));
    QCOMPARE(form.Database().rows[250].manufacturer, std::string("M249"));
    QCOMPARE(form.CellText({1, 4}), QStringLiteral("M3"));
    QCOMPARE(form.CellText({1, 3}), QString(QChar(0)));
    QCOMPARE(form.StringGrid1()->currentRow(), 2);

    // Row 250 now holds M249 and would be pushed out, so the insert is refused: nothing moves and
    // the selection jumps to row 250 to show the reason.
    const SpeakerDatabase full = form.Database();
    form.SelectCell({1, 10});
    form.Button5Click();
    QCOMPARE(form.StringGrid1()->currentRow(), 249);
    QCOMPARE(form.Database().rows[11].manufacturer, full.rows[11].manufacturer);

    OpenNumbered(form, 1);  // row 250 blank, then typed in and emptied
    Type(form, 250, 1, QString());
    form.SelectCell({1, 5});
    // An emptied cell stores "", not the blank record's code-0 character, and that counts as in
    // use, so the insert below is refused as well.
    QCOMPARE(form.Database().rows[250].manufacturer, std::string());
    form.Button5Click();
    QCOMPARE(form.StringGrid1()->currentRow(), 249);
    QCOMPARE(form.Database().rows[2].manufacturer, std::string(1, '\0'));

    OpenNumbered(form, 1);  // an editor opened and left without typing keeps the row free
    form.SelectCell({1, 250});
    form.StringGrid1()->editItem(form.StringGrid1()->item(249, 1));
    form.SelectCell({1, 1});
    form.Button5Click();
    QCOMPARE(form.Database().rows[2].manufacturer, std::string("M1"));
  }

  void deleteMovesRowsUpAndBlanksRow250() {
    AppState state;
    FormD form(state, nullptr);
    OpenNumbered(form, 250);
    form.SelectCell({1, 1});
    form.Button6Click();
    QCOMPARE(form.Database().rows[1].manufacturer, std::string("M2"));
    QCOMPARE(form.Database().rows[249].manufacturer, std::string("M250"));
    QCOMPARE(form.Database().rows[1].values[0], 2.0);
    QVERIFY(IsBlankText(form.Database().rows[250].model));
    QCOMPARE(form.CellText({2, 1}), QStringLiteral("Model 2"));

    // After the first delete row r holds M(r+1), so row 248 holds M249. Deleting row 249 pulls up
    // the blank row 250, and deleting row 250 has nothing to pull up; neither may touch row 248.
    form.SelectCell({1, 249});
    form.Button6Click();
    form.SelectCell({1, 250});
    form.Button6Click();
    const SpeakerRecord blank = BlankSpeakerRecord();
    QCOMPARE(form.Database().rows[250].manufacturer, blank.manufacturer);
    QCOMPARE(form.Database().rows[250].values, blank.values);
    QCOMPARE(form.Database().rows[248].manufacturer, std::string("M249"));
  }

  void overwriteShowsNewUntilRenumbered() {
    AppState state;
    FormD form(state, nullptr);
    // One text over 31 characters and one lone quote show that an overwrite follows the same rules
    // as typing: the record is cut, the cell is not, and the quote takes the text of row 5, which
    // is blank.
    state.DriverTransfer.texts = {std::string(40, 'm'), "W8", "\""};
    state.DriverTransfer.values.fill(2.5);
    form.SelectCell({3, 6});
    form.Button4Click();
    const SpeakerRecord& r = form.Database().rows[6];
    QCOMPARE(r.manufacturer, std::string(31, 'm'));
    QCOMPARE(r.model, std::string("W8"));
    QCOMPARE(r.description, std::string(1, '\0'));  // a lone quote copies the cell above
    QCOMPARE(r.values[15], 2.5);
    QCOMPARE(form.CellText({0, 6}), QStringLiteral("New"));
    QCOMPARE(form.CellText({1, 6}), QString(40, 'm'));

    // "New" marks the latest overwrite: doing row 8 gives row 6 its number back, and a delete
    // renumbers row 8 too.
    form.SelectCell({1, 8});
    form.Button4Click();
    QCOMPARE(form.CellText({0, 6}), QStringLiteral("   6"));
    QCOMPARE(form.CellText({0, 8}), QStringLiteral("New"));
    form.Button6Click();
    QCOMPARE(form.CellText({0, 8}), QStringLiteral("   8"));
  }

  void copyFillsTheTransferAndHides() {
    AppState state;
    FormD form(state, nullptr);
    OpenNumbered(form, 5);
    form.ShowFromMain('Z');
    QVERIFY(form.isVisible());
    // The editor is still open when the copy starts, so the copy has to store the typed text
    // first; it must arrive in both the transfer and the record.
    Type(form, 4, 3, QStringLiteral("being typed"));
    form.Button3Click();
    QVERIFY(state.DriverCopied);
    QVERIFY(!form.isVisible());
    QCOMPARE(state.DriverTransfer.texts.manufacturer, std::string("M4"));
    QCOMPARE(state.DriverTransfer.texts.description, std::string("being typed"));
    QCOMPARE(state.DriverTransfer.values, form.Database().rows[4].values);
    QCOMPARE(form.Database().rows[4].description, std::string("being typed"));

    Activate(form);
    QVERIFY(!state.DriverCopied);
  }

  void clearAllAsksFirst() {
    AppState state;
    FormD form(state, nullptr);
    OpenNumbered(form, 5);
    form.show();
    // The button only opens the question. Button11Click closes it with the table untouched,
    // Button10Click clears the table, and the name of the opened file stays shown either way.
    form.Button7Click();
    QVERIFY(!form.Panel1()->isHidden());
    QCOMPARE(form.PendingLetter(), 'W');
    QCOMPARE(form.Panel1()->findChild<QLabel*>()->text(), QStringLiteral("Are you sure?"));
    QCOMPARE(form.Button(10)->text(), QStringLiteral("Yes"));
    form.Button11Click();
    QVERIFY(form.Panel1()->isHidden());
    QCOMPARE(form.Database().rows[5].manufacturer, std::string("M5"));

    form.Button7Click();
    form.SelectCell({2, 2});  // selecting a cell withdraws the question
    QVERIFY(form.Panel1()->isHidden());

    form.Button7Click();
    form.Button10Click();
    QVERIFY(form.Panel1()->isHidden());
    QCOMPARE(form.Database().rows[1].model, std::string("?"));
    QVERIFY(IsBlankText(form.Database().rows[5].manufacturer));
    QCOMPARE(form.CellText({1, 5}), QString(QChar(0)));
    QCOMPARE(form.Edit1()->text(), QStringLiteral("numbered.dta"));
  }

  void diskErrorSurvivesTheReturnFromTheFileDialog() {
    AppState state;
    FormD form(state, nullptr);
    form.ShowFromMain('Z');
    // A real file dialog takes the focus, so the form is deactivated while Button1Click is still
    // waiting and activated again afterwards. Normally the first hides the window and the second
    // hides the disk error; around a file dialog neither may happen.
    form.SetFileChooser([&](QWidget*, const FileDialogRequest&) {
      QEvent deactivate(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(&form, &deactivate);
      return Path("absent.dta");
    });
    form.Button1Click();
    Activate(form);
    QVERIFY(form.isVisible());
    QVERIFY(!form.Label8()->isHidden());
  }

  // Pe and Xmax are left out on purpose, so the expected notice names exactly these two. The file
  // has no Comment either, which gives an empty description.
  static std::string W5Driver(const char* re) {
    return std::string(
               "[Driver]\r\nBrand=Acme\r\nModel=W5-100\r\nFs=30\r\nQms=4\r\nQts=0.44\r\n"
               "Vas=0.05\r\nSd=0.0133\r\nMms=0.02\r\nLe=0.0008\r\nBL=7\r\nRe=") +
           re + "\r\n";
  }

  void importsOneDriverIntoTheSelectedRowAskingBeforeReplacingOne() {
    AppState state;
    FormD form(state, nullptr);
    OpenNumbered(form, 5);
    Write(Path("w5.wdr"), W5Driver("6"));
    Write(Path("notes.wdr"), "[Info]\r\nFs=30\r\n");
    QStringList questions, notices;
    QMessageBox::StandardButton answer = QMessageBox::No;
    // `answer` is captured by reference, so changing it later changes the reply without setting
    // the hook again.
    SetQuestionHook([&](const QString& text, QMessageBox::StandardButtons) {
      questions << text;
      return answer;
    });
    SetNoticeHook([&](const QString& text) { notices << text; });

    form.SelectCell({2, 3});
    form.SetFilesChooser(Answers({}));
    // Clicks the button itself, which also checks that it is connected; the later steps call its
    // handler directly.
    form.Button(9)->click();
    QCOMPARE(form.Database().rows[3].manufacturer, std::string("M3"));
    QCOMPARE(requests_.last().filter, QStringLiteral("WinISD driver (*.wdr)"));

    // A file without a [Driver] section is refused before the question about replacing row 3 is
    // asked. For a single file the refusal goes to the error report, not to a notice.
    form.SetFilesChooser(Answers({Path("notes.wdr")}));
    form.Button9Click();
    QCOMPARE(reports_.size(), 1);
    QVERIFY(questions.isEmpty());
    QCOMPARE(form.Database().rows[3].manufacturer, std::string("M3"));

    // A row in use is replaced only on Yes.
    form.SetFilesChooser(Answers({Path("w5.wdr")}));
    form.Button9Click();
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains(QStringLiteral("Row 3 holds a driver (M3 Model 3)")));
    QCOMPARE(form.Database().rows[3].manufacturer, std::string("M3"));
    QVERIFY(notices.isEmpty());
    QVERIFY(!state.importedDcResistance);

    answer = QMessageBox::Yes;
    form.Button9Click();
    const SpeakerRecord& r = form.Database().rows[3];
    QCOMPARE(r.manufacturer, std::string("Acme"));
    QCOMPARE(r.description, std::string());
    QCOMPARE(r.values[2], 30.0);
    // Mms=0.02 in the file is in kilograms and the slot holds grams, hence 20.
    QCOMPARE(r.values[1], 20.0);
    QCOMPARE(form.CellText({2, 3}), QStringLiteral("W5-100"));
    QCOMPARE(form.CellText({0, 3}), QStringLiteral("New"));
    QCOMPARE(form.Database().rows[4].manufacturer, std::string("M4"));
    QCOMPARE(state.importedDcResistance.value_or(0), 6.0);
    // What the file lacks is named before the row is used.
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices[0].contains(QStringLiteral("w5.wdr: row 3, Acme W5-100 - missing: Pe, Xmax")));

    // A free row is filled without a question.
    form.SelectCell({1, 8});
    form.Button9Click();
    QCOMPARE(questions.size(), 2);
    QCOMPARE(form.Database().rows[8].model, std::string("W5-100"));
    // The hooks refer to local variables of this test and cleanup() resets only the error report
    // hook, so they must be removed before the test ends.
    SetQuestionHook({});
    SetNoticeHook({});
  }

  void severalDriversGoIntoConsecutiveFreeRowsWithOneSummary() {
    AppState state;
    FormD form(state, nullptr);
    OpenNumbered(form, 5);
    Write(Path("a.wdr"), W5Driver("6"));
    Write(Path("b.wdr"), "[Driver]\r\nBrand=Bee\r\nFs=40\r\nSd=0\r\nMms=0\r\nRe=3.2\r\n");
    Write(Path("c.wdr"), "[Info]\r\n");
    QStringList notices;
    int questions = 0;
    SetQuestionHook([&](const QString&, QMessageBox::StandardButtons) {
      ++questions;
      return QMessageBox::Yes;
    });
    SetNoticeHook([&](const QString& text) { notices << text; });

    // Row 2 is in use, as are rows 3 to 5, so the search from here finds rows 6 to 8. The refused
    // c.wdr takes no row: a.wdr goes to 6, b.wdr to 7, and row 8 keeps its number.
    form.SelectCell({1, 2});
    form.SetFilesChooser(Answers({Path("a.wdr"), Path("c.wdr"), Path("b.wdr")}));
    form.Button9Click();
    QCOMPARE(questions, 0);
    QCOMPARE(form.Database().rows[2].manufacturer, std::string("M2"));
    QCOMPARE(form.Database().rows[6].manufacturer, std::string("Acme"));
    QCOMPARE(form.Database().rows[7].manufacturer, std::string("Bee"));
    QCOMPARE(form.CellText({0, 7}), QStringLiteral("New"));
    QCOMPARE(form.CellText({0, 8}), QStringLiteral("   8"));
    QCOMPARE(form.SelectedRow(), 6);                        // the first row that came in
    QCOMPARE(state.importedDcResistance.value_or(0), 3.2);  // the last driver imported
    QCOMPARE(reports_.size(), 0);
    QCOMPARE(notices.size(), 1);
    const QStringList lines = notices[0].split(QLatin1Char('\n'));
    QCOMPARE(lines[0], QStringLiteral("Imported 2 of 3 files."));
    QCOMPARE(lines[1], QStringLiteral("a.wdr: row 6, Acme W5-100 - missing: Pe, Xmax"));
    QVERIFY(lines[2].startsWith(QStringLiteral("c.wdr: not imported - Not a driver file")));
    QVERIFY(lines[3].startsWith(QStringLiteral("b.wdr: row 7, Bee - missing: Sd, Mms,")));

    // No run of free rows long enough: nothing comes in, and the summary says why.
    form.SelectCell({1, 249});
    form.SetFilesChooser(Answers({Path("a.wdr"), Path("b.wdr"), Path("a.wdr")}));
    form.Button9Click();
    QCOMPARE(form.Database().rows[249].manufacturer, BlankSpeakerRecord().manufacturer);
    QCOMPARE(notices.size(), 2);
    QVERIFY(notices[1].startsWith(QStringLiteral("Imported 0 of 3 files.\nThere are not 3 free")));
    SetQuestionHook({});
    SetNoticeHook({});
  }

  // A blank row or an imported driver without a comment gives the design empty texts, never
  // the blank record's code-0 character, so a saved job stays a text file.
  void copiedTextsHoldNoCodeZero() {
    AppState state;
    FormD form(state, nullptr);
    Write(Path("a.wdr"), W5Driver("6"));
    SetNoticeHook([](const QString&) {});
    form.SelectCell({1, 2});
    form.SetFilesChooser(Answers({Path("a.wdr")}));
    form.Button9Click();
    form.ShowFromMain('Z');
    form.SelectCell({1, 2});
    form.Button3Click();
    QCOMPARE(state.DriverTransfer.texts.model, std::string("W5-100"));
    QCOMPARE(state.DriverTransfer.texts.description, std::string());
    // The copy hid the window, so it is shown again. Row 9 was never filled: its record still
    // holds the code-0 texts, which must become empty on the way to the design.
    form.ShowFromMain('Z');
    form.SelectCell({1, 9});
    form.Button3Click();
    QCOMPARE(state.DriverTransfer.texts.manufacturer, std::string());
    QCOMPARE(state.DriverTransfer.texts.description, std::string());
    SetNoticeHook({});
  }

  void activationAndDeactivation() {
    AppState state;
    FormD form(state, nullptr);
    form.ShowFromMain('Z');
    // Sets up the three things an activation has to undo: the copied flag, the disk error and the
    // open question.
    state.DriverCopied = true;
    form.Label8()->show();
    form.Button7Click();
    Activate(form);
    QVERIFY(!state.DriverCopied);
    QVERIFY(form.Label8()->isHidden());
    QVERIFY(form.Panel1()->isHidden());

    // The deactivation comes while the editor is open, so the text has to be stored before the
    // window hides or it would be lost.
    Type(form, 9, 2, QStringLiteral("left open"));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&form, &deactivate);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.StringGrid1()->IsEditing());
    QCOMPARE(form.Database().rows[9].model, std::string("left open"));
  }

  void enterMovesAlongTheTextColumnsAndNumbersCannotBeSelected() {
    AppState state;
    FormD form(state, nullptr);
    form.show();
    DatabaseGrid* grid = form.StringGrid1();
    form.SelectCell({1, 7});
    // From column 1, Return goes to 2, then 3, then back to 1 in the same row, passing over the
    // number column.
    for (const int expected : {2, 3, 1}) {
      QTest::keyClick(grid, Qt::Key_Return);
      QCOMPARE(grid->currentColumn(), expected);
      QCOMPARE(grid->currentRow(), 6);
    }
    Type(form, 7, 1, QStringLiteral("abc"));
    QTest::keyClick(Editor(grid), Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 2);
    QCOMPARE(form.Database().rows[7].manufacturer, std::string("abc"));

    // A click on a row number must leave the selection where it was, and the Left key in column 1
    // must not reach the number column.
    const QRect number = grid->visualItemRect(grid->item(3, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, number.center());
    QCOMPARE(grid->currentColumn(), 2);
    QCOMPARE(grid->currentRow(), 6);
    form.SelectCell({1, 7});
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(grid->currentColumn(), 1);
  }
};

}  // namespace ducton

// Creates the application object that widgets need and runs the slots. The class with Q_OBJECT is
// defined in a .cpp file, so its moc output has to be included after it, in the line below.
QTEST_MAIN(ducton::TestFormD)
#include "test_form_d.moc"
