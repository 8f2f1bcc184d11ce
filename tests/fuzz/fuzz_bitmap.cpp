// The bitmap loader: a refused file leaves the canvas as it was and says why; a loaded one
// is the same picture every time it is loaded, and a picture saved as BMP loads back equal.
#include <unistd.h>

#include <QDir>
#include <cstdint>
#include <cstdio>

#include "graph/canvas_files.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;

namespace {

QString folder;

QString WriteInput(const std::uint8_t* data, std::size_t size) {
  const QString path = folder + "/input";
  std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  FUZZ_REQUIRE(f);
  FUZZ_REQUIRE(std::fwrite(data, 1, size, f) == size);
  FUZZ_REQUIRE(std::fclose(f) == 0);
  return path;
}

void RemoveFolder() { QDir(folder).removeRecursively(); }

GraphCanvas MarkedCanvas() {
  GraphCanvas canvas;
  canvas.SetPixel(3, 4, Rgb{1, 2, 3});
  return canvas;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char name[] = "/tmp/ducton-fuzz-bitmap-XXXXXX";
  FUZZ_REQUIRE(mkdtemp(name));
  folder = QString::fromLocal8Bit(name);
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString input = WriteInput(data, size);
  GraphCanvas canvas = MarkedCanvas();
  const QImage before = canvas.ToImage();
  QString error;
  if (!LoadCanvasImage(canvas, input, &error)) {
    FUZZ_REQUIRE(canvas.ToImage() == before);
    FUZZ_REQUIRE(!error.isEmpty());
    return 0;
  }
  FUZZ_REQUIRE(canvas.width() > 0 && canvas.height() > 0);
  const QImage loaded = canvas.ToImage();

  GraphCanvas second = MarkedCanvas();
  FUZZ_REQUIRE(LoadCanvasImage(second, input, &error));
  FUZZ_REQUIRE(second.ToImage() == loaded);

  const QString saved = folder + "/saved.bmp";
  FUZZ_REQUIRE(SaveCanvasImage(canvas, saved, "BMP", &error));
  GraphCanvas back = MarkedCanvas();
  FUZZ_REQUIRE(LoadCanvasImage(back, saved, &error));
  FUZZ_REQUIRE(back.ToImage() == loaded);
  return 0;
}
