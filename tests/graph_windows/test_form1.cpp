#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "engine/frequency_grid.h"
#include "graph/app_state.h"
#include "graph/draw_graphs.h"
#include "graph/main_state.h"
#include "graph/windows/canvas_view.h"
#include "graph/windows/form1.h"
#include "stand_in_dialog.h"
#include "window_base/error_report.h"
#include "window_base/user_question.h"

using namespace ducton;

namespace {

// The main window shown, with `dialog` opened from it as its driver window and active.
bool OpenAsDriverWindow(ducton::Form1& form, CommittingDialog& dialog) {
  // The set must be in place before DriverClick, which looks for its dialog there.
  // CommittingDialog keeps the inherited ShowFromMain and so really appears, unlike StandInDialog,
  // which just records the call. A false result means that an activation did not arrive in time,
  // so callers wrap this in QVERIFY.
  ducton::DialogSet set;
  set.FormA = &dialog;
  form.SetDialogs(set);
  form.show();
  if (!QTest::qWaitForWindowActive(&form)) return false;
  form.DriverClick();
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; });
}

// Compares the whole picture, so one stray pixel anywhere makes two canvases differ.
bool SameCanvas(const GraphCanvas& a, const GraphCanvas& b) { return a.ToImage() == b.ToImage(); }

// Looks for the exact colour and stops at the first hit; a merely similar shade does not count.
bool HasColor(const GraphCanvas& c, Rgb color) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.Pixel(x, y) == color) return true;
  return false;
}

// Looks at grid point 1 alone. Results of an earlier sweep also count as solved, so a test that
// wants to see a new sweep must assign an empty SweepResults first.
bool Solved(const AppState& s) {
  return s.results.ThroatVoltage[1].re != 0.0 || s.results.ThroatVoltage[1].im != 0.0;
}

// The program state a fresh start leaves, with the start-up sweep done: the reference that
// the window's commands are compared with.
std::unique_ptr<AppState> Reference() {
  // The steps call the state functions directly and never touch Form1, so a mistake in the
  // window's wiring cannot appear on both sides of a comparison.
  auto s = std::make_unique<AppState>();
  SetStartState(*s);
  DrawStartupPicture(s->canvas);
  RecomputeState(*s);
  return s;
}

