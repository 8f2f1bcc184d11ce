// The Build window: its inputs in the units shown, the side view and the volume check as they
// follow the design, and Save and the design report with the file dialog replaced.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "entry/units.h"
#include "workshop/cut_list.h"
#include "workshop/layout_checks.h"
#include "workshop/length_text.h"
#include "workshop/windows/form_build.h"
#include "workshop/windows/side_view_widget.h"

namespace ducton {
namespace {

// Inch units for the tests. SetUnitFactors runs after the flag is cleared, on the same object that
// is returned, so the flag and the factors agree.
Units English() {
  Units u;
  u.MetricUnits = false;
  SetUnitFactors(u);
  return u;
}

// The user types into a field and leaves it.
void Type(QLineEdit* field, const QString& text) {
  // With the old text selected, the typed text replaces it instead of being inserted into it.
  field->selectAll();
  QTest::keyClicks(field, text);
  // Return makes a QLineEdit report the entry as finished, with no need to move the focus.
  QTest::keyClick(field, Qt::Key_Return);
}

// A file that cannot be opened reads as empty, so the startsWith and contains checks fail on a
// missing file.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pixels of the panels' fill in the picture the view copies.
int PanelPixels(const SideViewWidget& view) {
  // The test is for the exact opaque colour, so a pixel blended with its surroundings at a panel's
  // edge does not count. The callers ask only for none or for more than none.
  const QImage& image = view.Picture();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(0xc8, 0xa1, 0x65);
  return count;
}

}  // namespace

// Each test function builds its own Fixture, so the design, the units and the recorded requests of
// one test do not reach the next. The function ending in _data supplies the rows for the one of
// the same name.
class TestFormBuild : public QObject {
  Q_OBJECT

  struct Fixture {
    // state stands before form because the form is built on it. Members are destroyed in reverse
    // order, so the state outlives the form.
    AppState state;
    FormBuild form{state, nullptr};
    QTemporaryDir dir;
    QString answer;                            // what the chooser returns
    QList<std::pair<QString, bool>> requests;  // what it was asked: suggested name, report
    Fixture() {
      // The lambda keeps the fixture's address and reads answer only when the form asks, so a test
      // can set the answer after the fixture is built.
      form.SetFileChooser([this](const QString& suggested, bool report) {
        requests.append({suggested, report});
        return answer;
      });
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
  };

 private slots:
  void opensOnTheDesignAndFollowsIt() {
    Fixture f;
    f.form.Open();
    QCOMPARE(f.form.WidthField()->text(), QString("189.7"));  // the side of 360 sq cm
    QVERIFY(!f.form.WidthField()->isEnabled());
    QCOMPARE(f.form.PanelField()->text(), QString("18.0"));
    QCOMPARE(f.form.RunsList()->currentText(), QString("Auto"));
    QVERIFY(f.form.Layout().ok());
    // Auto has to give the same number of runs as ChooseRuns does with untouched inputs.
    QCOMPARE(f.form.Layout().runs, ChooseRuns(f.state.design, BuildInputs{}));
    QVERIFY(f.form.CheckText()->text().startsWith(
        QString::fromStdString("Outside: " + LengthText(f.form.Layout().OuterHeight(), Units{}))));
    QVERIFY(PanelPixels(*f.form.View()) > 0);

    // The length is in metres and the throat in sq cm: 3.2 gives the 3200.0 mm of the check, and
    // the side of 400 sq cm is 20 cm, the 200.0 below.
    f.state.design.PipeData[LengthSlot] = 3.2;
    f.state.design.PipeData[ThroatSlot] = 400.0;
    f.form.FollowDesign();
    QCOMPARE(f.form.WidthField()->text(), QString("200.0"));
    QCOMPARE(f.form.Layout().innerWidth, 200.0);
    QVERIFY(f.form.CheckText()->text().contains("(pipe 3200.0 mm)"));

    // Hidden, it waits for the next Open.
    f.form.hide();
    f.state.design.PipeData[ThroatSlot] = 360.0;
    f.form.FollowDesign();
    // FollowDesign has run, yet the layout is still the one for 400 sq cm. Open then brings it to
    // 360.
    QCOMPARE(f.form.Layout().innerWidth, 200.0);
    f.form.Open();
    QCOMPARE(f.form.WidthField()->text(), QString("189.7"));
  }

