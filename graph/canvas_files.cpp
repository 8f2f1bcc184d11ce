#include "graph/canvas_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <string>

#include "files/bmp_header.h"
#include "files/safe_save.h"

namespace ducton {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Qt's reader takes a bitmap whose pixel data is cut short and leaves the missing rows as the
// memory happened to be, so the length the header promises is checked first.
bool WholeBitmap(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, file.errorString());
    return false;
  }
  const QByteArray header = file.read(kBmpHeaderBytes);
  const std::uint64_t required = BmpRequiredBytes(header.toStdString());
  const auto size = static_cast<std::uint64_t>(file.size());
  if (required != 0 && size >= required) return true;
  SetError(
      error,
      required == 0
          ? QStringLiteral("the bitmap header is incomplete")
          : QStringLiteral("the bitmap is cut short: %1 of its %2 bytes").arg(size).arg(required));
  return false;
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
  if (reader.format() == "bmp" && !WholeBitmap(path, error)) return false;
  const QImage image = reader.read();
  if (image.isNull()) {
    SetError(error, reader.errorString());
    return false;
  }
  canvas.FromImage(image);
  return true;
}

}  // namespace ducton
