#pragma once
// Paints a drawing into a rectangle of a painter, scaled to fit and centred, y turned down.

#include <QRectF>

#include "workshop/drawing.h"

class QPainter;

namespace ducton {

void PaintDrawing(QPainter& painter, const Drawing& drawing, const QRectF& box);

}  // namespace ducton
