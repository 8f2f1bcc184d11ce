#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRawFont>

#include "graph/canvas_font.h"

namespace ducton {
namespace {

// Each weight is its own face of DejaVu Sans, as Qt loads it for the labels.
TEST(CanvasFont, TheBundledCopiesAreDejaVuSansInTheirWeights) {
  for (bool bold : {false, true}) {
    const QByteArray bytes = LoadCanvasFont(bold);
    ASSERT_FALSE(bytes.isEmpty()) << BundledFontResource(bold).toStdString();
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    ASSERT_GE(id, 0) << bold;
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id).value(0), "DejaVu Sans") << bold;
    const QRawFont face(bytes, 10);
    EXPECT_EQ(face.weight(), bold ? QFont::Bold : QFont::Normal) << bold;
    EXPECT_EQ(face.style(), QFont::StyleNormal) << bold;
  }
}

}  // namespace
}  // namespace ducton