  // A port the explorer gives the design shows at once: its slot in the view, its air in the
  // check; the check's difference is the drawn line's, which the port takes from.
  void anEndPortShowsInTheViewAndTheCheck() {
    Fixture f;
    f.state.design.PipeData[ExitSlot] = 360.0;
    f.form.Open();
    QVERIFY(!f.form.CheckText()->text().contains("port"));
    f.state.design.PipeData[PortAreaSlot] = 40.0;
    f.state.design.PipeData[PortLengthSlot] = 0.1;
    f.form.FollowDesign();
    QVERIFY(f.form.Layout().ok());
    QVERIFY(f.form.Layout().HasPort());
    // The expected volumes come from the window's own layout, so this compares the text with the
    // layout and not with fixed numbers.
    const VolumeCheck v = CheckVolumes(f.form.Layout(), f.state.design);
    const QString text = f.form.CheckText()->text();
    // The label's first letter is left out of the search, so the text may write it as a capital or
    // not.
    for (const PortVolume& p : PortVolumes(v, f.state.units))
      QVERIFY2(text.contains(QString::fromStdString(p.label.substr(1) + " " + p.volume)),
               p.label.c_str());
    // Without this count, an empty list would pass the loop above with nothing compared.
    QCOMPARE(PortVolumes(v, f.state.units).size(), std::size_t{2});
    QVERIFY(text.contains(QString::asprintf("difference %+.2f %%", v.differencePercent)));
  }

  // Lengths as typed, with the millimetres they must become: 8 x 25.4 = 203.2 and 0.75 x 25.4 =
  // 19.05.
  void typedLengthsAreInTheUnitsShown_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("width");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<double>("panelMm");
    QTest::newRow("mm") << true << "200" << 200.0 << "15" << 15.0;
    QTest::newRow("inches") << false << "8" << 203.2 << "0.75" << 19.05;
  }
  void typedLengthsAreInTheUnitsShown() {
    QFETCH(bool, metric);
    QFETCH(QString, width);
    QFETCH(double, widthMm);
    QFETCH(QString, panel);
    QFETCH(double, panelMm);
    Fixture f;
    // The units are in place before Open, so the first labels and numbers are already shown in
    // them.
    if (!metric) f.state.units = English();
    f.form.Open();
    const char* unit = metric ? "mm" : "in";
    QCOMPARE(f.form.WidthLabel()->text(), QString("Width - ") + unit);
    // The shown roundings are not taken back: the runs alone change nothing else.
    f.form.RunsList()->setCurrentIndex(1);
    QCOMPARE(f.form.Inputs().panelMm, kDefaultPanelMm);
    // A width of 0.0 stands for the square throat. Had the rounded text of the field been read
    // back, its value would be here instead.
    QCOMPARE(f.form.Inputs().widthMm, 0.0);
    // Entry 0 of the list is Auto, so an entry's index is its number of runs.
    QCOMPARE(f.form.Layout().runs, 1);

    f.form.SquareThroat()->setChecked(false);
    QVERIFY(f.form.WidthField()->isEnabled());
    // Leaving the square throat starts the free width at the exact side of the square, not at the
    // rounded number on the screen.
    QCOMPARE(f.form.Inputs().widthMm, SquareThroatWidthMm(f.state.design));
    Type(f.form.WidthField(), width);
    Type(f.form.PanelField(), panel);
    // Inches are converted on the way in, so the lengths are compared with a tolerance and not bit
    // by bit.
    QVERIFY(qAbs(f.form.Inputs().widthMm - widthMm) < 1e-9);
    QVERIFY(qAbs(f.form.Inputs().panelMm - panelMm) < 1e-9);
    QVERIFY(qAbs(f.form.Layout().innerWidth - widthMm) < 1e-9);
    QCOMPARE(f.form.PanelField()->text(),
             QString::fromStdString(LengthNumber(panelMm, f.state.units)));
    QVERIFY(f.form.CheckText()->text().contains(QString(" %1 wide").arg(unit)));

    // Not a positive number: the value stays and is shown again.
    for (const char* text : {"abc", "0", "-5", "1e309", ""}) {
      // 1e309 is written like a number but lies past the largest double, about 1.8e308.
      Type(f.form.PanelField(), text);
      QVERIFY(qAbs(f.form.Inputs().panelMm - panelMm) < 1e-9);
      QCOMPARE(f.form.PanelField()->text(),
               QString::fromStdString(LengthNumber(panelMm, f.state.units)));
    }
    f.form.SquareThroat()->setChecked(true);
    QCOMPARE(f.form.Inputs().widthMm, 0.0);
  }