// The title is compared with its ampersand. Null comes back for an unknown title and also for an
// entry that has no submenu.
QMenu* MenuOf(Form1& form, const QString& title) {
  for (QAction* a : form.menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

QAction* ActionOf(Form1& form, const QString& title) {
  for (QAction* a : form.menuBar()->actions())
    if (a->text() == title) return a;
  return nullptr;
}

// The text must match to the blank: " 10 - 500" starts with one, "100 - 5k" does not.
QAction* ItemOf(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

// One object serves all the tests in turn, so whatever is kept in its members has to be reset
// between them.
class TestForm1 : public QObject {
  Q_OBJECT
  QStringList reports;

 private slots:
  // With the hook set, a failed sweep adds its text to the list instead of opening a modal box,
  // which would stop the test until someone closed it.
  void init() {
    reports.clear();
    SetErrorReportHook([this](const QString& text) { reports << text; });
  }
  // The hook holds a pointer to this object, so it is taken out after each test, including a
  // failed one.
  void cleanup() { SetErrorReportHook({}); }

  void startUpState() {
    // The window's constructor alone must bring about the start state, picture included; the sweep
    // waits for the first activation.
    AppState s;
    Form1 form(s);
    QCOMPARE(form.windowTitle(), QString(" Transmission Line Analog"));
    QCOMPARE(form.Edit1()->text(), QString(" 0"));
    QCOMPARE(form.UnitLabel()->text(), QString("m"));
    QCOMPARE(s.graph.GraphSet, 0u);
    QCOMPARE(s.DialogLetter, '?');
    QVERIFY(!s.graph.GraphCurrent);
    QCOMPARE(s.settings.HzStart, 20);
    // The window is centred in the screen's available area, whose own origin has to be added
    // because a panel or a second screen can move it away from zero.
    const QRect area = form.screen()->availableGeometry();
    QCOMPARE(form.pos(), QPoint(area.x() + (area.width() - form.width()) / 2,
                                area.y() + (area.height() - form.height()) / 2));

    GraphCanvas startup;
    DrawStartupPicture(startup);
    QVERIFY(SameCanvas(s.canvas, startup));
    // The comparison above uses the same drawing function on both sides, so these fixed points,
    // and the ink and white point below, catch a change in the function itself.
    for (QPoint p : {QPoint(0, 0), QPoint(527, 389), QPoint(44, 12), QPoint(519, 347)})
      QCOMPARE(s.canvas.Pixel(p.x(), p.y()), kBlack);
    // Counts black pixels in a band of 268 x 13. The threshold of 100 asks for some lettering
    // there without tying the test to the shapes of one font.
    int titleInk = 0;
    for (int y = 128; y < 141; ++y)
      for (int x = 132; x < 400; ++x) titleInk += s.canvas.Pixel(x, y) == kBlack;
    QVERIFY(titleInk > 100);
    QCOMPARE(s.canvas.Pixel(132 + 20, 200), kWhite);

    // Nothing is solved until the first activation.
    QVERIFY(!Solved(s));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(Solved(s));
    const auto ref = Reference();
    // One point in the middle of the sweep stands for the rest: the window's first activation must
    // give the same value as the reference.
    QCOMPARE(s.results.ThroatVoltage[70].re, ref->results.ThroatVoltage[70].re);
    QVERIFY(reports.isEmpty());
  }

  void canvasShownUnscaledAtItsOrigin() {
    AppState s;
    Form1 form(s);
    // Other tests add this origin to canvas coordinates when they move the mouse, since the view's
    // coordinates start at the client area's corner.
    QCOMPARE(form.CanvasLeft(), 104);
    QCOMPARE(form.CanvasTop(), 8);
    QCOMPARE(form.ClientArea()->size(), QSize(640, 401));
    QCOMPARE(form.ClientArea()->y(), form.menuBar()->height());
    // A drawn curve makes the picture distinctive, so a shifted or scaled canvas cannot pass as an
    // empty one.
    form.Button1Click();
    // The grab includes the child controls. It is brought to the canvas image's format, because
    // images of different formats do not compare equal.
    const QImage shown = form.ClientArea()->grab().toImage();
    const QImage canvas = s.canvas.ToImage();
    // The canvas area, minus what the controls cover (none lie right of x 104).
    QCOMPARE(shown.copy(104, 8, kCanvasWidth, kCanvasHeight).convertToFormat(QImage::Format_RGB32),
             canvas);
  }

  void leftColumnLayout() {
    AppState s;
    Form1 form(s);
    QWidget* client = form.ClientArea();
    auto* box = client->findChild<QGroupBox*>();
    QCOMPARE(box->geometry(), QRect(8, 8, 75, 73));
    // The field's position is mapped into the client area, so the expected rectangle holds
    // whatever widget the field sits in.
    QCOMPARE(QRect(form.Edit1()->mapTo(client, QPoint(0, 0)), form.Edit1()->size()),
             QRect(36, 50, 37, 21));
    // Every five-character value is readable whole in the field.
    QStyleOptionFrame frame;
    // The usable width comes from the style's own contents rectangle, so the check follows the
    // frame width of the style in use.
    frame.initFrom(form.Edit1());
    frame.lineWidth = form.Edit1()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame);
    const int room = form.Edit1()
                         ->style()
                         ->subElementRect(QStyle::SE_LineEditContents, &frame, form.Edit1())
                         .width() -
                     4;  // the line edit's own side margins
    for (const char* text : {" 0.00", "-9.99", "10.00", "-0.25"})
      QVERIFY2(form.Edit1()->fontMetrics().horizontalAdvance(text) <= room, text);
    // The caption is split over two labels, so their texts are gathered and each half is looked
    // for.
    QStringList boxTexts;
    for (QLabel* l : box->findChildren<QLabel*>()) boxTexts << l->text();
    QVERIFY(boxTexts.contains("Path length"));
    QVERIFY(boxTexts.contains("difference -"));

    const char* captions[] = {"Response",    "Excursion", "Impedance", "Group Delay",
                              "Cone - Pipe", "Throat  Z", "Bold",      "Wipe"};
    const int ys[] = {88, 120, 152, 184, 232, 264, 311, 344};
    for (int i = 0; i < 8; ++i) {
      // Buttons are numbered from 1 and the arrays from 0: i = 3 is button 4, "Group Delay", at y
      // 184.
      QPushButton* b = form.Button(i + 1);
      QCOMPARE(b->text(), QString(captions[i]));
      QCOMPARE(b->geometry(), QRect(8, ys[i], 75, 25));
      // No button may be a default one: Enter belongs to the path field or to the button that has
      // the focus.
      QVERIFY(!b->autoDefault() && !b->isDefault());
      // The caption fits the button's contents area at the dialog font.
      QStyleOptionButton option;
      // The style is asked for the room inside the button's frame, which is less than the button's
      // 75 pixels.
      option.initFrom(b);
      const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
      QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= contents.width(), captions[i]);
    }
    QCOMPARE(form.Button(1)->palette().color(QPalette::ButtonText), QColor(0, 0, 255));

    // These are the curve colours in the order of the first six buttons; the drawing tests look
    // for the first, {0, 0, 240}, as the Response curve.
    const QColor colors[] = {{0, 0, 240},   {192, 112, 0}, {240, 0, 0},
                             {176, 0, 176}, {128, 128, 0}, {0, 144, 144}};
    const QImage shown = client->grab().toImage();
    for (int i = 0; i < 6; ++i) {
      QLabel* m = form.Marker(i + 1);
      // A marker starts 5 pixels right of its button, which ends at 8 + 75 = 83, and 8 pixels
      // below its top: the first is at (88, 96).
      QCOMPARE(m->pos(), QPoint(88, ys[i] + 8));
      // Clearly visible: a solid patch of the curve colour, not a thin glyph.
      QVERIFY(m->width() >= 6 && m->height() >= 6);
      // The count must equal the marker's full area, so a label with a border, a glyph or a wrong
      // background fails.
      int painted = 0;
      for (int y = m->y(); y < m->y() + m->height(); ++y)
        for (int x = m->x(); x < m->x() + m->width(); ++x)
          painted += QColor(shown.pixel(x, y)) == colors[i];
      QVERIFY2(painted == m->width() * m->height(), captions[i]);
      // The marker must fit between its button and the canvas, which starts at x 104.
      QVERIFY(m->geometry().right() < 104 &&
              !m->geometry().intersects(form.Button(i + 1)->geometry()));
    }
  }

  void menuBarCaptionsAndShortcuts() {
    AppState s;
    Form1 form(s);
    QStringList titles;
    for (QAction* a : form.menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, QStringList({"&File", "&Driver", "&Enclosure", "&Hz range", "&Msec", "&Info",
                                  "&Print", "&Units - metric", "E&xplore"}));
    // These entries run a command straight from the bar; a submenu would put one more click in
    // between.
    for (const char* t :
         {"&Driver", "&Enclosure", "&Info", "&Print", "&Units - metric", "E&xplore"})
      QVERIFY2(!ActionOf(form, t)->menu(), t);

    // Turns a menu into a flat list of texts. A checkable item adds an extra "CHECKABLE" entry, so
    // the expected lists below also state that no item can be ticked.
    auto items = [](QMenu* m) {
      QStringList texts;
      for (QAction* a : m->actions()) {
        texts << (a->isSeparator() ? QString("-") : a->text());
        if (a->isCheckable()) texts << "CHECKABLE";
      }
      return texts;
    };
    QCOMPARE(items(MenuOf(form, "&File")),
             QStringList({"Spkr Database", "Open Job File", "Save Job", "Graph Open/Save",
                          "Export Curves (FRD/ZMA)", "-", "Overlay Measurement…", "Clear overlays",
                          "Fit From Impedance…", "-", "End Port and Drivers…", "Build…",
                          "Design Report…", "-", "Exit"}));
    QCOMPARE(items(MenuOf(form, "&Hz range")), QStringList({" 10 - 500", " 20 - 1k", "100 - 5k"}));
    QCOMPARE(items(MenuOf(form, "&Msec")), QStringList({" 10", " 20", " 40"}));

    QMenu* file = MenuOf(form, "&File");
    // The shortcuts are read from the actions here; whether the keys reach their commands is
    // tested separately with real key events.
    QCOMPARE(ItemOf(file, "Open Job File")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(ItemOf(file, "Save Job")->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(ItemOf(file, "Exit")->shortcut(), QKeySequence("Ctrl+Q"));
    QCOMPARE(ItemOf(file, "Export Curves (FRD/ZMA)")->shortcut(), QKeySequence("Ctrl+E"));
    QCOMPARE(ActionOf(form, "&Print")->shortcut(), QKeySequence("Ctrl+P"));
    QCOMPARE(ActionOf(form, "&Info")->shortcut(), QKeySequence("F1"));
  }

  void graphButtonsRunTheGraphCommands_data() {
    // The first column is a sequence of button numbers to click, the second the GraphSet expected
    // after the last click.
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<quint32>("graphSet");
    // The set holds one bit for each kind of graph, so drawing the response twice leaves the same
    // value as drawing it once.
    QTest::newRow("response twice") << QList<int>{1, 1} << quint32(GraphBit(GraphKind::Response));
    QTest::newRow("response, excursion")
        << QList<int>{1, 2} << (GraphBit(GraphKind::Response) | GraphBit(GraphKind::Excursion));
    // Bold changes the picture but adds no bit of its own, which is why the set still names
    // Impedance alone.
    QTest::newRow("impedance, bold") << QList<int>{3, 7} << GraphBit(GraphKind::Impedance);
    QTest::newRow("delay, throat, bold")
        << QList<int>{4, 6, 7}
        << (GraphBit(GraphKind::GroupDelay) | GraphBit(GraphKind::ThroatImpedance));
    QTest::newRow("cone-pipe, wipe") << QList<int>{5, 8} << quint32(0);
    QTest::newRow("wipe, response") << QList<int>{8, 1} << GraphBit(GraphKind::Response);
  }

  void graphButtonsRunTheGraphCommands() {
    QFETCH(QList<int>, buttons);
    QFETCH(quint32, graphSet);
    AppState s;
    Form1 form(s);
    // The letter is still '?', so this activation runs the sweep that the graph commands draw
    // from, without showing the window.
    form.FormActivate();
    auto ref = Reference();
    GraphContext g = ref->graphContext();
    const GraphKind kinds[] = {GraphKind::Response,  GraphKind::Excursion,
                               GraphKind::Impedance, GraphKind::GroupDelay,
                               GraphKind::ConePipe,  GraphKind::ThroatImpedance};
    // Each click is followed at once by the matching command on the reference, so both canvases go
    // through the same history. Button 4, for example, maps to kinds[3], the group delay.
    for (int b : buttons) {
      QTest::mouseClick(form.Button(b), Qt::LeftButton);
      if (b <= 6) ShowGraph(g, kinds[b - 1]);
      if (b == 7) BoldTrace(g);
      if (b == 8) Wipe(g);
    }
    QCOMPARE(s.graph.GraphSet, graphSet);
    // Comparing the pictures as well as the sets shows that the curves were drawn in the same
    // order, style and colour.
    QVERIFY(SameCanvas(s.canvas, ref->canvas));
    QCOMPARE(s.graph.GraphCurrent, ref->graph.GraphCurrent);
  }

  void graphButtonsDrawAndWipeClears() {
    AppState s;
    Form1 form(s);
    form.FormActivate();
    form.Button1Click();
    QVERIFY(s.graph.GraphCurrent);
    QVERIFY(HasColor(s.canvas, Rgb{0, 0, 240}));
    form.Button8Click();
    QCOMPARE(s.graph.GraphSet, 0u);
    GraphCanvas frame;
    // Wipe must leave just what ClearPlotFrame draws on a new canvas, with no trace of the curve.
    ClearPlotFrame(frame);
    QVERIFY(SameCanvas(s.canvas, frame));
  }

  void hzRangeLeavesEmptyAxesAndRecomputes() {
    AppState s;
    Form1 form(s);
    form.FormActivate();
    form.Button1Click();
    // A copy is kept, because the range command writes new values into the same results.
    const auto at20 = s.results.ThroatVoltage[1];
    ItemOf(MenuOf(form, "&Hz range"), " 10 - 500")->trigger();
    QCOMPARE(s.settings.HzStart, 10);
    // Grid point 1 now stands for a lower frequency, so its value must differ if the sweep was run
    // again.
    QVERIFY(s.results.ThroatVoltage[1].re != at20.re);
    // The set still names the response although only axes are on the canvas, so GraphSet is no
    // list of what can be seen.
    QCOMPARE(s.graph.GraphSet, GraphBit(GraphKind::Response));
    GraphCanvas axes;
    DrawFrequencyAxes(axes, 10);
    QVERIFY(SameCanvas(s.canvas, axes));
    // The next graph draws onto these axes without clearing them.
    form.Button2Click();
    // The reference repeats the whole sequence, including the response drawn before the change,
    // because what the next graph does depends on the state left behind.
    auto ref = Reference();
    GraphContext g = ref->graphContext();
    ShowGraph(g, GraphKind::Response);
    SetHzRange(g, 10);
    ShowGraph(g, GraphKind::Excursion);
    QVERIFY(SameCanvas(s.canvas, ref->canvas));
    // Response blue must be absent: changing the range does not redraw the earlier curves.
    QVERIFY(!HasColor(s.canvas, Rgb{0, 0, 240}));
    ItemOf(MenuOf(form, "&Hz range"), "100 - 5k")->trigger();
    QCOMPARE(s.settings.HzStart, 100);
    ItemOf(MenuOf(form, "&Hz range"), " 20 - 1k")->trigger();
    QCOMPARE(s.settings.HzStart, 20);
    QVERIFY(reports.isEmpty());
  }

  void msecShowsGroupDelayAxesWithoutRecompute() {
    AppState s;
    Form1 form(s);
    form.FormActivate();
    form.Button1Click();
    const auto before = s.results.ThroatVoltage[5];
    // The design is changed behind the window's back, so a sweep run by the menu command would
    // give another value at point 5.
    s.design.DriverData[2] *= 2;  // a recompute would show
    ItemOf(MenuOf(form, "&Msec"), " 40")->trigger();
    QCOMPARE(s.settings.MsecScale, 40);
    QCOMPARE(s.results.ThroatVoltage[5].re, before.re);
    QCOMPARE(s.graph.GraphSet, GraphBit(GraphKind::Response));
    // The expected picture is the 20 Hz axes with the group delay scale for 40 on top, and no
    // curve.
    GraphCanvas axes;
    DrawFrequencyAxes(axes, 20);
    DrawValueScale(axes, GraphKind::GroupDelay, 40);
    QVERIFY(SameCanvas(s.canvas, axes));
    ItemOf(MenuOf(form, "&Msec"), " 10")->trigger();
    QCOMPARE(s.settings.MsecScale, 10);
    ItemOf(MenuOf(form, "&Msec"), " 20")->trigger();
    QCOMPARE(s.settings.MsecScale, 20);
  }

  void unitsToggleTwiceRestoresEverything() {
    AppState s;
    Form1 form(s);
    form.FormActivate();
    form.Button1Click();
    // Both values are set together, so that the toggle finds no changed entry. 0.3048 m is one
    // foot, hence " 1.00" below.
    s.settings.PathDiff = s.previousPathDiff = 0.3048;
    const QImage picture = s.canvas.ToImage();
    const auto results = s.results.ThroatVoltage[9];
    QAction* units = form.UnitsAction();
    units->trigger();
    QCOMPARE(units->text(), QString("&Units - English"));
    QCOMPARE(form.UnitLabel()->text(), QString("ft"));
    QCOMPARE(form.Edit1()->text(), QString(" 1.00"));
    QCOMPARE(s.units.UnitFactors[5], 28.317);
    units->trigger();
    QCOMPARE(units->text(), QString("&Units - metric"));
    QCOMPARE(form.UnitLabel()->text(), QString("m"));
    QCOMPARE(form.Edit1()->text(), QString(" 0.30"));
    for (double f : s.units.UnitFactors) QCOMPARE(f, 1.0);
    // The field shows the rounded " 0.30", but the stored value must come back exact: the toggle
    // may not read it from the text.
    QCOMPARE(s.settings.PathDiff, 0.3048);
    // Units change the captions and the entry, not the picture or the solved results.
    QCOMPARE(s.canvas.ToImage(), picture);
    QCOMPARE(s.results.ThroatVoltage[9].re, results.re);
  }

  void pathLengthEntry_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    // Stored values are in metres: 0.5 ft is 0.5 * 0.3048 = 0.1524. The text shown afterwards is
    // in the chosen units again.
    QTest::newRow("feet") << true << "0.5" << 0.1524 << " 0.50";
    // Text that is not a number counts as zero and is replaced by " 0.00"; no error is reported to
    // the caller.
    QTest::newRow("unreadable") << false << "abc" << 0.0 << " 0.00";
    QTest::newRow("negative") << false << "-0.25" << -0.25 << "-0.25";
    QTest::newRow("wider than the field") << false << "-12.5" << -12.5 << "-12.50";
  }

  void pathLengthEntry() {
    QFETCH(bool, english);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    AppState s;
    Form1 form(s);
    // The units are switched before anything is typed, so the entry is read as feet from the
    // start.
    if (english) form.UnitsClick();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1()->setFocus();
    form.Edit1()->setText(typed);
    // Emptied after the activation's own sweep, so that the check at the end sees the one caused
    // by leaving the field.
    s.results = SweepResults{};
    QTest::keyClick(form.Edit1(), Qt::Key_Tab);  // the focus leaves the field
    QCOMPARE(s.settings.PathDiff, stored);
    QCOMPARE(form.Edit1()->text(), shown);
    QCOMPARE(form.Edit1()->cursorPosition(), 0);  // the sign stays in view
    QVERIFY(Solved(s));
  }

  void unchangedEntryKeepsTheGraphCurrentButRecomputes() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Button1Click();
    QVERIFY(s.graph.GraphCurrent);
    // The field is entered and left without a change: the sweep still runs, but the drawn graph
    // stays current because the value equals the previous one.
    form.Edit1()->setFocus();
    s.results = SweepResults{};
    form.Button(2)->setFocus();
    QVERIFY(s.graph.GraphCurrent);
    QVERIFY(Solved(s));

    // A changed value makes the graph stale.
    form.Edit1()->setFocus();
    form.Edit1()->setText("0.2");
    form.Button(2)->setFocus();
    QVERIFY(!s.graph.GraphCurrent);
    // The committed value becomes the one that the next entry is compared with.
    QCOMPARE(s.previousPathDiff, 0.2);
  }

  // The field is left only when the focus moves to another control of the main window, not
  // when another window takes over.
  void anotherWindowDoesNotCommitTheField() {
    AppState s;
    Form1 form(s);
    QWidget other;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1()->setFocus();
    form.Edit1()->setText("0.7");
    s.results = SweepResults{};
    // An unrelated top-level window takes the activation, and with it the keyboard focus, away
    // from the field.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(s.settings.PathDiff, 0.0);
    QCOMPARE(form.Edit1()->text(), QString("0.7"));
    QVERIFY(!Solved(s));

    // Coming back gives the field its focus again with the typed text still waiting; the
    // activation itself must not commit it.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Edit1()));
    QCOMPARE(s.settings.PathDiff, 0.0);
    // A click on a button moves the focus inside the window, and that is what commits the 0.7.
    QTest::mouseClick(form.Button(2), Qt::LeftButton);
    QCOMPARE(s.settings.PathDiff, 0.7);
    QCOMPARE(form.Edit1()->text(), QString(" 0.70"));
  }

  void enterCommitsOnceAndFocusesResponse() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1()->setFocus();
    form.Edit1()->setText("1.5");
    // Each sweep now leaves one report, so the number of reports counts the commits. Enter also
    // moves the focus out of the field, which could commit a second time.
    s.design.DriverData[1] = 0.0;  // every sweep now fails and says so
    QTest::keyClick(form.Edit1(), Qt::Key_Return);
    QCOMPARE(s.settings.PathDiff, 1.5);
    QCOMPARE(form.Edit1()->text(), QString(" 1.50"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Button(1)));
    QCOMPARE(reports.size(), 1);
  }

  // Enter again on the focused button draws the response with the new path difference.
  void enterOnAFocusedButtonClicksIt() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1()->setFocus();
    form.Edit1()->setText("0.5");
    QTest::keyClick(form.Edit1(), Qt::Key_Return);
    // The key goes to whatever has the focus, so this passes only if the first Enter moved it to
    // the response button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(s.graph.GraphSet, GraphBit(GraphKind::Response));
    form.Button(8)->setFocus();
    // Key_Enter is the one on the number pad and a different key from Key_Return; both have to
    // click the button.
    QTest::keyClick(form.Button(8), Qt::Key_Enter);
    QCOMPARE(s.graph.GraphSet, 0u);
  }

  void dialogCommandsPlaceAndOpen() {
    AppState s;
    Form1 form(s);
    // A position away from the centre shows that the dialogs follow the window: the database
    // dialog belongs at (40 + 102, 30 + 44) = (142, 74).
    form.move(40, 30);
    StandInDialog a(&form), n(&form), b(&form), p(&form), d(&form), g(&form), x(&form), e(&form),
        o(&form), f(&form), port(&form);
    DialogSet set;
    set.FormPort = &port;
    set.FormOverlay = &o;
    set.FormFit = &f;
    set.FormA = &a;
    set.FormN = &n;
    set.FormB = &b;
    set.FormP = &p;
    set.FormD = &d;
    set.FormG = &g;
    set.FormX = &x;
    set.FormExport = &e;
    form.SetDialogs(set);
    // One row for each command: the slot, the dialog it opens, the offset from the main window,
    // the letter left in DialogLetter, and the mode handed to the dialog.
    struct Case {
      void (Form1::*command)();
      StandInDialog* dialog;
      QPoint offset;
      char letter, mode;
    };
    // The two job commands share one dialog and one letter; the mode, 'O' or 'S', is all that
    // tells them apart.
    const Case cases[] = {
        {&Form1::SpkrDatabaseClick, &d, {102, 44}, 'Z', 'Z'},
        {&Form1::OpenJobClick, &x, {172, 48}, 'X', 'O'},
        {&Form1::SaveJobClick, &x, {172, 48}, 'X', 'S'},
        {&Form1::GraphFilesClick, &g, {102, 48}, 'G', 0},
        {&Form1::DriverClick, &a, {102, 72}, 'A', 0},
        {&Form1::EnclosureClick, &b, {119, 72}, 'B', 0},
        {&Form1::InfoClick, &n, {212, 72}, 'N', 0},
        {&Form1::PrintClick, &p, {119, 107}, 'P', 0},
        {&Form1::ExportClick, &e, {102, 48}, 'F', 0},
        {&Form1::OverlayClick, &o, {102, 48}, 'M', 0},
        {&Form1::FitClick, &f, {102, 48}, 'I', 0},
        {&Form1::EndPortClick, &port, {119, 72}, 'L', 0},
    };
    for (const Case& c : cases) {
      // Both values are set anew for each row, so that a letter or flag left by the command before
      // cannot satisfy the checks.
      s.DialogLetter = '?';
      s.JobOpened = true;
      (form.*c.command)();
      QCOMPARE(c.dialog->placedAt, form.pos() + c.offset);
      QCOMPARE(s.DialogLetter, c.letter);
      QCOMPARE(c.dialog->modes.back(), c.mode);
      // The job commands clear the flag and the others must leave it alone, or an opened job would
      // not be taken over later.
      QCOMPARE(s.JobOpened, c.letter != 'X');
    }
  }

  void databaseAndPrintPrepareTheirDialogs() {
    AppState s;
    Form1 form(s);
    StandInDialog d(&form), p(&form);
    DialogSet set;
    set.FormD = &d;
    set.FormP = &p;
    // Callbacks append to one list, so its order is the order in which the main window called
    // them.
    QStringList order;
    // Noting the path difference in both callbacks shows where the commit falls: captions with 0,
    // then the typed 2, then the dialog.
    set.BuildPrintCaptions = [&] { order << QString("captions %1").arg(s.settings.PathDiff); };
    p.onShow = [&] { order << QString("shown %1").arg(s.settings.PathDiff); };
    // The driver must already be in DriverTransfer when the database window is shown, or it would
    // open on old texts.
    d.onShow = [&] { order << QString::fromStdString(s.DriverTransfer.texts.model); };
    form.SetDialogs(set);

    s.design.texts.model = "X-100";
    s.design.DriverData[15] = 4.25;
    form.SpkrDatabaseClick();
    QCOMPARE(s.DriverTransfer.values[15], 4.25);

    form.Edit1()->setText("2");  // typed, not yet committed
    form.PrintClick();
    QCOMPARE(order, QStringList({"X-100", "captions 0", "shown 2"}));
    QCOMPARE(form.Edit1()->text(), QString(" 2.00"));
  }

  void missingDialogSaysSoAndChangesNothing() {
    AppState s;
    Form1 form(s);
    form.show();
    // Values that the command would normally overwrite, so that any change made before the dialog
    // was found missing can be seen.
    s.DialogLetter = 'B';
    s.JobOpened = true;
    form.OpenJobClick();
    QVERIFY(form.isVisible());
    QCOMPARE(s.DialogLetter, 'B');
    QVERIFY(s.JobOpened);
    QVERIFY(form.statusBar()->currentMessage().contains("not available"));
    // With no dialogs set at all, the second command must replace the message with one that names
    // Print.
    form.PrintClick();
    QVERIFY(form.statusBar()->currentMessage().contains("Print"));
  }

  void shortcutsRunTheirCommands() {
    AppState s;
    Form1 form(s);
    StandInDialog n(&form), p(&form), x(&form);
    DialogSet set;
    set.FormN = &n;
    set.FormP = &p;
    set.FormX = &x;
    form.SetDialogs(set);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    // The modes arrive in key order, which shows that each key ran its own command and ran it
    // once.
    QCOMPARE(x.modes, std::vector<char>({'O', 'S'}));
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(n.modes.size(), size_t(1));
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(p.modes.size(), size_t(1));
    // The design has not changed, so closing needs no answer and the window goes at once.
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form.isVisible());
  }

  // The field takes some of these keys as its own editing keys (Ctrl+E: end of line).
  void shortcutsWorkFromThePathField() {
    AppState s;
    Form1 form(s);
    StandInDialog n(&form), p(&form), x(&form), e(&form);
    DialogSet set;
    set.FormN = &n;
    set.FormP = &p;
    set.FormX = &x;
    set.FormExport = &e;
    form.SetDialogs(set);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // With the focus in the field, the line edit sees the keys first, and the window's shortcuts
    // still have to win.
    form.Edit1()->setFocus();
    for (Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_E, Qt::Key_P})
      QTest::keyClick(form.Edit1(), key, Qt::ControlModifier);
    QTest::keyClick(form.Edit1(), Qt::Key_F1);
    QCOMPARE(x.modes, std::vector<char>({'O', 'S'}));
    QCOMPARE(e.modes.size(), size_t(1));
    QCOMPARE(p.modes.size(), size_t(1));
    QCOMPARE(n.modes.size(), size_t(1));
    // The field starts as " 0", so the second decimal form shows that a commit took place.
    QCOMPARE(form.Edit1()->text(), QString(" 0.00"));  // committed by Print only
    QTest::keyClick(form.Edit1(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form.isVisible());
  }

  // One row for each letter that a dialog can leave behind, with the answer whether the return to
  // the main window runs a sweep.
  void activationSteps_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<bool>("recomputes");
    // The fit window may have put a fitted driver into the design, the end port window a port or
    // other drivers.
    for (char c : {'?', 'A', 'B', 'Z', 'I', 'L'}) QTest::newRow(QByteArray(1, c)) << c << true;
    // 'X' belongs here as long as JobOpened is false; with the flag set, the same letter does
    // recompute.
    for (char c : {'N', 'P', 'G', 'X', 'M'}) QTest::newRow(QByteArray(1, c)) << c << false;
  }

  void activationSteps() {
    QFETCH(char, letter);
    QFETCH(bool, recomputes);
    AppState s;
    Form1 form(s);
    // The 'Z' step copies DriverTransfer into the design, so the transfer has to hold the present
    // driver before that row runs.
    FillDriverTransfer(s);
    s.DialogLetter = letter;
    form.FormActivate();
    QCOMPARE(Solved(s), recomputes);
    QCOMPARE(s.DialogLetter, letter);  // never reset
  }

  void bitmapLoadedSetsTheGraphSetEveryTime() {
    AppState s;
    Form1 form(s);
    form.FormActivate();
    s.DialogLetter = 'G';
    form.FormActivate();
    // The letter 'G' by itself changes nothing; the step also needs BitmapLoaded.
    QCOMPARE(s.graph.GraphSet, 0u);
    s.BitmapLoaded = true;
    form.FormActivate();
    QCOMPARE(s.graph.GraphSet, kLoadedBitmapBit);
    form.Button1Click();  // draws over the picture without axes
    QCOMPARE(s.graph.GraphSet, kLoadedBitmapBit | GraphBit(GraphKind::Response));
    form.FormActivate();
    // The flag stays set, so each activation puts the set back to the loaded bitmap alone and
    // drops the response bit added in between.
    QCOMPARE(s.graph.GraphSet, kLoadedBitmapBit);
  }

  void jobOpenedRecomputesOnceAndTakesTheKinds() {
    AppState s;
    Form1 form(s);
    int kindsTaken = 0;
    DialogSet set;
    // The callback checks the order: the sweep must be done before the kinds are taken from the
    // design.
    set.TakeKindsFromDesign = [&] {
      ++kindsTaken;
      QVERIFY(Solved(s));  // after the recompute
    };
    form.SetDialogs(set);
    s.DialogLetter = 'X';
    s.JobOpened = true;
    // Set by hand, because a newly opened job must make a graph that counted as current stale.
    s.graph.GraphCurrent = true;
    form.FormActivate();
    QCOMPARE(kindsTaken, 1);
    QVERIFY(!s.graph.GraphCurrent && !s.JobOpened);
    // The second activation has the same letter but a cleared flag, so neither the callback nor
    // the sweep may run again.
    s.results = SweepResults{};
    form.FormActivate();
    QCOMPARE(kindsTaken, 1);
    QVERIFY(!Solved(s));
  }

  void databaseTransferComesBackAndCanOpenTheDriver() {
    AppState s;
    Form1 form(s);
    StandInDialog a(&form);
    DialogSet set;
    set.FormA = &a;
    form.SetDialogs(set);
    s.DialogLetter = 'Z';
    s.DriverTransfer.texts = {"Maker", "Model", "Kind"};
    s.DriverTransfer.values = s.design.DriverData;
    // Doubling one value makes the transferred driver differ from the design, so the copy and the
    // sweep on it can both be seen.
    s.DriverTransfer.values[2] = 2 * s.design.DriverData[2];
    form.FormActivate();
    QCOMPARE(s.design.texts.model, std::string("Model"));
    QCOMPARE(s.design.DriverData[2], s.DriverTransfer.values[2]);
    // DriverCopied is still false, so the driver comes back without its window being opened.
    QVERIFY(a.modes.empty());
    // The sweep ran on the copied driver.
    AppState check;
    // A second state with the same design is solved on its own; equal values show that the copy
    // came before the sweep.
    check.design = s.design;
    RecomputeState(check);
    QCOMPARE(s.results.ThroatVoltage[3].re, check.results.ThroatVoltage[3].re);

    // With the flag set, the same step goes on to open the driver window, and the letter changes
    // from 'Z' to 'A' as it does for the menu command.
    s.DriverCopied = true;
    form.FormActivate();
    QCOMPARE(a.modes.size(), size_t(1));
    QCOMPARE(s.DialogLetter, 'A');
  }

  void realActivationRunsTheProtocol() {
    AppState s;
    Form1 form(s);
    QWidget other;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Emptied while the other window is active, so only the coming activation can fill the
    // results.
    s.results = SweepResults{};
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(Solved(s));
  }

  // The results left by the last good sweep are an earlier design's: no graph draws them as
  // the present one's, and the report says so.
  void failedSweepIsReportedAndTheProgramGoesOn() {
    AppState s;
    Form1 form(s);
    form.FormActivate();
    form.Button1Click();
    const auto good = s.results.ThroatVoltage[10];
    // A zero here makes the sweep fail, and the report names the quantity as "Moving mass".
    s.design.DriverData[1] = 0.0;
    form.FormActivate();
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports[0].contains("sweep failed"));
    QVERIFY(reports[0].contains("Moving mass"));
    QVERIFY(reports[0].contains("\nThis design has no results: the graph buttons draw nothing"));
    // A failed sweep leaves the old numbers in place, so something other than the results must
    // keep the graph buttons from drawing them.
    QCOMPARE(s.results.ThroatVoltage[10].re, good.re);
    form.HzRangeClick(10);
    QCOMPARE(reports.size(), 2);
    QVERIFY(reports[1].contains("draw nothing"));
    // Taken after the range change, so it holds what that command left; six clicks must not alter
    // a pixel.
    const QImage before = s.canvas.ToImage();
    for (int button = 1; button <= 6; ++button) form.Button(button)->click();
    QCOMPARE(s.graph.GraphSet, GraphBit(GraphKind::Response));
    QCOMPARE(s.canvas.ToImage(), before);
    QCOMPARE(form.Shown().Curves().size(), size_t(1));

    // Once a sweep succeeds, the graphs draw again with no further step, and no new report
    // appears.
    s.design.DriverData[1] = 16.0;  // solvable again
    form.FormActivate();
    QCOMPARE(reports.size(), 2);
    form.Button3Click();
    QVERIFY(s.graph.GraphSet & GraphBit(GraphKind::Impedance));
  }

  void cursorReadoutBesideTheCursorNotOnTheCanvas() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Button3Click();
    const QImage picture = s.canvas.ToImage();
    CanvasView* view = form.ClientArea();
    QLabel* readout = view->Readout();
    const QPoint origin(form.CanvasLeft(), form.CanvasTop());
    // The canvas origin is added because the mouse position is relative to the view.
    QTest::mouseMove(view, origin + QPoint(48, 200));  // grid point 1
    QTRY_VERIFY(readout->isVisible());
    QVERIFY(readout->text().startsWith("20.6 Hz\nImpedance "));
    QVERIFY(readout->text().endsWith(" x R(e)"));
    QVERIFY(readout->geometry().left() > origin.x() + 48);
    // The readout is a label of its own over the view and must never be painted into the canvas.
    QCOMPARE(s.canvas.ToImage(), picture);
    // A graph drawn under the resting cursor shows in the readout at once.
    form.Button1Click();
    QVERIFY(readout->text().contains("Response "));
    QTest::mouseMove(view, origin + QPoint(30, 200));  // the label strip
    QTRY_VERIFY(!readout->isVisible());
  }

  // The readout names the curves the user sees, with the values they were drawn from.
  void cursorReadoutFollowsTheCurvesOnTheCanvas() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    CanvasView* view = form.ClientArea();
    QLabel* readout = view->Readout();
    const QPoint at = QPoint(form.CanvasLeft(), form.CanvasTop()) + QPoint(48, 200);
    // Moves to a neighbouring pixel first, so that a real move to the wanted point follows even if
    // the cursor already rests there. A hidden readout gives an empty string.
    const auto hoverText = [&] {
      QTest::mouseMove(view, at + QPoint(1, 0));
      QTest::mouseMove(view, at);
      return readout->isVisible() ? readout->text() : QString();
    };
    form.Button1Click();
    const QString drawn = hoverText();
    QVERIFY(drawn.contains("Response 1 "));
    // A changed design is not what the curve shows: it keeps its values, marked as earlier,
    // and the curve drawn next is listed below it.
    s.design.DriverData[3] *= 3;
    // The letter is still '?', so this runs the sweep and the drawn curve now belongs to an
    // earlier design.
    form.FormActivate();  // back from the driver window: recomputed
    QString earlier = drawn;
    earlier.replace("Response 1 ", "Response 1 (earlier design) ");
    QCOMPARE(hoverText(), earlier);
    form.Button1Click();
    const QStringList both = hoverText().split('\n');
    // Three lines: the frequency, the earlier curve, and the new one.
    QCOMPARE(both.size(), 3);
    QCOMPARE(both[1], earlier.split('\n')[1]);
    QVERIFY(both[2].startsWith("Response 2 "));
    // The names are cut off to compare the values alone: "Response 2 " has 11 characters, and
    // "Response 1 (earlier design) " has 28.
    QVERIFY(both[2].mid(11) != both[1].mid(28));
    // Each of these leaves empty axes or frame behind.
    const std::function<void()> clearing[] = {
        [&] { ItemOf(MenuOf(form, "&Hz range"), " 20 - 1k")->trigger(); },
        [&] { ItemOf(MenuOf(form, "&Msec"), " 20")->trigger(); },
        [&] { form.Button8Click(); },
    };
    // A curve is drawn before each command, so the empty readout that follows is that command's
    // doing. The number 1 each time shows that counting starts again after clearing.
    for (const auto& clear : clearing) {
      form.Button3Click();
      QVERIFY(hoverText().contains("Impedance 1 "));
      clear();
      QCOMPARE(hoverText(), QString());
    }
    // Fresh axes drawn by the next graph command: only that graph remains.
    form.Button2Click();
    // A single line break means the frequency and one curve.
    QCOMPARE(hoverText().count('\n'), 1);
    QVERIFY(hoverText().contains("Excursion 1 "));
    // The cursor moving from the plot onto a button leaves the plot.
    QTest::mouseMove(form.Button(1), QPoint(10, 10));
    QTRY_VERIFY(!readout->isVisible());
    // Drawing refreshes a readout that is showing, but must not bring it up while the cursor is
    // off the plot.
    form.Button1Click();
    QVERIFY(!readout->isVisible());
  }

  // An overlay is drawn by its graph's next command and listed by the readout until Wipe; the
  // menu's "Clear overlays" leaves the picture and the readout and stops the drawing.
  void overlaysFollowTheGraphCommandsAndTheMenu() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A level line of 80 dB from 20 to 1000 Hz: with the shift of 2.0 the readout must say 82.0 dB
    // wherever the cursor is.
    const MeasurementRead read = ReadMeasurementText("20 80\n1000 80\n", MeasurementKind::Response);
    QVERIFY(AddOverlay(s.graph.overlays, Overlay{"room.frd", read.measurement, 2.0}));
    CanvasView* view = form.ClientArea();
    const QPoint at = QPoint(form.CanvasLeft(), form.CanvasTop()) + QPoint(PlotX(40), 200);
    const auto hoverText = [&] {
      QTest::mouseMove(view, at + QPoint(1, 0));
      QTest::mouseMove(view, at);
      return view->Readout()->isVisible() ? view->Readout()->text() : QString();
    };
    // Counts the pixels in the first overlay's colour, which tells a drawn overlay from one that
    // is merely in the list.
    const auto overlayPixels = [&] {
      int n = 0;
      for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) n += s.canvas.Pixel(x, y) == OverlayColor(0);
      return n;
    };
    // The overlay is a response measurement, so the impedance graph must neither draw nor list it.
    form.Button3Click();
    QCOMPARE(overlayPixels(), 0);
    QVERIFY(!hoverText().contains("room.frd"));
    form.Button1Click();
    const int drawn = overlayPixels();
    QVERIFY(drawn > 100);
    QVERIFY(hoverText().contains("\nroom.frd 82.0 dB, shifted +2.0 dB"));
    // The list is emptied but the canvas is left alone, and the readout goes on naming what can
    // still be seen.
    ItemOf(MenuOf(form, "&File"), "Clear overlays")->trigger();
    QVERIFY(s.graph.overlays.empty());
    QCOMPARE(overlayPixels(), drawn);
    QVERIFY(hoverText().contains("room.frd"));
    form.Button8Click();
    // Added again after the first Wipe and never drawn, so the second Wipe has to clear the list
    // itself, not just the picture.
    QVERIFY(AddOverlay(s.graph.overlays, Overlay{"room.frd", read.measurement, 0.0}));
    form.Button8Click();  // Wipe takes the overlays too
    QVERIFY(s.graph.overlays.empty());
    form.Button1Click();
    QCOMPARE(overlayPixels(), 0);
  }

  // Qt activates the main window before it deactivates the dialog: the dialog must still have
  // committed what it holds when the main window recomputes.
  void dialogCommitsBeforeTheMainWindowRecomputes() {
    AppState s;
    Form1 form(s);
    // The committed value differs from the start-up design, so a sweep run before the commit would
    // give other results.
    CommittingDialog dialog(&form, [&s] { s.design.DriverData[2] = 30.0; });
    QVERIFY(OpenAsDriverWindow(form, dialog));
    form.activateWindow();
    QTRY_VERIFY(!dialog.isVisible());
    // Hiding and deactivation both belong to leaving, yet the value may be committed only once.
    QCOMPARE(dialog.commits, 1);
    Design expected = s.design;
    SweepResults fresh;
    // A separate sweep on the committed design gives the value that the window's own sweep must
    // have reached.
    QVERIFY(Recompute(expected, s.settings, fresh).ok);
    QCOMPARE(s.results.ThroatVoltage[40].re, fresh.ThroatVoltage[40].re);
  }

  // A quick click on a graph button reaches it before the activation it causes: the curve must
  // still be drawn from what the dialog holds.
  void graphButtonBeforeTheActivationDrawsTheDialogsEntries() {
    AppState s;
    Form1 form(s);
    CommittingDialog dialog(&form, [&s] { s.design.DriverData[2] = 30.0; });
    QVERIFY(OpenAsDriverWindow(form, dialog));
    // The slot is called while the dialog is still the active window, so it must make the dialog
    // leave and recompute before it draws.
    form.Button1Click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.commits, 1);
    auto ref = Reference();
    ref->design.DriverData[2] = 30.0;
    RecomputeState(*ref);
    GraphContext g = ref->graphContext();
    ShowGraph(g, GraphKind::Response);
    QVERIFY(SameCanvas(s.canvas, ref->canvas));
    // The real activation comes late here; the dialog has already left and must not commit again.
    form.activateWindow();  // the activation that follows changes nothing more
    QTest::qWait(20);
    QCOMPARE(dialog.commits, 1);
  }

  // The same for a menu command: a dialog opened straight from the one left open must not
  // skip the recompute the first one's letter asks for.
  void menuCommandBeforeTheActivationRunsTheLeftDialogsStep() {
    AppState s;
    Form1 form(s);
    CommittingDialog pipe(&form, [&s] { s.design.PipeData[1] = 2.5; });
    StandInDialog info(&form);
    DialogSet set;
    set.FormB = &pipe;
    set.FormN = &info;
    form.SetDialogs(set);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.EnclosureClick();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&pipe));
    // 'N' asks for no sweep on the return, so the step for 'B' has to run before this command
    // overwrites the letter.
    form.InfoClick();
    QVERIFY(!pipe.isVisible());
    QCOMPARE(pipe.commits, 1);
    QCOMPARE(s.DialogLetter, 'N');
    SweepResults fresh;
    QVERIFY(Recompute(s.design, s.settings, fresh).ok);
    QCOMPARE(s.results.ThroatVoltage[40].re, fresh.ThroatVoltage[40].re);
  }

  // A job just opened is taken over before the next job command resets the flag.
  void jobCommandBeforeTheActivationTakesTheOpenedJob() {
    AppState s;
    Form1 form(s);
    StandInDialog jobs(&form);
    // StandInDialog does not show itself from the main window, so the callback does it; the dialog
    // has to be really open and active here.
    jobs.onShow = [&jobs] {
      jobs.show();
      jobs.activateWindow();
    };
    int kindsTaken = 0;
    DialogSet set;
    set.FormX = &jobs;
    set.TakeKindsFromDesign = [&kindsTaken] { ++kindsTaken; };
    form.SetDialogs(set);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.OpenJobClick();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&jobs));
    s.design.PipeData[1] = 2.5;  // the job read
    // Set as if the job window had read a file; the command that follows clears this flag for its
    // own use.
    s.JobOpened = true;
    form.OpenJobClick();
    // The count shows that the opened job was taken over first and not lost with the flag.
    QCOMPARE(kindsTaken, 1);
    SweepResults fresh;
    QVERIFY(Recompute(s.design, s.settings, fresh).ok);
    QCOMPARE(s.results.ThroatVoltage[40].re, fresh.ThroatVoltage[40].re);
  }

  // A typed value left in a dialog is read in the units it was typed in.
  void unitsToggleBeforeTheActivationReadsTheEntryInItsUnits() {
    AppState s;
    Form1 form(s);
    // The commit uses the unit factor in force at that moment. In metric units it is 1.0 and
    // stores 130.0; after the switch it would store another size.
    CommittingDialog driver(
        &form, [&s] { s.design.DriverData[0] = 130.0 * s.units.UnitFactors[SizeUnit]; });
    DialogSet set;
    set.FormA = &driver;
    form.SetDialogs(set);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.DriverClick();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&driver));
    // The dialog must leave before the factors change, and only then may the units turn English.
    form.UnitsClick();
    QCOMPARE(driver.commits, 1);
    QCOMPARE(s.design.DriverData[0], 130.0);
    QVERIFY(!s.units.MetricUnits);
  }

  // A dialog whose own box closed takes the activation back, so that it can still leave on a
  // click on the main window even where no window manager hands the activation back.
  void dialogTakesTheActivationBackAfterItsOwnBox() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    StandInDialog dialog(&form);
    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
    // While suspended, losing the activation does not hide the dialog, which is what lets it keep
    // a box of its own open.
    dialog.SetAutoHideSuspended(true);
    QWidget box;
    box.show();
    box.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &box);
    QVERIFY(dialog.isVisible());
    box.hide();
    // Ending the suspension is what makes the dialog ask for the activation again; the box is
    // already hidden by then.
    dialog.SetAutoHideSuspended(false);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
    form.activateWindow();
    QTRY_VERIFY(!dialog.isVisible());
  }

  void realErrorBoxKeepsTheDialogAndTheProgramGoesOn() {
    // Takes out the hook that init has just set, so that the real message box opens.
    SetErrorReportHook({});
    AppState s;
    Form1 form(s);
    StandInDialog dialog(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Close each box as soon as it is up.
    QTimer closer;
    QStringList shown;
    connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown << box->text();
        box->accept();
      }
    });
    closer.start(10);

    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
    // Returns only after the timer has accepted the box, so the text can be compared at once.
    ShowErrorReport(&dialog, "Disk trouble");
    QCOMPARE(shown, QStringList({"Disk trouble"}));
    QVERIFY(dialog.isVisible());

    // A failing sweep on activation shows the real box once and the program goes on.
    s.design.DriverData[1] = 0.0;
    form.activateWindow();
    QTRY_COMPARE(shown.size(), 2);
    QVERIFY(shown[1].contains("sweep failed"));
    // Leaves time for about ten more ticks of the closer, in which a box that came back would be
    // counted.
    QTest::qWait(100);
    QCOMPARE(shown.size(), 2);
    QVERIFY(form.isVisible());
  }

  // Ctrl+Q, Exit and the close box ask only when the design changed since the last snapshot;
  // Save goes through the job window's save and leaves only once it saved.
  void unsavedChangesAreAskedAboutOnExit() {
    AppState s;
    Form1 form(s);
    QStringList questions;
    QMessageBox::StandardButtons offered;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // The hook replaces the question box. It reads the answer through a reference, so the test can
    // change the reply between two attempts to leave.
    SetQuestionHook([&](const QString& text, QMessageBox::StandardButtons buttons) {
      questions << text;
      offered = buttons;
      return answer;
    });
    int saves = 0;
    bool saveSucceeds = false;
    DialogSet set;
    // A successful save takes a new snapshot, which the exit compares the design with; a failed
    // one leaves the changes unsaved.
    set.SaveJob = [&] {
      ++saves;
      if (saveSucceeds) TakeJobSnapshot(s);
      return saveSucceeds;
    };
    form.SetDialogs(set);
    QAction* exit = ItemOf(MenuOf(form, "&File"), "Exit");

    form.show();
    // Nothing has changed since the start, so the window closes without a question.
    exit->trigger();
    QVERIFY(!form.isVisible());
    QVERIFY(questions.isEmpty());

    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    s.design.DriverData[2] += 1.0;
    // The return value is false when the window refuses to close, which is how Cancel shows here.
    QVERIFY(!form.close());  // the close box: Cancel keeps the program
    QCOMPARE(questions, QStringList({"Save the changes to the job?"}));
    QCOMPARE(offered, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QVERIFY(form.isVisible());

    answer = QMessageBox::Save;
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(saves, 1);
    QVERIFY(form.isVisible());  // the save did not happen
    saveSucceeds = true;
    exit->trigger();
    QCOMPARE(saves, 2);
    QVERIFY(!form.isVisible());

    form.show();
    // The save above took a snapshot, so a further change is needed before the question comes up
    // again.
    s.design.DriverData[2] += 1.0;
    answer = QMessageBox::Discard;
    exit->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(saves, 2);
    // Four questions in all: Cancel, the save that failed, the save that worked, and Discard.
    QCOMPARE(questions.size(), 4);
    // The hook refers to local variables and cleanup does not remove it, so it has to go before
    // they do.
    SetQuestionHook({});
  }

  // After a job is opened the title names it, and marks it while it has unsaved changes.
  void titleNamesTheOpenedJob() {
    AppState s;
    Form1 form(s);
    QCOMPARE(form.windowTitle(), QString(" Transmission Line Analog"));
    int kindsTaken = 0;
    DialogSet set;
    // The callback changes the design while the job is taken over; the title must stay unmarked,
    // so the job counts as unchanged after this step.
    set.TakeKindsFromDesign = [&] {
      ++kindsTaken;
      s.design.PipeData[12] += 1.0;  // what the pipe window recomputes is no user's change
    };
    form.SetDialogs(set);
    s.DialogLetter = 'X';
    s.JobOpened = true;
    s.jobPath = "/tmp/jobs/bass.dcn";
    // The event is sent straight to the window, which runs the activation step and the title
    // update without a window system.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &activate);
    QCOMPARE(kindsTaken, 1);
    QCOMPARE(form.windowTitle(), QString("bass.dcn - Transmission Line Analog"));
    // This change comes after the job was taken over, so it is the user's, and the title gets its
    // "*".
    s.design.PipeData[1] = 2.0;
    s.DialogLetter = 'B';
    QCoreApplication::sendEvent(&form, &activate);
    QCOMPARE(form.windowTitle(), QString("bass.dcn* - Transmission Line Analog"));
  }

  // After Enter in the path field the focus is on Response, and drawn there.
  void focusIsShownAfterEnterInThePathField() {
    AppState s;
    Form1 form(s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Styles draw the focus frame only while the window carries this attribute.
    QVERIFY(form.testAttribute(Qt::WA_KeyboardFocusChange));
    QPushButton* response = form.Button(1);
    // Taken before the button has the focus, as the picture to compare with.
    const QImage plain = response->grab().toImage();
    // Entering the field with the mouse is the harder case, since the focus did not get there by
    // the keyboard.
    QTest::mouseClick(form.Edit1(), Qt::LeftButton);
    QTest::keyClick(form.Edit1(), Qt::Key_Return);
    QVERIFY(response->hasFocus());
    QVERIFY(form.testAttribute(Qt::WA_KeyboardFocusChange));
    QVERIFY(response->grab().toImage() != plain);
  }
};

// Supplies main with a QApplication and runs the private slots as tests, each _data slot giving
// the rows for the test of its name.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
