// The desktop entry, the file types, the AppStream metainfo and the manual pages: their
// contents, and the system's validators on them.

#include <QByteArray>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include "tests/app/tool_run.h"

namespace ducton {
namespace {

// Both folders come from the environment and are read before the tests start: one for files as
// written, the other for those the build generates.
const std::string kSource = Env("DUCTON_SOURCE");
const std::string kBuild = Env("DUCTON_BUILD");

std::string Source(const std::string& path) { return FileText(kSource + "/" + path); }

// Takes the entry's MimeType line and splits it at the semicolons. The closing semicolon adds no
// empty type, since getline stops at the end of the text: "a;b;" gives a and b. With no such line,
// or two different ones, the set is empty.
std::set<std::string> DesktopMimeTypes() {
  const std::set<std::string> lines =
      AllMatches(Source("app/ducton.desktop"), "\nMimeType=([^\n]*)\n");
  std::set<std::string> types;
  if (lines.size() != 1) return types;
  std::istringstream list(*lines.begin());
  for (std::string type; std::getline(list, type, ';');) types.insert(type);
  return types;
}

TEST(DesktopEntry, OpensOurFileTypes) {
  // The line breaks in the pattern tie it to the whole Exec line, so an extra argument would fail
  // it. %f stands for a single file.
  const std::string entry = Source("app/ducton.desktop");
  EXPECT_NE(entry.find("\nExec=ducton %f\n"), std::string::npos);
  EXPECT_EQ(DesktopMimeTypes(),
            AllMatches(Source("app/ducton-mime.xml"), "type=\"(application/[^\"]+)\""));
  // Two empty sets would pass the comparison above, so the number of types is checked as well.
  EXPECT_EQ(DesktopMimeTypes().size(), 2u);
}

TEST(DesktopEntry, IsValid) {
  DUCTON_NEED_TOOL("desktop-file-validate");
  // Its hints count too: two main categories are only a hint.
  const ToolOutcome o = RunTool("desktop-file-validate " + Quoted(kSource + "/app/ducton.desktop"));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.output, "");
}

// The file types as a desktop's file manager sees them: through the compiled database.
TEST(MimeInfo, NamesJobsAndDatabasesByExtensionAndJobsByContent) {
  DUCTON_NEED_TOOL("update-mime-database");
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  // The tool compiles the descriptions it finds in the packages folder below the folder it is
  // given, so the source is copied into that layout first.
  ASSERT_EQ(RunTool("mkdir -p " + Quoted(root + "/mime/packages") + " && cp " +
                    Quoted(kSource + "/app/ducton-mime.xml") + " " +
                    Quoted(root + "/mime/packages/ducton.xml"))
                .code,
            0);
  // The variable is set for this one command, so that the tool finds the temporary folder among
  // the data folders.
  const ToolOutcome o =
      RunTool("XDG_DATA_DIRS=" + Quoted(root) + " update-mime-database " + Quoted(root + "/mime"));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.output, "");

