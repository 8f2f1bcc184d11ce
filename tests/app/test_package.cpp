// `cpack -G DEB` in the build folder: the package holds the programs and every desktop file,
// depends on what the programs load, and lintian finds nothing wrong with it.

#include <QTemporaryDir>

#include "tests/app/tool_run.h"

namespace ducton {
namespace {

class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveTool("cpack") || !HaveTool("dpkg-deb") || !HaveTool("dpkg-shlibdeps")) return;
    dir_ = new QTemporaryDir;
    const ToolOutcome made = RunTool("cd " + Quoted(Env("DUCTON_BUILD")) + " && cpack -G DEB -B " +
                                     Quoted(dir_->path().toStdString()));
    made_ = made.code == 0;
    log_ = made.output;
    deb_ = dir_->filePath(QStringLiteral("ducton_" DUCTON_VERSION "_amd64.deb")).toStdString();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!dir_) GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps is not installed";
    ASSERT_TRUE(made_) << log_;
    ASSERT_FALSE(FileText(deb_).empty()) << log_;
  }

  static QTemporaryDir* dir_;
  static bool made_;
  static std::string log_, deb_;
};

QTemporaryDir* Package::dir_ = nullptr;
bool Package::made_ = false;
std::string Package::log_, Package::deb_;

TEST_F(Package, HoldsTheProgramsAndTheirDesktopFiles) {
  const ToolOutcome list = RunTool("dpkg-deb -c " + Quoted(deb_));
  ASSERT_EQ(list.code, 0) << list.output;
  for (const char* path :
       {"./usr/bin/ducton", "./usr/bin/ducton-batch", "./usr/share/applications/ducton.desktop",
        "./usr/share/icons/hicolor/scalable/apps/ducton.svg",
        "./usr/share/icons/hicolor/256x256/apps/ducton.png", "./usr/share/mime/packages/ducton.xml",
        "./usr/share/metainfo/org.example.ducton.metainfo.xml", "./usr/share/man/man1/ducton.1.gz",
        "./usr/share/man/man1/ducton-batch.1.gz",
        "./usr/share/bash-completion/completions/ducton-batch",
        "./usr/share/doc/ducton/changelog.gz"}) {
    EXPECT_NE(list.output.find(std::string(" ") + path + "\n"), std::string::npos) << path;
  }
  EXPECT_NE(list.output.find("-rwxr-xr-x root/root"), std::string::npos);
  // Nothing of the tests or benchmarks.
  EXPECT_EQ(list.output.find("test_"), std::string::npos) << list.output;
  EXPECT_EQ(list.output.find("bench"), std::string::npos) << list.output;
}

TEST_F(Package, DependsOnQtAndItsPlatformPlugins) {
  const ToolOutcome fields = RunTool("dpkg-deb -f " + Quoted(deb_) + " Package Version Depends");
  ASSERT_EQ(fields.code, 0) << fields.output;
  EXPECT_NE(fields.output.find("Package: ducton\n"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("Version: " DUCTON_VERSION "\n"), std::string::npos);
  for (const char* dependency : {"libqt6core6", "libqt6gui6", "libqt6widgets6",
                                 "libqt6printsupport6", "libstdc++6", "qt6-qpa-plugins"}) {
    EXPECT_NE(fields.output.find(dependency), std::string::npos) << dependency << fields.output;
  }
}

TEST_F(Package, InstalledTreeIsValidForAppStream) {
  DUCTON_NEED_TOOL("appstreamcli");
  const std::string tree = dir_->filePath(QStringLiteral("tree")).toStdString();
  ASSERT_EQ(RunTool("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(tree)).code, 0);
  const ToolOutcome o =
      RunTool("appstreamcli validate-tree --pedantic --no-net --no-color " + Quoted(tree));
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(AllMatches(o.output, "(?:^|\n)([EWIP]): "), std::set<std::string>{}) << o.output;
}

// The package has no copyright file yet: the project's licence is still to be chosen.
TEST_F(Package, LintianFindsNoErrorsOrWarnings) {
  DUCTON_NEED_TOOL("lintian");
  const ToolOutcome o =
      RunTool("lintian --suppress-tags no-copyright-file --tag-display-limit 0 " + Quoted(deb_));
  EXPECT_EQ(AllMatches(o.output, "(?:^|\n)([EW]: [^\n]*)"), std::set<std::string>{}) << o.output;
}

}  // namespace
}  // namespace ducton
