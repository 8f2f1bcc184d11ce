#pragma once
// What the program's plots share: the main canvas's colours and 2-pixel lines.

#include <QColor>
#include <QString>
#include <Qt>

#include "graph/graph_canvas.h"

class QLineSeries;

namespace ducton {

QColor ChartColour(Rgb c);
QLineSeries* ChartLine(const QString& name, QColor colour, Qt::PenStyle style);

}  // namespace ducton