  // Now for this process, and before the database object is made, so that Qt's look-ups find the
  // types compiled above.
  qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(root));
  const QMimeDatabase db;
  struct Case {
    const char* file;
    const char* type;
  };
  // Both cases of each extension, since old files often carry upper-case names. MatchExtension
  // goes by the name alone, so none of these files has to exist.
  for (const Case& c :
       {Case{"box.dcn", "application/x-ducton-job"}, Case{"BOX.DCN", "application/x-ducton-job"},
        Case{"drivers.dta", "application/x-ducton-speaker-database"},
        Case{"DRIVERS.DTA", "application/x-ducton-speaker-database"}}) {
    EXPECT_EQ(db.mimeTypeForFile(QString::fromLatin1(c.file), QMimeDatabase::MatchExtension)
                  .name()
                  .toStdString(),
              c.type)
        << c.file;
  }
  // Only bytes are given here and no name, so the leading DCN line must decide the type.
  const QMimeType job = db.mimeTypeForData(QByteArray("DCN\r\n\r\nStartup default data\r\n"));
  EXPECT_EQ(job.name().toStdString(), "application/x-ducton-job");
  // As a kind of plain text, a job can also be opened by text editors.
  EXPECT_TRUE(job.inherits(QStringLiteral("text/plain")));
  // The content rule heeds case, unlike the extensions: a lower-case first line is not a job.
  EXPECT_NE(db.mimeTypeForData(QByteArray("dcn\r\n")).name().toStdString(),
            "application/x-ducton-job");
  // Each type its own icon, which the program ships, and an office icon where a theme lacks it.
  for (const std::string& type : DesktopMimeTypes()) {
    const QMimeType t = db.mimeTypeForName(QString::fromStdString(type));
    const std::string icon = t.iconName().toStdString();
    // The icon's name is the type with its slash turned into a hyphen: application/x-ducton-job
    // gives application-x-ducton-job, and the icon file must bear the same name.
    EXPECT_EQ(icon, QString::fromStdString(type).replace('/', '-').toStdString());
    EXPECT_FALSE(Source("app/icons/" + icon + ".svg").empty()) << icon;
    EXPECT_TRUE(t.genericIconName().startsWith(QStringLiteral("x-office-"))) << type;
  }
}

// The metainfo as the build configured it.
std::string Metainfo() { return FileText(kBuild + "/app/" DUCTON_APPSTREAM_ID ".metainfo.xml"); }

// AllMatches returns a set, so comparing it with a set of one shows that the element is there and
// that no other value occurs beside it.
TEST(Metainfo, NamesTheReleaseTheEntryTheFileTypesAndTheLicence) {
  const std::string info = Metainfo();
  EXPECT_EQ(AllMatches(info, "<id>([^<]+)<"), std::set<std::string>{DUCTON_APPSTREAM_ID});
  const std::set<std::string> releases = AllMatches(info, "<release version=\"([^\"]+)\"");
  ASSERT_FALSE(releases.empty());
  // The first release listed is the newest: it is the version the programs report.
  EXPECT_EQ(AllMatches(info, "<releases>\\s*<release version=\"([^\"]+)\" date=\"([^\"]+)\""),
            std::set<std::string>{DUCTON_VERSION});
  // Anchored at the opening of the list, so dates of older releases further down are not picked
  // up; the date may stand anywhere in the tag.
  EXPECT_EQ(AllMatches(info, "<releases>\\s*<release [^>]*date=\"([^\"]+)\""),
            std::set<std::string>{DUCTON_RELEASE_DATE});
  EXPECT_EQ(AllMatches(info, "<project_license>([^<]+)<"), std::set<std::string>{"MIT"});
  EXPECT_EQ(AllMatches(info, "<launchable type=\"desktop-id\">([^<]+)<"),
            std::set<std::string>{"ducton.desktop"});
  // The desktop entry is the reference for the types, so a type added there must be added to the
  // metainfo too.
  EXPECT_EQ(AllMatches(info, "<mediatype>([^<]+)<"), DesktopMimeTypes());
}

TEST(Metainfo, IsValidPedantically) {
  DUCTON_NEED_TOOL("appstreamcli");
  // --no-net keeps the validator from fetching addresses, so the result does not hang on a
  // connection.
  const ToolOutcome o = RunTool("appstreamcli validate --pedantic --no-net --no-color " +
                                Quoted(kBuild + "/app/" DUCTON_APPSTREAM_ID ".metainfo.xml"));
  EXPECT_EQ(o.code, 0) << o.output;
  // Not even a pedantic note.
  EXPECT_EQ(AllMatches(o.output, "(?:^|\n)([EWIP]): "), std::set<std::string>{}) << o.output;
}

