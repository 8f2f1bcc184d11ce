#pragma once
// Graph pictures to and from image files, for the bitmap window and ducton-batch.

#include <QString>

#include "graph/graph_canvas.h"

namespace ducton {

// format "BMP" (24 bits per pixel) or "PNG". Saved through SafeSave (files/safe_save.h), so a
// failed save leaves an existing file untouched; "-" is standard output. On failure returns
// false and sets *error to the reason.
bool SaveCanvasImage(const GraphCanvas& canvas, const QString& path, const char* format,
                     QString* error);

// Takes the picture at whatever size it has. On failure the canvas is unchanged.
bool LoadCanvasImage(GraphCanvas& canvas, const QString& path, QString* error);

}  // namespace ducton
