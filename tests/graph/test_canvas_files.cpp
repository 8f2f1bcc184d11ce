/*
 * Saves canvases to image files, loads them back and compares the two pixel by pixel, using real
 * files in a temporary directory that goes when the test ends. Bad input is made by cutting or
 * patching the bytes of a good bitmap, or by building a run-length coded one by hand. A refused
 * load must return false and leave the canvas as it was. The byte checks lean on the fixed BMP
 * layout: a 14-byte file header, then a 40-byte info header.
 */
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

// The two coloured pixels sit near opposite corners, so a flipped picture, swapped colour channels
// or a lost edge shows up as a difference after a round trip.
GraphCanvas Sample() {
  GraphCanvas c;
  DrawStartupPicture(c);
  c.SetPixel(5, 6, Rgb{192, 112, 0});
  c.SetPixel(526, 388, Rgb{0, 144, 144});
  return c;
}

void ExpectSamePixels(const GraphCanvas& a, const GraphCanvas& b) {
  // Sizes come first because the loop reads the same coordinates from both canvases. A failed
  // ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  // Differences are counted and reported once; a check per pixel could print 528 x 390 = 205920
  // failures.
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
  // The fields read below end at byte 30, so the length has to be known before the raw pointer is
  // used.
  ASSERT_GT(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  const auto* h = reinterpret_cast<const uchar*>(bytes.constData());
  EXPECT_EQ(qFromLittleEndian<qint32>(h + 18), 528);
  // A positive height means the rows are stored from the bottom up; -390 would mean top down.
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
  // Passing nullptr for the error text is allowed in both directions.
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
  // The last column and last row of a 17 x 9 picture, so the whole area must have been filled.
  EXPECT_EQ(c.Pixel(16, 8), (Rgb{10, 20, 30}));
}

QByteArray ReadAll(const QString& path) {
  // An unreadable file gives the same empty array as an empty one, so callers have to check the
  // size.
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  // The destructor closes the file on return, so the bytes are written out before a load opens the
  // same path.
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
  // A row takes 528 x 3 = 1584 bytes, already a multiple of 4, so BMP adds no padding and the size
  // is exact.
  ASSERT_EQ(whole.size(), 54 + 528 * 3 * 390);   // 617814
  QImage topDown(17, 9, QImage::Format_ARGB32);  // a 32-bit one, its rows stored the other way
  topDown.fill(qRgba(10, 20, 30, 255));
  ASSERT_TRUE(topDown.save(dir.filePath("small.bmp"), "BMP"));
  QByteArray small = ReadAll(dir.filePath("small.bmp"));
  // Turning the height from 9 into -9 marks the rows as stored top down. A size check that
  // multiplied by the signed height would go wrong on this file.
  const qint32 rows = -qFromLittleEndian<qint32>(small.constData() + 22);
  qToLittleEndian(rows, small.data() + 22);

  struct Case {
    QByteArray bytes;
    bool loads;
  };
  // The cuts run from half the pixels down to one byte, one row, a single pixel byte, the bare 54
  // header bytes and a header broken off at byte 30.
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
    // The trace above reads i before it is raised here, so the case number and the file name
    // agree.
    const QString path = dir.filePath(QStringLiteral("cut%1.bmp").arg(i++));
    WriteAll(path, c.bytes);
    GraphCanvas canvas;
    // Gives the canvas contents of its own, so a refused load that cleared or partly filled it
    // would be noticed.
    DrawStartupPicture(canvas);
    const GraphCanvas before = canvas;
    QString error;
    EXPECT_EQ(LoadCanvasImage(canvas, path, &error), c.loads) << error.toStdString();
    if (c.loads) continue;
    EXPECT_FALSE(error.isEmpty());
    ExpectSamePixels(canvas, before);
  }
}

