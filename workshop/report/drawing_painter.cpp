/*
 * Maps a drawing's millimetres, y upwards, onto a painter's rectangle, y downwards. PaintDrawing
 * works out one scale and origin, draws the shapes in list order so that later ones cover earlier
 * ones, then puts the labels on top. The ink of each shape or label picks its pen, fill and text
 * colour through the three helpers. The same scale sets positions, line widths and text sizes, so
 * the proportions hold at any size of box.
 */
#include "workshop/report/drawing_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace ducton {
namespace {

// `unit` is the painter's length of one drawing millimetre, so the widths here are in drawing
// millimetres.
QPen InkPen(Ink ink, double unit) {
  switch (ink) {
    case Ink::Panel:
    case Ink::Board:
      return QPen(QColor(0x5a, 0x3d, 0x14), 0.8 * unit);
    case Ink::DeadSpace:
      // Dead space shows as a plain grey fill without an outline.
      return QPen(Qt::NoPen);
    case Ink::CentreLine: {
      QPen pen(QColor(0x00, 0x50, 0xc8), 1.2 * unit, Qt::DashLine);
      return pen;
    }
    case Ink::Mark:
      return QPen(QColor(0x00, 0x50, 0xc8), unit);
    case Ink::Driver:
      return QPen(Qt::black, 0.8 * unit);
    case Ink::Exit:
      return QPen(QColor(0xc0, 0, 0), 2 * unit);
    case Ink::Dimension:
      return QPen(Qt::black, 0.6 * unit);
  }
  return QPen();
}

QBrush InkBrush(Ink ink) {
  switch (ink) {
    case Ink::Panel:
      return QColor(0xc8, 0xa1, 0x65);
    case Ink::Board:
      return QColor(0xe2, 0xc4, 0x8f);
    case Ink::DeadSpace:
      return QColor(0xdd, 0xdd, 0xdd);
    case Ink::Driver:
      return QColor(0x55, 0x55, 0x55);
    case Ink::Exit:
      return QColor(0xc0, 0, 0);
    default:
      return Qt::NoBrush;
  }
}

QColor TextColour(Ink ink) {
  if (ink == Ink::CentreLine || ink == Ink::Mark) return QColor(0x00, 0x50, 0xc8);
  if (ink == Ink::Exit) return QColor(0xc0, 0, 0);
  return Qt::black;
}

}  // namespace

void PaintDrawing(QPainter& painter, const Drawing& d, const QRectF& box) {
  const double w = d.maxX - d.minX, h = d.maxY - d.minY;
  // An empty drawing, or one with a NaN extent, is left out before its size divides the box.
  if (!(w > 0) || !(h > 0)) return;
  // The tighter direction decides: a 400 by 200 drawing in a 200 by 200 box gets min(0.5, 1) = 0.5
  // and is painted 200 by 100.
  const double scale = std::min(box.width() / w, box.height() / h);
  // The drawing's lower left corner. Half the painted height is added because the painter's y
  // grows downwards; `at` then subtracts heights from it.
  const QPointF origin(box.center().x() - w * scale / 2, box.center().y() + h * scale / 2);
  auto at = [&](Point p) {
    return QPointF(origin.x() + (p.x - d.minX) * scale, origin.y() - (p.y - d.minY) * scale);
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const Shape& s : d.shapes) {
    QPolygonF polygon;
    for (const Point& p : s.points) polygon << at(p);
    QPen pen = InkPen(s.ink, scale);
    // A cosmetic pen would keep its width whatever the painter's transform; this one scales along
    // with the shapes.
    pen.setCosmetic(false);
    painter.setPen(pen);
    if (s.closed) {
      painter.setBrush(InkBrush(s.ink));
      painter.drawPolygon(polygon);
    } else {
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(polygon);
    }
  }
  for (const Label& l : d.labels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Rounded to the nearest pixel and held to at least 1, as Qt refuses a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(l.sizeMm * scale + 0.5)));
    painter.setFont(font);
    painter.setPen(TextColour(l.ink));
    const QString text = QString::fromStdString(l.text);
    // Measured for the painter's own device, whose resolution may differ from the screen's.
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    QPointF p = at(l.at);
    // drawText starts at the left end of the baseline, so centred and end-anchored labels are
    // moved left by half or all of their width.
    if (l.anchor == Anchor::Middle) p.rx() -= width / 2;
    if (l.anchor == Anchor::End) p.rx() -= width;
    painter.drawText(p, text);
  }
  painter.restore();
}

}  // namespace ducton
