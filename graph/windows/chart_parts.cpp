/*
 * Converts canvas colours to Qt's and builds named 2-pixel series without a parent, for the caller
 * to hand to a chart.
 */
#include "graph/windows/chart_parts.h"

#include <QLineSeries>
#include <QPen>

namespace ducton {

QColor ChartColour(Rgb c) { return QColor(c.r, c.g, c.b); }

QLineSeries* ChartLine(const QString& name, QColor colour, Qt::PenStyle style) {
  auto* s = new QLineSeries;
  s->setName(name);
  QPen pen(colour);
  pen.setWidth(2);
  pen.setStyle(style);
  s->setPen(pen);
  return s;
}

}  // namespace ducton
