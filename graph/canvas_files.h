#pragma once
// Graph pictures to and from image files, for the bitmap window and ducton-batch.

#include <QString>
#include <cstddef>
#include <string>

#include "graph/graph_canvas.h"

namespace ducton {

// Beyond what Qt decodes (its allocation limit, 256 MB of pixels): no picture is larger.
constexpr std::size_t kPictureFileMaxBytes = std::size_t{256} << 20;

// The whole file in format "BMP" (24 bits per pixel) or "PNG". On failure returns false and
// sets *error to the reason.
bool EncodeCanvasImage(const GraphCanvas& canvas, const char* format, std::string& bytes,
                       QString* error);

// The bitmap window's save and load: regular files only. The save goes through SafeSave
// (files/safe_save.h), so a failed save leaves an existing file untouched. On failure both
// return false and set *error to the reason.
bool SaveCanvasImage(const GraphCanvas& canvas, const QString& path, const char* format,
                     QString* error);

// Takes the picture at whatever size it has. On failure the canvas is unchanged.
bool LoadCanvasImage(GraphCanvas& canvas, const QString& path, QString* error);

}  // namespace ducton
