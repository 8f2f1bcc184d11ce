#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include "graph/canvas_files.h"
#include "graph/graph_commands.h"

namespace ducton {
namespace {

GraphCanvas Sample() {
  GraphCanvas c;
  DrawStartupPicture(c);
  c.SetPixel(5, 6, Rgb{192, 112, 0});
  c.SetPixel(526, 388, Rgb{0, 144, 144});
  return c;
}

void ExpectSamePixels(const GraphCanvas& a, const GraphCanvas& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += a.Pixel(x, y) != b.Pixel(x, y);
  EXPECT_EQ(differ, 0);
}

TEST(CanvasFiles, BmpIs24BitsAndRoundTrips) {
  QTemporaryDir dir;
  const QString path = dir.filePath("graph.bmp");
  const GraphCanvas c = Sample();
  QString error;
  ASSERT_TRUE(SaveCanvasImage(c, path, "BMP", &error)) << error.toStdString();

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_GT(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  const auto* h = reinterpret_cast<const uchar*>(bytes.constData());
  EXPECT_EQ(qFromLittleEndian<qint32>(h + 18), 528);
  EXPECT_EQ(qFromLittleEndian<qint32>(h + 22), 390);
  EXPECT_EQ(qFromLittleEndian<quint16>(h + 28), 24);  // bits per pixel

  GraphCanvas back;
  ASSERT_TRUE(LoadCanvasImage(back, path, &error)) << error.toStdString();
  ExpectSamePixels(c, back);
}

TEST(CanvasFiles, PngRoundTrips) {
  QTemporaryDir dir;
  const QString path = dir.filePath("graph.png");
  const GraphCanvas c = Sample();
  ASSERT_TRUE(SaveCanvasImage(c, path, "PNG", nullptr));
  GraphCanvas back;
  ASSERT_TRUE(LoadCanvasImage(back, path, nullptr));
  ExpectSamePixels(c, back);
}

TEST(CanvasFiles, LoadTakesAnySize) {
  QTemporaryDir dir;
  const QString path = dir.filePath("small.bmp");
  QImage small(17, 9, QImage::Format_RGB32);
  small.fill(qRgb(10, 20, 30));
  ASSERT_TRUE(small.save(path, "BMP"));
  GraphCanvas c;
  ASSERT_TRUE(LoadCanvasImage(c, path, nullptr));
  EXPECT_EQ(c.width(), 17);
  EXPECT_EQ(c.height(), 9);
  EXPECT_EQ(c.Pixel(16, 8), (Rgb{10, 20, 30}));
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Pixel data shorter than the header says is no bitmap, however little is missing; the rows
// would otherwise show whatever the memory held.
TEST(CanvasFiles, ABitmapCutShortIsRefusedAndChangesNothing) {
  QTemporaryDir dir;
  const QString saved = dir.filePath("graph.bmp");
  ASSERT_TRUE(SaveCanvasImage(Sample(), saved, "BMP", nullptr));
  const QByteArray whole = ReadAll(saved);
  ASSERT_EQ(whole.size(), 54 + 528 * 3 * 390);   // 617814
  QImage topDown(17, 9, QImage::Format_ARGB32);  // a 32-bit one, its rows stored the other way
  topDown.fill(qRgba(10, 20, 30, 255));
  ASSERT_TRUE(topDown.save(dir.filePath("small.bmp"), "BMP"));
  QByteArray small = ReadAll(dir.filePath("small.bmp"));
  const qint32 rows = -qFromLittleEndian<qint32>(small.constData() + 22);
  qToLittleEndian(rows, small.data() + 22);

  struct Case {
    QByteArray bytes;
    bool loads;
  };
  const Case cases[] = {
      {whole, true},
      {whole + QByteArray(10, '\0'), true},  // trailing bytes are not pixels
      {whole.left(300000), false},
      {whole.left(whole.size() - 1), false},
      {whole.left(whole.size() - 528 * 3), false},  // one row short
      {whole.left(55), false},
      {whole.left(54), false},
      {whole.left(30), false},
      {small, true},
      {small.left(small.size() - 1), false},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << i << ", " << c.bytes.size() << " bytes");
    const QString path = dir.filePath(QStringLiteral("cut%1.bmp").arg(i++));
    WriteAll(path, c.bytes);
    GraphCanvas canvas;
    DrawStartupPicture(canvas);
    const GraphCanvas before = canvas;
    QString error;
    EXPECT_EQ(LoadCanvasImage(canvas, path, &error), c.loads) << error.toStdString();
    if (c.loads) continue;
    EXPECT_FALSE(error.isEmpty());
    ExpectSamePixels(canvas, before);
  }
}

TEST(CanvasFiles, FailuresAreReportedAndChangeNothing) {
  QTemporaryDir dir;
  QString error;
  GraphCanvas c = Sample();

  const QString junk = dir.filePath("junk.bmp");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM this is no bitmap");
  }
  EXPECT_FALSE(LoadCanvasImage(c, junk, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(LoadCanvasImage(c, dir.filePath("missing.bmp"), &error));
  ExpectSamePixels(c, Sample());

  error.clear();
  EXPECT_FALSE(SaveCanvasImage(c, dir.filePath("no/such/folder/g.bmp"), "BMP", &error));
  EXPECT_FALSE(error.isEmpty());

  // A failed write leaves the existing file as it was.
  const QString kept = dir.filePath("kept.bmp");
  ASSERT_TRUE(SaveCanvasImage(c, kept, "BMP", nullptr));
  const qint64 size = QFileInfo(kept).size();
  EXPECT_FALSE(SaveCanvasImage(c, kept, "NOSUCHFORMAT", &error));
  EXPECT_EQ(QFileInfo(kept).size(), size);
}

}  // namespace
}  // namespace ducton
