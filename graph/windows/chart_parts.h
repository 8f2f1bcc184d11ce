#pragma once
// What the program's frequency plots share: the main canvas's colours, 2-pixel lines and a
// logarithmic frequency axis.

#include <QColor>
#include <QString>
#include <Qt>

#include "graph/graph_canvas.h"

class QLineSeries;
class QLogValueAxis;

namespace ducton {

QColor ChartColour(Rgb c);
QLineSeries* ChartLine(const QString& name, QColor colour, Qt::PenStyle style);
// Powers of ten labelled, eight minor lines between, titled "Hz".
QLogValueAxis* FrequencyAxis();

}  // namespace ducton
