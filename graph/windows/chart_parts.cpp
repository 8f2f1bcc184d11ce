#include "graph/windows/chart_parts.h"

#include <QLineSeries>
#include <QLogValueAxis>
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

QLogValueAxis* FrequencyAxis() {
  auto* axis = new QLogValueAxis;
  axis->setBase(10.0);
  axis->setLabelFormat("%g");
  axis->setTitleText("Hz");
  axis->setMinorTickCount(8);
  return axis;
}

}  // namespace ducton
