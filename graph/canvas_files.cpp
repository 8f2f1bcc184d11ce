#include "graph/canvas_files.h"

#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace ducton {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

bool SaveCanvasImage(const GraphCanvas& canvas, const QString& path, const char* format,
                     QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    SetError(error, file.errorString());
    return false;
  }
  // Qt writes an RGB32 picture without alpha as a 24-bit BMP.
  QImageWriter writer(&file, format);
  if (!writer.write(canvas.ToImage())) {
    SetError(error, writer.errorString());
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    SetError(error, file.errorString());
    return false;
  }
  return true;
}

bool LoadCanvasImage(GraphCanvas& canvas, const QString& path, QString* error) {
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) {
    SetError(error, reader.errorString());
    return false;
  }
  canvas.FromImage(image);
  return true;
}

}  // namespace ducton
