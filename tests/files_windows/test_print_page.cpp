/*
 * Paints the printed page into an image and checks it pixel by pixel, then prints real PDFs and
 * checks the file or the error report. The image cases share one path: a state and settings go
 * through Render, which paints with PaintPrintPage, and the result is probed at fixed positions or
 * searched for ink by InkRows and InkColumn. The PDF cases configure a QPrinter first and then
 * pass it to PrintPageTo. Each case builds its own state, so their order does not matter.
 */
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "files/windows/print_page.h"
#include "graph/app_state.h"
#include "tests/files_windows/full_disk.h"

namespace ducton {

namespace {

// QImage::pixel returns alpha in the top byte, so comparisons match only with the opaque FF there.
constexpr QRgb kWhitePixel = 0xFFFFFFFFu;
constexpr QRgb kBlackPixel = 0xFF000000u;

// The same height sizes the image and drives the layout, so positions found in the image are page
// positions.
QImage Render(const PrintSettings& s, const AppState& state, int pageHeight) {
  QImage page = MakePageImage(pageHeight);
  QPainter painter(&page);
  PaintPrintPage(painter, pageHeight, s, state);
  // The painter must let go of the image before it is returned.
  painter.end();
  return page;
}

// Rows of the band [top, bottom) that hold any pixel that is not white.
std::pair<int, int> InkRows(const QImage& page, QRect band) {
  // Both stay -1 when the band is blank, so callers' lower-bound checks also fail on missing text.
  int first = -1, last = -1;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x)
      if (page.pixel(x, y) != kWhitePixel) {
        if (first < 0) first = y;
        // Overwritten by each later inked row, so the result is inclusive and the ink's height is
        // last - first + 1.
        last = y;
        break;
      }
  return {first, last};
}

int InkColumn(const QImage& page, QRect band) {
  // Columns form the outer loop, so the first hit is the leftmost ink.
  for (int x = band.left(); x <= band.right(); ++x)
    for (int y = band.top(); y <= band.bottom(); ++y)
      if (page.pixel(x, y) != kWhitePixel) return x;
  return -1;
}

}  // namespace

class TestPrintPage : public QObject {
  Q_OBJECT

  // A canvas with a coloured pixel, a near-white pixel and a curve colour block.
  static AppState ColouredState() {
    AppState state;
    state.canvas.SetPixel(100, 50, Rgb{0, 0, 240});
    // One step of red short of white, to show that monochrome turns even the faintest colour
    // black.
    state.canvas.SetPixel(101, 50, Rgb{254, 255, 255});
    state.canvas.SetBrushColor(Rgb{240, 0, 0});
    state.canvas.FillRect(200, 100, 210, 110);
    return state;
  }

 private slots:
  void monochromeLeavesOnlyBlackAndWhite() {
    const AppState state = ColouredState();
    PrintSettings s;
    s.graphicsMode = Monochrome;
    const QImage page = Render(s, state, 3300);
    // The graph spans (320, 320) to (1904, 1490); each canvas pixel is a 3 x 3 block.
    for (int y = 320; y < 1490; ++y)
      for (int x = 320; x < 1904; ++x) {
        const QRgb p = page.pixel(x, y);
        if (p != kWhitePixel && p != kBlackPixel)
          QFAIL(qPrintable(QStringLiteral("grey at %1,%2").arg(x).arg(y)));
      }
    // Canvas pixel (100, 50) starts at 320 + 3 * 100 = 620 and 320 + 3 * 50 = 470, and its block
    // ends at (622, 472).
    QCOMPARE(page.pixel(620, 470), kBlackPixel);
    QCOMPARE(page.pixel(622, 472), kBlackPixel);
    QCOMPARE(page.pixel(623, 470), kBlackPixel);  // the near-white neighbour is not white
    QCOMPARE(page.pixel(626, 470), kWhitePixel);
    QCOMPARE(page.pixel(619, 470), kWhitePixel);
    QCOMPARE(page.pixel(620, 473), kWhitePixel);
    QCOMPARE(page.pixel(920, 620), kBlackPixel);
  }

  void colorKeepsThePixels() {
    const AppState state = ColouredState();
    PrintSettings s;
    s.graphicsMode = Color;
    const QImage page = Render(s, state, 3300);
    QCOMPARE(page.pixel(621, 471), qRgb(0, 0, 240));
    QCOMPARE(page.pixel(624, 471), qRgb(254, 255, 255));
    // The fill excludes its right and bottom edges: the last canvas pixel is (209, 109), whose
    // block ends at 320 + 3 * 209 + 2 = 949 and 320 + 3 * 109 + 2 = 649.
    QCOMPARE(page.pixel(949, 649), qRgb(240, 0, 0));
    QCOMPARE(page.pixel(949, 650), kWhitePixel);
    QCOMPARE(page.pixel(950, 649), kWhitePixel);
  }

  void smallPageGraphIsUnscaled() {
    const AppState state = ColouredState();
    PrintSettings s;
    s.graphicsMode = Color;
    const QImage page = Render(s, state, 1400);
    // At this height the graph starts at (107, 107) and a canvas pixel takes one page pixel.
    QCOMPARE(page.pixel(107 + 100, 107 + 50), qRgb(0, 0, 240));
    QCOMPARE(page.pixel(107 + 99, 107 + 50), kWhitePixel);
  }

