// The desktop entry, the file types, the AppStream metainfo, the manual pages and the bash
// completion: their contents, and the system's validators on them.

#include <QByteArray>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include "tests/desktop/tool_run.h"

namespace ducton {
namespace {

// Both are read while the program's globals are set up, before main() runs, so the variables must
// be in the environment at the start; setting them in a test is too late.
const std::string kSource = Env("DUCTON_SOURCE");
const std::string kBuild = Env("DUCTON_BUILD");

// A file that cannot be opened reads as empty text, so a test should also check something that
// empty text would fail.
std::string Source(const std::string& path) { return FileText(kSource + "/" + path); }

// Exactly one distinct MimeType line is expected; with none or several the set stays empty and the
// comparisons fail. The closing semicolon adds no empty type: "a;b;" gives a and b.
std::set<std::string> DesktopMimeTypes() {
  const std::set<std::string> lines =
      AllMatches(Source("app/ducton.desktop"), "\nMimeType=([^\n]*)\n");
  std::set<std::string> types;
  if (lines.size() != 1) return types;
  std::istringstream list(*lines.begin());
  for (std::string type; std::getline(list, type, ';');) types.insert(type);
  return types;
}

// The options ducton-batch --help lists, without their dashes.
std::set<std::string> BatchHelpOptions() {
  // Matches lines indented by two spaces, with or without a short form: "  -h, --help" gives
  // "help".
  const ToolOutcome help = RunTool(Quoted(Env("DUCTON_BATCH")) + " --help");
  return AllMatches(help.output, "\n  (?:-[a-z], )?--([a-z-]+)");
}

TEST(DesktopEntry, OpensOurFileTypes) {
  const std::string entry = Source("app/ducton.desktop");
  EXPECT_NE(entry.find("\nExec=ducton %f\n"), std::string::npos);
  EXPECT_EQ(DesktopMimeTypes(),
            AllMatches(Source("app/ducton-mime.xml"), "type=\"(application/[^\"]+)\""));
  // Needed beside the comparison above, as two empty sets would be equal as well.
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
  // update-mime-database reads its sources from the packages folder below the one it is given, so
  // the file has to lie there under mime.
  ASSERT_EQ(RunTool("mkdir -p " + Quoted(root + "/mime/packages") + " && cp " +
                    Quoted(kSource + "/app/ducton-mime.xml") + " " +
                    Quoted(root + "/mime/packages/ducton.xml"))
                .code,
            0);
  // The variable puts the temporary folder on the search path; otherwise the tool would print a
  // note about it, and the output must be empty.
  const ToolOutcome o =
      RunTool("XDG_DATA_DIRS=" + Quoted(root) + " update-mime-database " + Quoted(root + "/mime"));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.output, "");

  // Set before the first query so that Qt finds the database just compiled. It stays set for the
  // tests that run later in this process.
  qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(root));
  const QMimeDatabase db;
  struct Case {
    const char* file;
    const char* type;
  };
  for (const Case& c :
       {Case{"box.dcn", "application/x-ducton-job"}, Case{"BOX.DCN", "application/x-ducton-job"},
        Case{"drivers.dta", "application/x-ducton-speaker-database"},
        Case{"DRIVERS.DTA", "application/x-ducton-speaker-database"}}) {
    // MatchExtension goes by the name alone, so the files need not exist.
    EXPECT_EQ(db.mimeTypeForFile(QString::fromLatin1(c.file), QMimeDatabase::MatchExtension)
                  .name()
                  .toStdString(),
              c.type)
        << c.file;
  }
  const QMimeType job = db.mimeTypeForData(QByteArray("DCN\r\n\r\nStartup default data\r\n"));
  EXPECT_EQ(job.name().toStdString(), "application/x-ducton-job");
  // As a kind of plain text, a job can still be offered to text editors.
  EXPECT_TRUE(job.inherits(QStringLiteral("text/plain")));
  EXPECT_NE(db.mimeTypeForData(QByteArray("dcn\r\n")).name().toStdString(),
            "application/x-ducton-job");
}

TEST(Metainfo, NamesTheReleaseTheEntryAndTheFileTypes) {
  const std::string info = Source("app/org.example.ducton.metainfo.xml");
  const std::set<std::string> releases = AllMatches(info, "<release version=\"([^\"]+)\"");
  ASSERT_FALSE(releases.empty());
  // The first release listed is the newest: it is the version the programs report.
  EXPECT_EQ(AllMatches(info, "<releases>\\s*<release version=\"([^\"]+)\""),
            std::set<std::string>{DUCTON_VERSION});
  EXPECT_EQ(AllMatches(info, "<url type=\"homepage\">([^<]+)<"),
            std::set<std::string>{DUCTON_HOMEPAGE});
  EXPECT_EQ(AllMatches(info, "<launchable type=\"desktop-id\">([^<]+)<"),
            std::set<std::string>{"ducton.desktop"});
  EXPECT_EQ(AllMatches(info, "<mediatype>([^<]+)<"), DesktopMimeTypes());
  // One default screenshot, with a caption, and a PNG image reached by https.
  EXPECT_EQ(
      AllMatches(
          info,
          "<screenshot "
          "type=\"default\">\\s*<caption>[^<]+</caption>\\s*<image>(https://[^<]+\\.png)</image>")
          .size(),
      1u);
}

