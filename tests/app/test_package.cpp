// `cpack -G DEB` in the build folder: the package holds the programs and every desktop file,
// depends on what the programs load, is built hardened, names no address it was not given, and
// lintian finds nothing wrong with it.

#include <QTemporaryDir>

#include "tests/app/tool_run.h"

namespace ducton {
namespace {

// The package is built once for the suite and shared through the static members. SetUpTestSuite
// only records how that went; SetUp then skips or fails each test accordingly, so the tests can
// count on a package being there. They can run in any order or alone, since the unpacked tree is
// made by whichever first asks for it.
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Leaving here keeps dir_ null, which SetUp takes as the sign to skip.
    if (!HaveTool("cpack") || !HaveTool("dpkg-deb") || !HaveTool("dpkg-shlibdeps")) return;
    dir_ = new QTemporaryDir;
    // cpack reads its configuration from the current folder, hence the cd; -B sends the package to
    // the temporary folder instead of the build folder.
    const ToolOutcome made = RunTool("cd " + Quoted(Env("DUCTON_BUILD")) + " && cpack -G DEB -B " +
                                     Quoted(dir_->path().toStdString()));
    made_ = made.code == 0;
    log_ = made.output;
    // Debian's file name is made of name, version and architecture, so this finds a package for
    // amd64 only.
    deb_ = dir_->filePath(QStringLiteral("ducton_" DUCTON_VERSION "_amd64.deb")).toStdString();
  }
  // The package unpacked (once), with its control files in DEBIAN/.
  static std::string Tree() {
    const std::string tree = dir_->filePath(QStringLiteral("tree")).toStdString();
    // The control file tells whether the tree is there already, so later calls reuse it. The check
    // inside is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    if (FileText(tree + "/DEBIAN/control").empty()) {
      EXPECT_EQ(RunTool("dpkg-deb -R " + Quoted(deb_) + " " + Quoted(tree)).code, 0);
    }
    return tree;
  }
  static void TearDownTestSuite() {
    // Also removes the package and the unpacked tree from the disk. After a skipped suite the
    // pointer is null and the delete does nothing.
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!dir_) GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps is not installed";
    // A fatal failure in SetUp keeps the test's body from running, so a failed build shows cpack's
    // log instead of follow-on errors.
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
        "./usr/share/icons/hicolor/256x256/apps/ducton.png",
        "./usr/share/icons/hicolor/scalable/mimetypes/application-x-ducton-job.svg",
        "./usr/share/icons/hicolor/scalable/mimetypes/application-x-ducton-speaker-database.svg",
        "./usr/share/mime/packages/ducton.xml",
        "./usr/share/metainfo/" DUCTON_APPSTREAM_ID ".metainfo.xml",
        "./usr/share/man/man1/ducton.1.gz", "./usr/share/man/man1/ducton-batch.1.gz",
        "./usr/share/bash-completion/completions/ducton-batch",
        "./usr/share/doc/ducton/changelog.gz", "./usr/share/doc/ducton/copyright"}) {
    // The space and line break make the whole path count: without the line break, ./usr/bin/ducton
    // would be found within ./usr/bin/ducton-batch.
    EXPECT_NE(list.output.find(std::string(" ") + path + "\n"), std::string::npos) << path;
  }
  // Program files belong to root and can be run by everyone, whoever built the package.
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
  // The platform plugins are loaded at run time rather than linked, so a scan of the linked
  // libraries does not turn them up. Names are sought as substrings, so a suffixed one such as
  // libqt6core6t64 passes too.
  for (const char* dependency : {"libqt6core6", "libqt6gui6", "libqt6widgets6",
                                 "libqt6printsupport6", "libstdc++6", "qt6-qpa-plugins"}) {
    EXPECT_NE(fields.output.find(dependency), std::string::npos) << dependency << fields.output;
  }
}

TEST_F(Package, InstalledTreeIsValidForAppStream) {
  DUCTON_NEED_TOOL("appstreamcli");
  const std::string tree = Tree();
  // Checks the tree as installed, where the metainfo can be held against the desktop entry it
  // names.
  const ToolOutcome o =
      RunTool("appstreamcli validate-tree --pedantic --no-net --no-color " + Quoted(tree));
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(AllMatches(o.output, "(?:^|\n)([EWIP]): "), std::set<std::string>{}) << o.output;
}

