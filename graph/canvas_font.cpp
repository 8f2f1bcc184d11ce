#include "graph/canvas_font.h"

#include <QFile>

namespace ducton {

QString BundledFontResource(bool bold) {
  return bold ? QStringLiteral(":/fonts/DejaVuSans-Bold.ttf")
              : QStringLiteral(":/fonts/DejaVuSans.ttf");
}

// Unpacking the copy takes a quarter of the time that proving a system file its equal would.
QByteArray LoadCanvasFont(bool bold) {
  QFile bundled(BundledFontResource(bold));
  if (!bundled.open(QIODevice::ReadOnly)) return {};
  return bundled.readAll();
}

}  // namespace ducton