TEST(Metainfo, IsValidPedantically) {
  DUCTON_NEED_TOOL("appstreamcli");
  // Without --no-net the validator would try to fetch the addresses in the file, and the result
  // would hang on the network.
  const ToolOutcome o = RunTool("appstreamcli validate --pedantic --no-net --no-color " +
                                Quoted(kSource + "/app/org.example.ducton.metainfo.xml"));
  EXPECT_EQ(o.code, 0) << o.output;
  // Not even a pedantic note.
  EXPECT_EQ(AllMatches(o.output, "(?:^|\n)([EWIP]): "), std::set<std::string>{}) << o.output;
}

// Writes an option as the page's source has it, each dash escaped: "frd-cone" becomes
// "\-\-frd\-cone".
std::string RoffOption(const std::string& name) {
  std::string roff = "\\-\\-";
  for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

TEST(ManPages, TheBatchPageListsEveryOptionTheFormatsAndTheExitCodes) {
  const std::string page = FileText(kBuild + "/tools/ducton-batch.1");
  const std::set<std::string> options = BatchHelpOptions();
  // Guards against a help text the pattern no longer matches: with no options found, the
  // comparison below would prove little.
  ASSERT_GE(options.size(), 16u);
  const std::size_t from = page.find("\n.SH OPTIONS\n");
  ASSERT_NE(from, std::string::npos);
  // Cuts out the section from its heading to the next one. If it is the last, find gives npos, and
  // the length is still large enough to reach the end of the page.
  std::istringstream section(page.substr(from + 1, page.find("\n.SH ", from + 1) - from));
  std::set<std::string> described;
  std::string previous;
  // `previous` is updated in the loop header so that the `continue` below does not skip it.
  for (std::string line; std::getline(section, line); previous = line) {
    if (previous != ".TP") continue;  // the line after .TP heads an option's entry
    for (const std::string& name : options) {
      // The space added to both sides makes the name match whole: "--frd" is not found in
      // "--frd-cone", yet is found at the end of a line.
      const std::size_t at = (line + ' ').find(RoffOption(name) + ' ');
      if (at != std::string::npos) described.insert(name);
    }
  }
  EXPECT_EQ(described, options);
  EXPECT_NE(page.find(".TH DUCTON-BATCH 1 \"\" \"Ducton " DUCTON_VERSION "\""), std::string::npos);
  EXPECT_NE(page.find("\n.B graph,point,hz,value,row\n"), std::string::npos);
  EXPECT_NE(page.find("\n.SH FRD AND ZMA FILES\n"), std::string::npos);
  // The codes are looked for from this heading on, so a bold number earlier in the page does not
  // count.
  const std::size_t status = page.find("\n.SH EXIT STATUS\n");
  ASSERT_NE(status, std::string::npos);
  for (const char* code : {"\n.B 0\n", "\n.B 2\n", "\n.B 3\n"}) {
    EXPECT_NE(page.find(code, status), std::string::npos) << code;
  }
}

TEST(ManPages, FormatWithoutWarnings) {
  DUCTON_NEED_TOOL("man");
  for (const char* page : {"/app/ducton.1", "/tools/ducton-batch.1"}) {
    const std::string path = kBuild + page;
    // Tells a page that was not built from one with faults in its formatting.
    ASSERT_FALSE(FileText(path).empty()) << path;
    const ToolOutcome o =
        RunTool("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " + Quoted(path) +
                " >/dev/null");
    EXPECT_EQ(o.code, 0) << page;
    EXPECT_EQ(o.output, "") << page;
  }
}

// What the completion offers after the words typed so far; the last word is being typed.
std::set<std::string> Complete(const std::string& words) {
  // Calls the completion function as bash would: word 0 is the command and COMP_CWORD the index of
  // the last word. The words are pasted in as shell text, so "--hz ''" makes three words, the last
  // empty, and COMP_CWORD is 2.
  const std::string script = "source " + Quoted(kSource + "/tools/ducton-batch.bash") +
                             "; COMP_WORDS=(ducton-batch " + words +
                             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _ducton_batch; "
                             "printf '%s\\n' \"${COMPREPLY[@]}\"";
  const ToolOutcome o = RunTool("bash -c " + Quoted(script));
  std::set<std::string> offered;
  std::istringstream lines(o.output);
  // With nothing to offer, printf still prints one empty line, which must not count as an offer.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) offered.insert(line);
  return offered;
}

TEST(BashCompletion, OffersEveryOptionAndTheValuesOfEach) {
  DUCTON_NEED_TOOL("bash");
  std::set<std::string> options;
  for (const std::string& name : BatchHelpOptions()) options.insert("--" + name);
  EXPECT_EQ(Complete("--"), options);
  EXPECT_EQ(Complete("--frd"), (std::set<std::string>{"--frd", "--frd-cone", "--frd-pipe"}));
  using Set = std::set<std::string>;
  EXPECT_EQ(Complete("--hz ''"), (Set{"10", "20", "100"}));
  EXPECT_EQ(Complete("--hz = 1"), (Set{"10", "100"}));  // --hz=1, as bash splits it
  EXPECT_EQ(Complete("--msec ''"), (Set{"10", "20", "40"}));
  // Only the part after the last comma is completed, but the offer repeats what stands before it,
  // since bash replaces the whole word.
  EXPECT_EQ(Complete("--draw response,ex"), (Set{"response,excursion"}));
  EXPECT_EQ(Complete("--draw hz1"), (Set{"hz10", "hz100"}));
  EXPECT_EQ(Complete("--draw ''").size(), 14u);
  EXPECT_EQ(Complete("--re ''"), Set{});
}

}  // namespace
}  // namespace ducton
