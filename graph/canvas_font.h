#pragma once
// Where the canvas labels' font comes from: the copy of DejaVu Sans bundled with the program
// (graph/fonts), so that no other release of the font on the system can move the labels' pixels.

#include <QByteArray>
#include <QString>

namespace ducton {

// The name of the bundled copy of DejaVu Sans (a Qt resource).
QString BundledFontResource(bool bold);

// The bundled font file's bytes; empty if the resource cannot be read.
QByteArray LoadCanvasFont(bool bold);

}  // namespace ducton
