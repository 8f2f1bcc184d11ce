// The start-up design with its response and impedance printed as "Graph + data" through the
// printout window, as a user would. With DUCTON_PRINTOUT_EXAMPLE naming a file the PDF is
// written there (the example kept in docs/); otherwise into a temporary folder.
//
// Regenerating the example in docs/ from the repository root (pdftoppm from poppler-utils):
//   export DUCTON_PRINTOUT_EXAMPLE=$PWD/docs/printout-example.pdf QT_QPA_PLATFORM=offscreen
//   <build>/tests/print/test_printout_example
//   pdftoppm -png -r 150 -singlefile docs/printout-example.pdf docs/printout-example

#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/graph_values.h"
#include "files/windows/form_p.h"
#include "files/windows/print_page.h"
#include "graph/main_state.h"
#include "window_base/error_report.h"

namespace ducton {

class TestPrintoutExample : public QObject {
  Q_OBJECT

  static void DrawStartupGraphs(AppState& state) {
    SetStartState(state);
    QVERIFY(RecomputeState(state).ok);
    GraphContext g = state.graphContext();
    ShowGraph(g, GraphKind::Response);
    ShowGraph(g, GraphKind::Impedance);
  }

 private slots:
  void graphAndDataOfTheStartupDesign() {
    AppState state;
    DrawStartupGraphs(state);
    QCOMPARE(state.graph.GraphSet, GraphBit(GraphKind::Response) | GraphBit(GraphKind::Impedance));

    QTemporaryDir dir;
    const QByteArray named = qgetenv("DUCTON_PRINTOUT_EXAMPLE");
    const QString path = named.isEmpty() ? dir.filePath(QStringLiteral("example.pdf"))
                                         : QString::fromLocal8Bit(named);

    QStringList reports;
    SetErrorReportHook([&](const QString& text) { reports << text; });
    FormP form(state, nullptr);
    form.SetPrinterAvailable([] { return false; });
    form.SetPdfFileChooser([&] { return path; });
    form.BuildPrintCaptions();
    form.ShowFromMain(0);
    form.RadioGroup2()->button(GraphAndData)->click();
    QCOMPARE(form.Edit(1)->text(), QStringLiteral("Transmission line"));
    QCOMPARE(form.Edit(2)->text(), QStringLiteral("Response / impedance"));
    QCOMPARE(form.Edit(4)->text(), QStringLiteral("Speaker/Pipe Data"));
    form.Button2()->click();
    SetErrorReportHook({});
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));

    // The same page on pixels: the monochrome graph holds the curves in black.
    QImage page = MakePageImage(3300);
    QPainter painter(&page);
    PaintPrintPage(painter, 3300, form.Settings(), state);
    painter.end();
    int black = 0;
    for (int y = 320; y < 1490; ++y)
      for (int x = 320; x < 1904; ++x) black += page.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY(black > 10000);
  }
};

}  // namespace ducton

QTEST_MAIN(ducton::TestPrintoutExample)
#include "test_printout_example.moc"
