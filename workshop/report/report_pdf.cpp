/*
 * Paints a laid-out report into an A4 PDF held in memory, and draws the two graphs it shows as
 * images. ReportPdf fixes the hash seed, lets PaintPdf write page after page, then blanks the
 * creation date, so that the same input gives the same bytes. Each page paints its boxes first and
 * its texts over them. Layout coordinates are in points from the page's top left corner, and one
 * scale turns them into the writer's pixels.
 */
#include "workshop/report/report_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHashSeed>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "graph/graph_canvas.h"
#include "graph/graph_commands.h"
#include "workshop/report/drawing_painter.h"

namespace ducton {
namespace {

constexpr int kResolution = 300;
constexpr double kPointsPerInch = 72.0;

// Design, settings and results come by value, so each graph is drawn from its own copies and not
// from the caller's objects.
QImage DrawOne(Design d, SimSettings s, SweepResults r, GraphKind kind) {
  GraphCanvas canvas;
  GraphState graph;
  GraphContext g{d, s, r, canvas, graph, {}};
  ShowGraph(g, kind);
  return canvas.ToImage();
}

QFont Font(ReportFont font) {
  QFont f(font == ReportFont::Table ? QStringLiteral("DejaVu Sans Mono")
                                    : QStringLiteral("DejaVu Sans"));
  // If the named font is not installed, the hint steers Qt to another fixed-width one, which keeps
  // the table's columns aligned.
  if (font == ReportFont::Table) f.setStyleHint(QFont::TypeWriter);
  // Set in points, so the font takes its size from the device's resolution and needs no scale,
  // unlike the positions.
  f.setPointSizeF(ReportFontSize(font));
  f.setBold(font == ReportFont::Title || font == ReportFont::Heading);
  return f;
}

void PaintBox(QPainter& p, const ReportBox& box, const ReportLayout& layout,
              const ReportGraphs& graphs, const Drawing& sideView, double scale) {
  const QRectF rect(box.x * scale, box.y * scale, box.w * scale, box.h * scale);
  switch (box.picture) {
    case ReportPicture::Response:
    case ReportPicture::Impedance:
      p.save();
      // The graph is a pixel image enlarged to fit its box; without smoothing its thin lines stay
      // sharp.
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      // Keeps the PDF engine from storing the image as JPEG, which would blur the edges of lines
      // and letters.
      p.setRenderHint(QPainter::LosslessImageRendering, true);
      p.drawImage(rect,
                  box.picture == ReportPicture::Response ? graphs.response : graphs.impedance);
      p.restore();
      break;
    case ReportPicture::Profile:
      PaintDrawing(p, layout.profile, rect);
      break;
    case ReportPicture::SideView:
      PaintDrawing(p, sideView, rect);
      break;
  }
}

void PaintPage(QPainter& p, const ReportPage& page, const ReportLayout& layout,
               const ReportGraphs& graphs, const Drawing& sideView, double scale) {
  for (const ReportBox& box : page.boxes) PaintBox(p, box, layout, graphs, sideView, scale);
  p.setPen(Qt::black);
  for (const ReportText& t : page.texts) {
    const QFont font = Font(t.font);
    p.setFont(font);
    // The layout gives the top of the text while drawText wants its baseline, so the ascent,
    // measured in the writer's pixels, is added.
    const double ascent = QFontMetricsF(font, p.device()).ascent();
    p.drawText(QPointF(t.x * scale, t.y * scale + ascent), QString::fromStdString(t.text));
  }
}

bool PaintPdf(const ReportLayout& layout, const ReportGraphs& graphs, const Drawing& sideView,
              QByteArray* pdf, QString* error) {
  // Declared before the writer and the painter so that it is destroyed after both; the bytes go
  // straight into `pdf`, which may hold part of a file after a failure.
  QBuffer buffer(pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(QStringLiteral("Ducton design report"));
  writer.setCreator(QStringLiteral("Ducton"));
  writer.setResolution(kResolution);
  // Zero margins put the painter's origin at the paper's corner, so the layout's own margins are
  // the ones that count.
  writer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&writer)) {
    if (error) *error = QStringLiteral("The report's PDF could not be started.");
    return false;
  }
  // 300 / 72 is about 4.17 pixels to the point, so a text 72 points in starts at pixel 300, one
  // inch from the edge.
  const double scale = kResolution / kPointsPerInch;
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    // begin() has already opened the first page; a call for it too would leave a blank sheet in
    // front.
    if (i > 0) writer.newPage();
    PaintPage(painter, layout.pages[i], layout, graphs, sideView, scale);
  }
  // Ending the painter completes the document, so its result has to be checked before the bytes
  // count as a PDF.
  if (!painter.end()) {
    if (error) *error = QStringLiteral("The report's PDF could not be finished.");
    return false;
  }
  return true;
}

// The writer keeps its fonts in a hash, whose order, salted afresh in every run, is the order
// the PDF lists them in. Salted alike while the report is painted, one design gives one PDF.
class DeterministicHashes {
 public:
  // A global seed of 0 means hashing was already deterministic; the destructor then leaves it so
  // instead of turning random salting on.
  DeterministicHashes() : wasRandom_(QHashSeed::globalSeed() != 0) {
    QHashSeed::setDeterministicGlobalSeed();
  }
  ~DeterministicHashes() {
    if (wasRandom_) QHashSeed::resetRandomGlobalSeed();
  }
  // A copy would reset the seed a second time, possibly while the first object still relies on it.
  DeterministicHashes(const DeterministicHashes&) = delete;
  DeterministicHashes& operator=(const DeterministicHashes&) = delete;

 private:
  bool wasRandom_;
};

// This Qt writes the time of writing as the document's creation date and has no setting for it;
// the entry is blanked to spaces of its length, which keeps every offset the file lists.
void BlankCreationDate(QByteArray& pdf) {
  const QByteArray key("/CreationDate (");
  const qsizetype from = pdf.indexOf(key);
  if (from < 0) return;
  const qsizetype to = pdf.indexOf(')', from + key.size());
  if (to < 0) return;
  // Covers everything from the key's slash to the closing bracket: "/CreationDate (x)" becomes 17
  // spaces. A replacement of another length would shift the objects behind it.
  pdf.replace(from, to + 1 - from, QByteArray(to + 1 - from, ' '));
}

}  // namespace

ReportGraphs DrawReportGraphs(const Design& d, const SimSettings& s, const SweepResults& r) {
  return {DrawOne(d, s, r, GraphKind::Response), DrawOne(d, s, r, GraphKind::Impedance)};
}

bool ReportPdf(const ReportLayout& layout, const ReportGraphs& graphs, const Drawing& sideView,
               QByteArray* pdf, QString* error) {
  // Has to be a named object: it holds the seed until the function returns, whereas a temporary
  // would release it before painting starts.
  const DeterministicHashes sameOrder;
  if (!PaintPdf(layout, graphs, sideView, pdf, error)) return false;
  BlankCreationDate(*pdf);
  return true;
}

}  // namespace ducton
