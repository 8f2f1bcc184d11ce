/*
 * Paints one printout page onto whatever device a QPainter has open: a printer, a PDF or an image.
 * PrintPageTo runs a whole job and splits by output format: a PDF is built in memory and then
 * saved, while other output is painted straight onto the printer. Both ways meet in
 * PaintPrintPage, which lays the page out for the device's pixel height, renders the graph if the
 * layout has one and draws the result. The printer must be configured before the job starts,
 * because the PDF way copies its resolution and page layout from it.
 */
#include "files/windows/print_page.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>
#include <string>

#include "files/safe_save.h"
#include "graph/app_state.h"

namespace ducton {
namespace {

constexpr double kLetterHeightInches = 11.0;
constexpr double kLetterWidthInches = 8.5;

// The layout gives the top of a text but drawText wants its baseline, so the ascent is added. The
// metrics are taken for the painter's own device, since a 10-point font is about 42 pixels high at
// 300 dots per inch and far fewer on a screen.
void DrawPageText(QPainter& painter, const PageText& t) {
  painter.setFont(PrintFont(t.font));
  const QFontMetrics metrics(painter.font(), painter.device());
  painter.drawText(QPoint(t.x, t.y + metrics.ascent()), QString::fromStdString(t.text));
}

// Exactly `length` columns from x, as the line paints without its end point; the two rows
// centre on y as the canvas's 2-pixel pen does.
void DrawPageRule(QPainter& painter, const PageRule& r) {
  painter.fillRect(QRect(r.x, r.y - 1, r.length, r.width), Qt::black);
}

QString PrintFailure(const QString& what) {
  return QStringLiteral("%1: the page was not printed.").arg(what);
}

// The PDF is made whole in memory, with the printer's page and resolution, and then saved
// through SafeSave: a write that fails (a full disk) keeps an existing PDF whole.
bool PrintPdfFile(const QPrinter& printer, const PrintSettings& settings, const AppState& state,
                  QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool painted = false;
  {
    // The writer and painter live in their own block, the painter declared last so that it goes
    // before the device it paints on. Both are gone before the bytes are read.
    QPdfWriter pdf(&buffer);
    pdf.setPdfVersion(printer.pdfVersion());
    // Resolution and layout are set before the painter begins, as together they decide the pixel
    // height that pdf.height() hands to the page layout.
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setTitle(printer.docName());
    pdf.setCreator(printer.creator());
    QPainter painter;
    painted = painter.begin(&pdf);
    if (painted) {
      PaintPrintPage(painter, pdf.height(), settings, state);
      // The page counts as made only if both begin and end succeed; end is what completes the
      // document in the buffer.
      painted = painter.end();
    }
  }
  const QString path = printer.outputFileName();
  if (!painted) {
    if (error) *error = QStringLiteral("The PDF page for %1 could not be made.").arg(path);
    return false;
  }
  const SaveResult saved =
      SafeSave(QFile::encodeName(path).toStdString(), std::string(bytes.constData(), bytes.size()),
               FileKinds::RegularOnly);
  // The outcome picks the wording: a file that cannot be opened reads as a job that did not start,
  // other failures as an error of the printing system, in the phrases PrintPageTo uses for a real
  // printer.
  if (!saved.ok() && error) {
    *error = QStringLiteral("%1: the file %2 could not be written: %3.")
                 .arg(saved.outcome == SaveOutcome::CannotOpen
                          ? QStringLiteral("The print job could not be started")
                          : QStringLiteral("The printing system reported an error"),
                      path, QString::fromLocal8Bit(saved.error.c_str()));
  }
  return saved.ok();
}

}  // namespace

QFont PrintFont(PageFont font) {
  QFont f(font == PageFont::Table ? QStringLiteral("DejaVu Sans Mono")
                                  : QStringLiteral("DejaVu Sans"));
  f.setPointSize(10);
  f.setBold(font == PageFont::CaptionBold);
  // If the named family is not installed, the hint asks Qt for another fixed-width face, which
  // keeps the table's columns aligned.
  if (font == PageFont::Table) f.setStyleHint(QFont::TypeWriter);
  return f;
}

QImage PrintGraphImage(const GraphCanvas& canvas, int graphicsMode) {
  QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter must be finished before the pixel loop below writes to the same image, hence the
    // block.
    QPainter p(&image);
    p.drawImage(0, 0, canvas.ToImage());
  }
  if (graphicsMode != Monochrome) return image;
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The mask drops the top byte, which carries no colour in RGB32: 0xFFFFFFFF stays white, while
    // 0xFFFEFFFF, one step off white, turns black.
    for (int x = 0; x < image.width(); ++x)
      line[x] = (line[x] & 0xFFFFFFu) == 0xFFFFFFu ? white : black;
  }
  return image;
}