  void aLineThatDoesNotFoldSaysWhyAndSavesNothing() {
    Fixture f;
    f.form.Open();
    // The last entry asks for the most runs, more than the start-up design's line can be folded
    // into.
    f.form.RunsList()->setCurrentIndex(kMaxRuns);
    QVERIFY(!f.form.Layout().ok());
    QCOMPARE(f.form.Status()->text(), QString::fromStdString(f.form.Layout().problem));
    QVERIFY(f.form.CheckText()->text().isEmpty());
    // The picture of the last good layout must not stay beside the message.
    QCOMPARE(PanelPixels(*f.form.View()), 0);
    f.form.SaveClick();
    // The save stops before the chooser is called, so no name is asked for.
    QVERIFY(f.requests.isEmpty());
  }

  void saveWritesTheFourFilesTogether() {
    Fixture f;
    f.state.units = English();
    f.form.Open();
    // The answer is a base name without an ending. The four files add their own, such as tower.svg
    // and tower-cutlist.csv.
    f.answer = f.Path("tower");
    f.form.SaveClick();
    QCOMPARE(f.requests, (QList<std::pair<QString, bool>>{{"design", false}}));
    QCOMPARE(f.form.Status()->text(), QString());
    QVERIFY(f.form.CheckText()->text().endsWith("Saved in " + f.dir.path()));
    const std::string csv = CutListCsv(CutList(f.form.Layout()), f.state.units);
    QCOMPARE(Bytes(f.Path("tower-cutlist.csv")), QByteArray::fromStdString(csv));
    QVERIFY(Bytes(f.Path("tower.svg")).startsWith("<?xml"));
    QVERIFY(Bytes(f.Path("tower.scad")).contains("cube("));
    QVERIFY(Bytes(f.Path("tower-report.pdf")).startsWith("%PDF-"));

    // One that cannot be written (a FIFO: the window takes regular files only) replaces none.
    QCOMPARE(mkfifo(f.Path("hall-report.pdf").toLocal8Bit().constData(), 0600), 0);
    f.answer = f.Path("hall");
    f.form.SaveClick();
    QVERIFY(f.form.Status()->text().contains("cannot write '" + f.Path("hall-report.pdf") + "'"));
    QVERIFY(f.form.Status()->text().contains("not a regular file"));
    // Only the report's name is blocked, so the missing hall.svg shows that one bad output holds
    // back the others.
    QVERIFY(!QFile::exists(f.Path("hall.svg")));
    // The note left by the tower save has to go once a later save fails.
    QVERIFY(!f.form.CheckText()->text().contains("Saved"));

    f.answer.clear();  // cancelled
    f.form.SaveClick();
    // The cancelled call still asked, which makes three requests: tower, hall and this one. The
    // suggested name must not be used in place of the empty answer.
    QCOMPARE(f.requests.size(), 3);
    QVERIFY(!QFile::exists(f.Path("design.svg")));
  }

  // The report alone, in the units shown.
  void theDesignReportIsAPdfInTheUnitsShown() {
    Fixture f;
    f.state.units = English();
    f.form.Open();
    f.answer = f.Path("r.pdf");
    f.form.SaveReport();
    QCOMPARE(f.requests, (QList<std::pair<QString, bool>>{{"design-report.pdf", true}}));
    QCOMPARE(f.form.Status()->text(), QString());
    QVERIFY(Bytes(f.answer).startsWith("%PDF-"));
    QProcess text;
    text.start("pdftotext", {"-layout", f.answer, "-"});
    // waitForFinished is also false when the program could not be started. The skip comes after
    // the checks that need no tool, so those still count.
    if (!text.waitForFinished()) QSKIP("pdftotext is not installed (scripts/setup.sh installs it)");
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    const FoldLayout& layout = f.form.Layout();
    QVERIFY(page.contains(QString::fromStdString("Outside height " +
                                                 LengthText(layout.OuterHeight(), f.state.units))));
    QVERIFY(page.contains(QString::fromStdString(
        "Centre line: " +
        LengthText(CheckVolumes(layout, f.state.design).centreLineMm, f.state.units))));
  }
};

}  // namespace ducton

// QTEST_MAIN supplies main. The .moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_MAIN(ducton::TestFormBuild)
#include "test_form_build.moc"
