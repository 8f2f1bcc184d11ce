#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>

#include "graph/canvas_font.h"

namespace ducton {
namespace {

TEST(CanvasFont, FontconfigFindsTheSystemsDejaVuSansInBothWeights) {
  const std::string regular = FontconfigFile("DejaVu Sans", false);
  const std::string bold = FontconfigFile("DejaVu Sans", true);
  if (regular.empty() && bold.empty()) GTEST_SKIP() << "no DejaVu Sans installed";
  EXPECT_EQ(QString::fromStdString(regular).section('/', -1), "DejaVuSans.ttf");
  EXPECT_EQ(QString::fromStdString(bold).section('/', -1), "DejaVuSans-Bold.ttf");
  EXPECT_EQ(CanvasFontFile(false), QString::fromStdString(regular));
}

TEST(CanvasFont, AFamilyFontconfigLacksGivesNoFile) {
  EXPECT_EQ(FontconfigFile("No Such Family Ducton", false), "");
}

// The fallback is the same font: files identical to Debian's, loadable as DejaVu Sans.
TEST(CanvasFont, BundledCopiesAreDejaVuSans) {
  for (const char* file : {":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf"}) {
    ASSERT_TRUE(QFile::exists(file)) << file;
    const int id = QFontDatabase::addApplicationFont(file);
    ASSERT_GE(id, 0) << file;
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id).value(0), "DejaVu Sans") << file;
  }
}

}  // namespace
}  // namespace ducton