// The home page and screenshot elements exist only where the build was given their addresses,
// and the metainfo stays valid either way.
TEST(Metainfo, CarriesTheAddressesItIsGivenAndNoOthers) {
  DUCTON_NEED_TOOL("appstreamcli");
  struct Case {
    const char* id;
    const char* homepage;
    const char* screenshot;
    const char* homepageXml;  // as the element holds it
  };
  // One case gives neither address, the other gives both. The ampersand in the second home page
  // must come out as an entity, or the XML would be malformed.
  for (const Case& c : {Case{"arpa.home.ducton", "", "", ""},
                        Case{"org.example.ducton", "https://example.org/ducton?a=1&b=2",
                             "https://example.org/ducton/main-window.png",
                             "https://example.org/ducton?a=1&amp;b=2"}}) {
    QTemporaryDir dir;
    const std::string file = dir.filePath(QString(c.id) + ".metainfo.xml").toStdString();
    // Runs the template script by itself, without configuring a build. CMake wants every -D before
    // the -P that names the script, so new definitions belong ahead of it.
    const ToolOutcome made = RunTool(
        Quoted(Env("DUCTON_CMAKE")) + " -DTEMPLATE=" +
        Quoted(kSource + "/app/ducton.metainfo.xml.in") + " -DOUTPUT=" + Quoted(file) +
        " -DDUCTON_APPSTREAM_ID=" + Quoted(c.id) + " -DDUCTON_HOMEPAGE=" + Quoted(c.homepage) +
        " -DDUCTON_SCREENSHOT_URL=" + Quoted(c.screenshot) +
        " -DPROJECT_VERSION=" DUCTON_VERSION " -DDUCTON_RELEASE_DATE=" DUCTON_RELEASE_DATE " -P " +
        Quoted(kSource + "/cmake/DuctonMetainfo.cmake"));
    ASSERT_EQ(made.code, 0) << made.output;
    const std::string info = FileText(file);
    // An empty value gives an empty set, which demands that the element be absent; any other value
    // gives a set of one, which demands exactly that text.
    const auto maybe = [](const char* value) {
      return *value ? std::set<std::string>{value} : std::set<std::string>{};
    };
    EXPECT_EQ(AllMatches(info, "<url type=\"homepage\">([^<]+)<"), maybe(c.homepageXml)) << c.id;
    // The pattern takes in the whole default screenshot, so an address without a caption before it
    // does not count.
    EXPECT_EQ(AllMatches(info,
                         "<screenshot type=\"default\">\\s*<caption>[^<]+</caption>\\s*"
                         "<image>([^<]+)</image>\\s*</screenshot>"),
              maybe(c.screenshot))
        << c.id;
    const ToolOutcome o =
        RunTool("appstreamcli validate --pedantic --no-net --no-color " + Quoted(file));
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(AllMatches(o.output, "(?:^|\n)([EWIP]): "), std::set<std::string>{}) << o.output;
  }
}

TEST(ManPages, FormatWithoutWarnings) {
  DUCTON_NEED_TOOL("man");
  for (const char* page : {"/app/ducton.1", "/tools/ducton-batch.1"}) {
    const std::string path = kBuild + page;
    // An empty page could format without a warning, so the text is checked first.
    ASSERT_FALSE(FileText(path).empty()) << path;
    // The formatted page goes to /dev/null, which leaves only complaints in the output. Locale and
    // width are fixed so that the caller's terminal cannot change which lines are too long.
    const ToolOutcome o =
        RunTool("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " + Quoted(path) +
                " >/dev/null");
    EXPECT_EQ(o.code, 0) << page;
    EXPECT_EQ(o.output, "") << page;
    // Dated by the release, not by the build.
    EXPECT_EQ(AllMatches(FileText(path), "(?:^|\n)\\.TH [A-Z-]+ 1 (\"[^\"]*\" \"[^\"]*\")"),
              std::set<std::string>{"\"" DUCTON_RELEASE_DATE "\" \"Ducton " DUCTON_VERSION "\""})
        << page;
  }
}

}  // namespace
}  // namespace ducton