// A 200 x 200 run-length coded 8-bit bitmap, each row one run of its own grey, the header
// giving the data's size as told.
QByteArray Rle8(std::uint32_t sizeField) {
  QByteArray data;
  // 0xc8 is a run of 200 pixels, the next byte their palette index, and two zeros end the row: 4
  // bytes a row, 800 in all.
  for (int row = 0; row < 200; ++row) data += QByteArray("\xc8") + char(row) + QByteArray(2, '\0');
  // End-of-bitmap mark, bringing the data to 802 bytes. The explicit length is needed because the
  // text starts with a zero byte.
  data += QByteArray("\0\1", 2);
  // Pixel data starts after 14 + 40 header bytes and 256 palette entries of 4 bytes: 1078.
  QByteArray b(1078, '\0');
  b[0] = 'B';
  b[1] = 'M';
  qToLittleEndian<quint32>(1078 + data.size(), b.data() + 2);
  qToLittleEndian<quint32>(1078, b.data() + 10);
  qToLittleEndian<quint32>(40, b.data() + 14);
  qToLittleEndian<qint32>(200, b.data() + 18);
  qToLittleEndian<qint32>(200, b.data() + 22);
  qToLittleEndian<quint16>(1, b.data() + 26);
  qToLittleEndian<quint16>(8, b.data() + 28);
  // Compression 1 is the 8-bit run-length coding.
  qToLittleEndian<quint32>(1, b.data() + 30);
  qToLittleEndian<quint32>(sizeField, b.data() + 34);
  qToLittleEndian<quint32>(256, b.data() + 46);
  // Blue, green and red of entry i all become i, so palette index 199 shows as grey 199; the
  // fourth byte stays 0.
  for (int i = 0; i < 256; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = char(i);
  return b + data;
}

// A run-length coded bitmap that does not give its data's size cannot be told whole, so it is
// refused; one that does is checked against it like any other.
TEST(CanvasFiles, ARunLengthBitmapMustGiveItsSize) {
  QTemporaryDir dir;
  const QByteArray sized = Rle8(802);
  const QByteArray unsized = Rle8(0);
  struct Case {
    QByteArray bytes;
    bool loads;
  };
  // The third case is refused although its data is complete: a size field of 0 is enough. The cut
  // ones keep 200 bytes, which is 50 of the 200 rows.
  const Case cases[] = {
      {sized, true},
      {sized.left(1078 + 200), false},
      {unsized, false},
      {unsized.left(1078 + 200), false},  // a quarter of the data
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    const QString path = dir.filePath(QStringLiteral("rle%1.bmp").arg(i++));
    WriteAll(path, c.bytes);
    GraphCanvas canvas;
    DrawStartupPicture(canvas);
    const GraphCanvas before = canvas;
    QString error;
    EXPECT_EQ(LoadCanvasImage(canvas, path, &error), c.loads) << error.toStdString();
    if (!c.loads) {
      EXPECT_FALSE(error.isEmpty());
      ExpectSamePixels(canvas, before);
      continue;
    }
    ASSERT_EQ(canvas.width(), 200);
    EXPECT_EQ(canvas.Pixel(0, 199), (Rgb{0, 0, 0}));  // the first row stored is the bottom one
    EXPECT_EQ(canvas.Pixel(150, 0), (Rgb{199, 199, 199}));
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
    // Starts with the right two letters, so the refusal has to come from what follows them.
    f.write("BM this is no bitmap");
  }
  EXPECT_FALSE(LoadCanvasImage(c, junk, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(LoadCanvasImage(c, dir.filePath("missing.bmp"), &error));
  ExpectSamePixels(c, Sample());

  // Still holds the text from the failed loads; without clearing it the check after the save would
  // prove nothing.
  error.clear();
  EXPECT_FALSE(SaveCanvasImage(c, dir.filePath("no/such/folder/g.bmp"), "BMP", &error));
  EXPECT_FALSE(error.isEmpty());

  // A failed write leaves the existing file as it was.
  const QString kept = dir.filePath("kept.bmp");
  ASSERT_TRUE(SaveCanvasImage(c, kept, "BMP", nullptr));
  const qint64 size = QFileInfo(kept).size();
  EXPECT_FALSE(SaveCanvasImage(c, kept, "NOSUCHFORMAT", &error));
  // A new QFileInfo is made because an existing one may answer from its cached size.
  EXPECT_EQ(QFileInfo(kept).size(), size);
}

}  // namespace
}  // namespace ducton
