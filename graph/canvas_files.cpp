#include "graph/canvas_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <string>

#include "files/safe_save.h"

namespace ducton {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

bool SaveCanvasImage(const GraphCanvas& canvas, const QString& path, const char* format,
                     QString* error) {
  // Encoded whole in memory first, so that every write to the file is checked by SafeSave.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Qt writes an RGB32 picture without alpha as a 24-bit BMP.
  QImageWriter writer(&buffer, format);
  if (!writer.write(canvas.ToImage())) {
    SetError(error, writer.errorString());
    return false;
  }
  const SaveResult saved =
      SafeSave(QFile::encodeName(path).toStdString(), std::string(bytes.constData(), bytes.size()));
  if (!saved.ok()) SetError(error, QString::fromLocal8Bit(saved.error.c_str()));
  return saved.ok();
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
