#include "graph/canvas_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <string>

#include "files/bmp_header.h"
#include "files/file_read.h"
#include "files/safe_save.h"

namespace ducton {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Qt's reader takes a bitmap whose pixel data is cut short and leaves the missing rows as the
// memory happened to be, so the length the header promises is checked first.
bool WholeBitmap(const std::string& bytes, QString* error) {
  const std::uint64_t required = BmpRequiredBytes(bytes.substr(0, kBmpHeaderBytes));
  const auto size = static_cast<std::uint64_t>(bytes.size());
  if (required != 0 && size >= required) return true;
  SetError(
      error,
      required == 0
          ? QStringLiteral("the bitmap header is incomplete")
          : QStringLiteral("the bitmap is cut short: %1 of its %2 bytes").arg(size).arg(required));
  return false;
}

}  // namespace

bool EncodeCanvasImage(const GraphCanvas& canvas, const char* format, std::string& bytes,
                       QString* error) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  // Qt writes an RGB32 picture without alpha as a 24-bit BMP.
  QImageWriter writer(&buffer, format);
  if (!writer.write(canvas.ToImage())) {
    SetError(error, writer.errorString());
    return false;
  }
  bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
  return true;
}

bool SaveCanvasImage(const GraphCanvas& canvas, const QString& path, const char* format,
                     QString* error) {
  // Encoded whole in memory first, so that every write to the file is checked by SafeSave.
  std::string bytes;
  if (!EncodeCanvasImage(canvas, format, bytes, error)) return false;
  const SaveResult saved =
      SafeSave(QFile::encodeName(path).toStdString(), bytes, FileKinds::RegularOnly);
  if (!saved.ok()) SetError(error, QString::fromLocal8Bit(saved.error.c_str()));
  return saved.ok();
}

bool LoadCanvasImage(GraphCanvas& canvas, const QString& path, QString* error) {
  std::string bytes;
  const ReadResult read = ReadFileBytes(QFile::encodeName(path).toStdString(), kPictureFileMaxBytes,
                                        bytes, FileKinds::RegularOnly);
  if (!read.ok()) {
    SetError(error, QString::fromLocal8Bit(read.error.c_str()));
    return false;
  }
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (reader.format() == "bmp" && !WholeBitmap(bytes, error)) return false;
  const QImage image = reader.read();
  if (image.isNull()) {
    SetError(error, reader.errorString());
    return false;
  }
  canvas.FromImage(image);
  return true;
}

}  // namespace ducton
