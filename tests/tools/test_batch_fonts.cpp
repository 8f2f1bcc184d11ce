// The graph's labels are the same pixels wherever the font comes from and however the system
// hints fonts: ducton-batch draws the same picture under other fontconfig set-ups.

#include <QTemporaryDir>

#include "tests/app/tool_run.h"

namespace ducton {
namespace {

const char* const kSystemConfig = "/etc/fonts/fonts.conf";

// A fontconfig set-up: the system's, then `rules`.
std::string WriteConfig(const QTemporaryDir& dir, const std::string& name,
                        const std::string& rules) {
  const std::string path = dir.filePath(QString::fromStdString(name + ".conf")).toStdString();
  std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      << "<fontconfig>\n<include>" << kSystemConfig << "</include>\n"
                      << "<cachedir>" << dir.path().toStdString() << "/cache</cachedir>\n"
                      << rules << "</fontconfig>\n";
  return path;
}

// Every graph and both label weights, as a PNG file's bytes.
std::string Picture(const QTemporaryDir& dir, const std::string& config) {
  const std::string png = dir.filePath(QStringLiteral("graph.png")).toStdString();
  const std::string env = config.empty() ? "" : "FONTCONFIG_FILE=" + Quoted(config) + " ";
  const ToolOutcome o = RunTool(env + Quoted(Env("DUCTON_BATCH")) +
                                " --draw response,excursion,impedance,delay,conepipe,throat,bold"
                                " --png " +
                                Quoted(png));
  EXPECT_EQ(o.code, 0) << o.output;
  return FileText(png);
}

TEST(BatchFonts, ThePictureIsTheSameUnderOtherFontSetups) {
  if (FileText(kSystemConfig).empty()) GTEST_SKIP() << "no " << kSystemConfig;
  QTemporaryDir dir;
  const std::string standard = Picture(dir, "");
  ASSERT_FALSE(standard.empty());
  struct Case {
    const char* name;
    const char* rules;
  };
  for (const Case& c : {
           // No DejaVu Sans on the system: the bundled copy.
           Case{"no-dejavu",
                "<selectfont><rejectfont><glob>*/DejaVuSans*</glob></rejectfont></selectfont>\n"},
           Case{"full-hinting",
                "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\">"
                "<const>hintfull</const></edit></match>\n"},
           Case{"no-hinting",
                "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\">"
                "<const>hintnone</const></edit></match>\n"},
       }) {
    EXPECT_TRUE(Picture(dir, WriteConfig(dir, c.name, c.rules)) == standard) << c.name;
  }
}

}  // namespace
}  // namespace ducton