  void aSmallerCanvasSitsAtTheTopLeftOfTheGraph() {
    GraphCanvas canvas;
    QImage loaded(200, 100, QImage::Format_RGB32);
    loaded.fill(qRgb(0, 144, 144));
    canvas.FromImage(loaded);
    const QImage graph = PrintGraphImage(canvas, Color);
    // The graph keeps its full size around a 200 x 100 picture; the rest is filled with white.
    QCOMPARE(graph.size(), QSize(528, 390));
    QCOMPARE(graph.pixel(199, 99), qRgb(0, 144, 144));
    QCOMPARE(graph.pixel(200, 99), kWhitePixel);
    QCOMPARE(graph.pixel(199, 100), kWhitePixel);
  }

  void ruleIsTwoPixelsUnderLineFour() {
    AppState state;
    PrintSettings s;
    s.PrintoutKind = GraphAndData;
    const QImage page = Render(s, state, 3300);
    // Rule at y 1977 from x 320 over 1725 pixels: rows 1976..1977.
    for (int x : {320, 1000, 2044}) {
      QCOMPARE(page.pixel(x, 1976), kBlackPixel);
      QCOMPARE(page.pixel(x, 1977), kBlackPixel);
      QCOMPARE(page.pixel(x, 1975), kWhitePixel);
      QCOMPARE(page.pixel(x, 1978), kWhitePixel);
    }
    // 1725 columns exactly: 320 to 2044.
    QCOMPARE(page.pixel(319, 1977), kWhitePixel);
    QCOMPARE(page.pixel(2045, 1977), kWhitePixel);
  }

  void textsStandAtTheirTopLeftInTenPoints() {
    AppState state;
    PrintSettings s;
    s.title = "Title";
    s.graphNote = "Note";
    for (const int height : {3300, 1400}) {
      const QImage page = Render(s, state, height);
      const PageGeometry g = ComputePageGeometry(height);
      // Starts above and left of the text so that early ink is seen, and ends 5 rows before the
      // next caption step.
      const QRect band(g.X0 - 10, g.YC - 20, 600, g.CaptionStep + 15);
      const auto [top, bottom] = InkRows(page, band);
      QVERIFY2(top >= g.YC && top <= g.YC + g.CaptionStep / 3, qPrintable(QString::number(top)));
      const int left = InkColumn(page, band);
      QVERIFY(left >= g.X0 && left <= g.X0 + g.CaptionStep / 6);
      // The capital's height is about 0.73 of 10 points at the page's 11-inch resolution.
      const double capital = 0.73 * 10.0 / 72.0 * (height / 11.0);
      // At height 3300 the capital is about 30.4 rows with 5.6 allowed either way; at 1400 it is
      // about 12.9 with 2.9.
      QVERIFY2(
          std::abs((bottom - top + 1) - capital) <= 0.15 * capital + 1,
          qPrintable(
              QStringLiteral("%1 rows, expected about %2").arg(bottom - top + 1).arg(capital)));
    }
  }

  void pipeSectionsPrintNoGraph() {
    AppState state = ColouredState();
    PrintSettings s;
    s.PrintoutKind = PipeSections;
    s.graphicsMode = Color;
    const QImage page = Render(s, state, 3300);
    // This pixel is blue when the graph is printed, as in colorKeepsThePixels.
    QCOMPARE(page.pixel(621, 471), kWhitePixel);
    // The heading and first row of the table start at their positions.
    QCOMPARE(InkRows(page, QRect(320, 790, 1700, 60)).first >= 800, true);
    // The band opens 15 rows early to catch a row set too high; a missing row gives -1 and fails
    // too.
    QVERIFY(InkRows(page, QRect(320, 860, 1700, 40)).first >= 875);
  }

  void printsToAPdfFile() {
    QTemporaryDir dir;
    AppState state;
    PrintSettings s;
    s.PrintoutKind = GraphAndData;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePdfPrinter(printer, dir.filePath(QStringLiteral("page.pdf")));
    QString error;
    QVERIFY(PrintPageTo(printer, s, state, &error));
    // The same height as the large test images, so the positions checked there hold for the PDF
    // page.
    QCOMPARE(printer.height(), 3300);
    QCOMPARE(printer.docName(), QStringLiteral("Ducton"));
    QFile file(dir.filePath(QStringLiteral("page.pdf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // The graph keeps its pixels: no lossy image compression.
    QVERIFY(pdf.contains("/Subtype /Image"));
    // DCTDecode is PDF's filter name for JPEG data.
    QVERIFY(!pdf.contains("/DCTDecode"));
  }

  void aFailedPrintSaysSo() {
    QTemporaryDir dir;
    AppState state;
    QPrinter printer(QPrinter::HighResolution);
    // The folder is never created, so the file cannot be opened.
    const QString path = dir.filePath(QStringLiteral("missing/page.pdf"));
    ConfigurePdfPrinter(printer, path);
    QString error;
    QVERIFY(!PrintPageTo(printer, PrintSettings{}, state, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
  }

  // The PDF writer itself does not notice; the print must not pass for done.
  void aDiskFillingUpUnderThePdfSaysSo() {
    QTemporaryDir dir;
    AppState state;
    QPrinter printer(QPrinter::HighResolution);
    const QString path = dir.filePath(QStringLiteral("full.pdf"));
    ConfigurePdfPrinter(printer, path);
    // The code tells the outcomes apart: 0 for a failure that names the path, 1 for a print that
    // passed for done, 2 for a report without the path.
    const int code = RunWithFileSizeLimit(1000, [&] {
      QString error;
      if (PrintPageTo(printer, PrintSettings{}, state, &error)) return 1;
      return error.contains(path) ? 0 : 2;
    });
    QCOMPARE(code, 0);
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestPrintPage)
#include "test_print_page.moc"
