#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include "files/safe_save.h"
#include "graph/canvas_font.h"

namespace ducton {
namespace {

QByteArray Bundled(bool bold) {
  QFile file(BundledFontResource(bold));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return file.readAll();
}

TEST(CanvasFont, FontconfigFindsTheSystemsDejaVuSansInBothWeights) {
  const std::string regular = FontconfigFile("DejaVu Sans", false);
  const std::string bold = FontconfigFile("DejaVu Sans", true);
  if (regular.empty() && bold.empty()) GTEST_SKIP() << "no DejaVu Sans installed";
  EXPECT_EQ(QString::fromStdString(regular).section('/', -1), "DejaVuSans.ttf");
  EXPECT_EQ(QString::fromStdString(bold).section('/', -1), "DejaVuSans-Bold.ttf");
}

TEST(CanvasFont, AFamilyFontconfigLacksGivesNoFile) {
  EXPECT_EQ(FontconfigFile("No Such Family Ducton", false), "");
}

// The fallback is the same font: files identical to Debian's, loadable as DejaVu Sans.
TEST(CanvasFont, BundledCopiesAreDejaVuSans) {
  for (bool bold : {false, true}) {
    const QString file = BundledFontResource(bold);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const int id = QFontDatabase::addApplicationFont(file);
    ASSERT_GE(id, 0) << file.toStdString();
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id).value(0), "DejaVu Sans")
        << file.toStdString();
  }
}

// Whichever file is used, the canvas gets the bundled bytes: the labels cannot differ.
TEST(CanvasFont, TheCanvasGetsTheBundledBytesFromTheSystemWhereItHasThem) {
  for (bool bold : {false, true}) {
    const CanvasFont font = LoadCanvasFont(bold);
    EXPECT_EQ(font.bytes, Bundled(bold)) << bold;
    const std::string system = FontconfigFile("DejaVu Sans", bold);
    const bool same = !system.empty() && !BundledFontCopy(system, bold).isEmpty();
    EXPECT_EQ(font.source, same ? QString::fromStdString(system) : BundledFontResource(bold))
        << bold;
  }
}

TEST(CanvasFont, OnlyTheBundledFilesExactCopyStandsInForIt) {
  const QByteArray regular = Bundled(false);
  QByteArray changed = regular;
  changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 1);
  struct Case {
    const char* what;
    QByteArray bytes;
    bool bold;  // the weight it is offered for
    bool taken;
  };
  const Case cases[] = {
      {"an exact copy", regular, false, true},
      {"the bold file's copy", Bundled(true), true, true},
      {"one byte changed", changed, false, false},
      {"one byte short", regular.left(regular.size() - 1), false, false},
      {"one byte more", regular + '\0', false, false},
      {"the regular file offered as bold", regular, true, false},
      {"an empty file", QByteArray(), false, false},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.filePath(QStringLiteral("font.ttf")).toStdString();
    ASSERT_TRUE(SafeSave(path, c.bytes.toStdString()).ok()) << c.what;
    EXPECT_EQ(BundledFontCopy(path, c.bold).isEmpty(), !c.taken) << c.what;
  }
  EXPECT_TRUE(
      BundledFontCopy(dir.filePath(QStringLiteral("missing.ttf")).toStdString(), false).isEmpty());
}

}  // namespace
}  // namespace ducton