// Every tag lintian knows, even its informational and pedantic ones, without suppressions.
TEST_F(Package, LintianFindsNothing) {
  DUCTON_NEED_TOOL("lintian");
  const ToolOutcome o = RunTool(
      "lintian --info --display-experimental --pedantic --tag-display-limit 0 " + Quoted(deb_));
  // The verdict comes from the tags and not from the exit code. The letters stand for errors,
  // warnings, information, pedantic and experimental tags; lines starting with N are explanations
  // and are passed over.
  EXPECT_EQ(AllMatches(o.output, "(?:^|\n)([EWIPX]: [^\n]*)"), std::set<std::string>{}) << o.output;
}

TEST_F(Package, ProgramsAreHardenedAndCarryNoCompilerComment) {
  DUCTON_NEED_TOOL("readelf");
  if (!DUCTON_HARDENED) GTEST_SKIP() << "this build leaves out the hardening flags (a Debug build)";
  for (const char* program : {"/usr/bin/ducton", "/usr/bin/ducton-batch"}) {
    const std::string file = Quoted(Tree() + program);
    const ToolOutcome headers = RunTool("readelf -d -l " + file);
    // BIND_NOW resolves all symbols at start, which lets the loader make the whole relocation
    // table read-only under GNU_RELRO; either one without the other protects less.
    EXPECT_NE(headers.output.find("BIND_NOW"), std::string::npos) << program << headers.output;
    EXPECT_NE(headers.output.find("GNU_RELRO"), std::string::npos) << program << headers.output;
    // Fortified calls go to glibc's checked variants, whose names end in _chk, such as
    // __memcpy_chk; one of them is enough to pass.
    const std::set<std::string> fortified =
        AllMatches(RunTool("readelf -W --dyn-syms " + file).output, "(__[a-z0-9]+_chk)@");
    EXPECT_NE(fortified, std::set<std::string>{}) << program << ": no fortified call";
    // Compilers leave their name and version in the .comment section, so a stripped program has no
    // such section.
    EXPECT_EQ(RunTool("readelf -W -S " + file).output.find(" .comment "), std::string::npos)
        << program;
  }
}

// Unless the build is told a home page or a maintainer, the package names neither.
TEST_F(Package, NamesOnlyTheAddressesItWasGiven) {
  const std::string tree = Tree();
  const std::string control = FileText(tree + "/DEBIAN/control");
  const std::string homepage = DUCTON_HOMEPAGE;
  EXPECT_EQ(AllMatches(control, "\nHomepage: ([^\n]*)"),
            homepage.empty() ? std::set<std::string>{} : std::set<std::string>{homepage});
  const std::set<std::string> maintainer = AllMatches(control, "\nMaintainer: ([^\n]*)");
  if (std::string(DUCTON_MAINTAINER).empty()) {
    // Fatal, because the next line reads the first element, which an empty set does not have.
    ASSERT_EQ(maintainer.size(), 1u) << control;
    EXPECT_NE(maintainer.begin()->find("Unofficial build"), std::string::npos) << control;
  } else {
    EXPECT_EQ(maintainer, std::set<std::string>{DUCTON_MAINTAINER});
  }
  // Every file, the compressed ones read through, and the control files.
  const ToolOutcome found =
      RunTool("cd " + Quoted(tree) +
              " && find . -type f -name '*.gz' -exec zcat {} + | "
              "grep -a -c 'example\\.org'; "
              "find . -type f ! -name '*.gz' -exec grep -a -l 'example\\.org' {} +");
  // The first grep counts matching lines and prints 0 when there are none; the second lists
  // matching files and then prints nothing. A semicolon joins them because grep reports failure
  // when it finds nothing.
  EXPECT_EQ(found.output, "0\n") << found.output;
}

TEST_F(Package, CopyrightFileNamesTheLicencesOfTheProgramAndItsFont) {
  const std::string copyright = FileText(Tree() + "/usr/share/doc/ducton/copyright");
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // file begins with the format line.
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                            "copyright-format/1.0/\n",
                            0),
            0u);
  // A licence named in several paragraphs counts once in the set; a third licence would fail the
  // test.
  EXPECT_EQ(AllMatches(copyright, "\nLicense: ([^\n]*)"),
            (std::set<std::string>{"Expat", "bitstream-vera"}));
  EXPECT_EQ(AllMatches(copyright, "\nCopyright: ([^\n]*)").count("2026 The Ducton authors"), 1u);
}

}  // namespace
}  // namespace ducton