void CopyBitmapToDevice(QPainter& painter, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                        std::uint16_t height, const QImage& bitmap) {
  painter.save();
  // Without smoothing, stretching makes no blended colours, so a monochrome graph stays pure black
  // and white. The save and restore around this keep both hints from reaching later drawing.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // PDF output (and so printing through the system's PDF path) would store it as JPEG.
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  painter.drawImage(QRect(x, y, width, height), bitmap);
  painter.restore();
}

void DrawPageLayout(QPainter& painter, const PageLayout& page, const QImage& graph) {
  if (page.hasGraph) {
    CopyBitmapToDevice(
        painter, static_cast<std::uint16_t>(page.graphX), static_cast<std::uint16_t>(page.graphY),
        static_cast<std::uint16_t>(page.graphW), static_cast<std::uint16_t>(page.graphH), graph);
  }
  // Texts take their colour from the pen. They and the rule come after the graph, so they lie on
  // top where they meet it.
  painter.setPen(Qt::black);
  for (const PageText& t : page.texts) DrawPageText(painter, t);
  if (page.hasRule) DrawPageRule(painter, page.rule);
}

void PaintPrintPage(QPainter& painter, int pageHeight, const PrintSettings& settings,
                    const AppState& state) {
  const PageLayout page = BuildPageLayout(settings, state.design, state.units, pageHeight);
  // The null image is never drawn: DrawPageLayout checks the same hasGraph flag.
  const QImage graph =
      page.hasGraph ? PrintGraphImage(state.canvas, settings.graphicsMode) : QImage();
  DrawPageLayout(painter, page, graph);
}

QImage MakePageImage(int pageHeight) {
  // For a height of 3300 the width is 3300 * 8.5 / 11 = 2550, and the resolution below is 3300 /
  // 0.2794 = 11811 dots per metre, which is 300 per inch.
  const int width =
      static_cast<int>(std::lround(pageHeight * kLetterWidthInches / kLetterHeightInches));
  QImage image(width, pageHeight, QImage::Format_RGB32);
  const int dotsPerMetre =
      static_cast<int>(std::lround(pageHeight / (kLetterHeightInches * 0.0254)));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  return image;
}

void ConfigurePdfPrinter(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  // Full page puts the origin at the paper's corner and makes height() cover the whole sheet: 11
  // inches * 300 = 3300.
  printer.setFullPage(true);
}

bool PrintPageTo(QPrinter& printer, const PrintSettings& settings, const AppState& state,
                 QString* error) {
  // Set ahead of the branch, because PrintPdfFile copies title and creator from the printer.
  printer.setDocName(QStringLiteral("Ducton"));
  printer.setCreator(QStringLiteral("Ducton"));
  if (printer.outputFormat() == QPrinter::PdfFormat)
    return PrintPdfFile(printer, settings, state, error);
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = PrintFailure(QStringLiteral("The print job could not be started"));
    return false;
  }
  PaintPrintPage(painter, printer.height(), settings, state);
  // end runs first, so the state is read after the job has been handed over and shows errors
  // raised by that too.
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    if (error) *error = PrintFailure(QStringLiteral("The printing system reported an error"));
    return false;
  }
  return true;
}

}  // namespace ducton
