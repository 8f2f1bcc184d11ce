#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QtTest>

#include "graph/app_state.h"
#include "graph/windows/form_n.h"
#include "graph/windows/info_pages.h"
#include "window_base/dialog_font.h"

using namespace ducton;

namespace {

// Rows 67 + 16k hold line k; a row band with any dark pixel in the text area has text.
bool BandHasInk(const QImage& image, int top, int height, int left, int right) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < right; ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

QImage Picture(FormN& form) { return form.grab().toImage(); }

}  // namespace

class TestFormN : public QObject {
  Q_OBJECT
  AppState state;
  QWidget mainWindow;

 private slots:
  void layoutAndCaptions() {
    FormN form(state, &mainWindow);
    QCOMPARE(form.windowTitle(), QString("Ducton Information"));
    QCOMPARE(form.size(), QSize(413, 381));
    const char* captions[] = {"General", "Graphs", "Driver", "Enclosure", "Damping"};
    const int xs[] = {16, 94, 172, 250, 328};
    for (int i = 0; i < 5; ++i) {
      QPushButton* b = form.Button(i + 1);
      QCOMPARE(b->text(), QString(captions[i]));
      QCOMPARE(b->geometry(), QRect(xs[i], 8, 71, 19));
      QVERIFY(!b->autoDefault());
    }
    QCOMPARE(form.TextBox().topLeft(), QPoint(16, 45));
  }

  void boxAndLinesOnPixels() {
    FormN form(state, &mainWindow);
    form.ShowPage(3);
    const QImage image = Picture(form);
    const QRect box = form.TextBox();
    const int r = box.right(), b = box.bottom();
    // Outline on columns 16 and r-1, rows 45 and b-1; white just inside.
    for (QPoint p : {QPoint(16, 45), QPoint(r - 1, 45), QPoint(16, b - 1), QPoint(r - 1, b - 1),
                     QPoint(200, 45), QPoint(200, b - 1), QPoint(16, 200), QPoint(r - 1, 200)})
      QCOMPARE(image.pixel(p) & 0xffffff, 0u);
    QCOMPARE(image.pixel(17, 46) & 0xffffff, 0xffffffu);
    QCOMPARE(image.pixel(r - 2, b - 2) & 0xffffff, 0xffffffu);

    // Page 3: lines 1, 3 hold text, 2 and the last two are empty; no ink left of x 48.
    const InfoPageText& lines = InfoPageLines(3);
    for (int k = 0; k < kInfoLines; ++k) {
      const bool empty = lines[k][0] == '\0';
      QCOMPARE(BandHasInk(image, 67 + 16 * k, 16, 17, r - 1), !empty);
    }
    QVERIFY(!BandHasInk(image, 60, b - 61, 17, 48));
    // Below the last text line the box stays white.
    QVERIFY(!BandHasInk(image, 67 + 16 * 15 + 16, b - 1 - (67 + 16 * 16), 17, r - 1));
  }

  // Every line ends at least 16 pixels inside the box, in the font it is painted in.
  void everyLineFitsTheBoxWithAMargin() {
    FormN form(state, &mainWindow);
    const QFontMetrics metrics(InfoPageFont());
    const int room = form.TextBox().right() - 1 - 16 - 48;
    for (int p = 1; p <= kInfoPages; ++p)
      for (const char* line : InfoPageLines(p))
        QVERIFY2(metrics.horizontalAdvance(QString::fromUtf8(line)) <= room, line);
  }

  // Smoothed text with word spaces a reader sees, and the margin on the pixels too.
  void pagesAreLegibleOnPixels() {
    FormN form(state, &mainWindow);
    QVERIFY(QFontMetrics(InfoPageFont()).horizontalAdvance(QLatin1Char(' ')) >= 3);
    const QRect box = form.TextBox();
    for (int p = 1; p <= kInfoPages; ++p) {
      form.ShowPage(p);
      const QImage image = Picture(form);
      int rightmost = 0, greys = 0;
      for (int y = 46; y < box.bottom() - 1; ++y)
        for (int x = 17; x < box.right() - 1; ++x) {
          const int g = qGray(image.pixel(x, y));
          if (g < 200) rightmost = std::max(rightmost, x);
          if (g > 60 && g < 200) ++greys;
        }
      QVERIFY2(rightmost <= box.right() - 1 - 16, qPrintable(QString::number(p)));
      QVERIFY(greys > 200);  // antialiased edges, not hard black pixels only
    }
  }

  void pageLayoutAndFragments() {
    // Empty lines per page (1-based) and fragments that must stand word for word.
    const std::vector<std::vector<int>> empty{{5, 11, 14, 17},
                                              {2, 8, 12, 14},
                                              {2, 7, 11, 14, 17, 18},
                                              {4, 7, 11, 16, 18},
                                              {3, 6, 8, 10, 13, 17, 18}};
    for (int p = 1; p <= kInfoPages; ++p)
      for (int k = 1; k <= kInfoLines; ++k) {
        const bool isEmpty = InfoPageLines(p)[k - 1][0] == '\0';
        const bool wanted = std::count(empty[p - 1].begin(), empty[p - 1].end(), k) > 0;
        QVERIFY2(isEmpty == wanted, qPrintable(QString("page %1 line %2").arg(p).arg(k)));
      }
    auto pageText = [](int p) {
      QString all;
      for (const char* line : InfoPageLines(p)) all += QString::fromUtf8(line) + ' ';
      return all;
    };
    QVERIFY(pageText(1).contains("Locanthi horn analog"));
    QVERIFY(InfoPageLines(1)[17] ==
            std::string("The \"Entries OK\" buttons are a convenience and optional."));
    QVERIFY(pageText(2).contains("6 dB = 2:1 ratio"));
    QVERIFY(pageText(2).contains("Cone-Pipe"));
    QVERIFY(pageText(4).contains("special"));
    QCOMPARE(QString(InfoPageLines(4)[16]),
             QString("Coupling chamber damping always equals #1 (throat) damping."));
    for (const char* f : {"Damping lowpass", "Slope", "Losses", "Speed coefficient"})
      QVERIFY(pageText(5).contains(f));
  }

  void opensAtGeneralEveryTime() {
    FormN form(state, &mainWindow);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    form.ShowFromMain(0);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    QCOMPARE(form.InfoPage(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Button(1)));
    QTest::mouseClick(form.Button(5), Qt::LeftButton);
    QCOMPARE(form.InfoPage(), 5);

    // Clicking the main window hides the dialog; opening it again shows "General".
    mainWindow.activateWindow();
    QTRY_VERIFY(!form.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &mainWindow);
    QCOMPARE(form.InfoPage(), 5);
    form.ShowFromMain(0);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    QCOMPARE(form.InfoPage(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Button(1)));
    const QImage general = Picture(form);
    form.ShowPage(5);
    form.ShowPage(1);
    QCOMPARE(Picture(form), general);
    form.hide();
    mainWindow.hide();
  }

  void repaintsTheCurrentPage() {
    FormN form(state, &mainWindow);
    form.ShowPage(3);
    const QImage driver = Picture(form);
    form.ShowPage(1);
    QVERIFY(Picture(form) != driver);
    form.ShowPage(3);
    // A repaint (what uncovering the window asks for) draws "Driver" again.
    form.repaint();
    QCOMPARE(Picture(form), driver);
    QCOMPARE(form.InfoPage(), 3);
  }
};

QTEST_MAIN(TestFormN)
#include "test_form_n.moc"
