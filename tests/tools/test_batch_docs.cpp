// The batch tool's manual page and bash completion, held to its --help.

#include <map>
#include <vector>

#include "entry/pipe_variables.h"
#include "search/figures_csv.h"
#include "tests/app/tool_run.h"

namespace ducton {
namespace {

const std::string kSource = Env("DUCTON_SOURCE");
const std::string kBuild = Env("DUCTON_BUILD");

// The options ducton-batch --help lists, without their dashes.
std::set<std::string> BatchHelpOptions() {
  const ToolOutcome help = RunTool(Quoted(Env("DUCTON_BATCH")) + " --help");
  return AllMatches(help.output, "\n  (?:-[a-z], )?--([a-z0-9-]+)");
}

std::string RoffOption(const std::string& name) {
  std::string roff = "\\-\\-";
  for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

TEST(ManPages, TheBatchPageListsEveryOptionTheFormatsAndTheExitCodes) {
  const std::string page = FileText(kBuild + "/tools/ducton-batch.1");
  const std::set<std::string> options = BatchHelpOptions();
  ASSERT_GE(options.size(), 16u);
  const std::size_t from = page.find("\n.SH OPTIONS\n");
  ASSERT_NE(from, std::string::npos);
  std::istringstream section(page.substr(from + 1, page.find("\n.SH ", from + 1) - from));
  std::set<std::string> described;
  std::string previous;
  for (std::string line; std::getline(section, line); previous = line) {
    if (previous != ".TP") continue;  // the line after .TP heads an option's entry
    for (const std::string& name : options) {
      const std::size_t at = (line + ' ').find(RoffOption(name) + ' ');
      if (at != std::string::npos) described.insert(name);
    }
  }
  EXPECT_EQ(described, options);
  EXPECT_NE(
      page.find(".TH DUCTON-BATCH 1 \"" DUCTON_RELEASE_DATE "\" \"Ducton " DUCTON_VERSION "\""),
      std::string::npos);
  EXPECT_NE(page.find("\n.B graph,point,hz,value,row\n"), std::string::npos);
  std::string columns;  // roff may break the line after each comma
  for (const FigureColumn& c : FigureColumns())
    columns += (columns.empty() ? "" : ",\\:") + std::string(c.name);
  EXPECT_NE(page.find("\n.B " + columns + "\n"), std::string::npos) << columns;
  EXPECT_NE(page.find("\n.SH FRD AND ZMA FILES\n"), std::string::npos);
  const std::size_t status = page.find("\n.SH EXIT STATUS\n");
  ASSERT_NE(status, std::string::npos);
  for (const char* code : {"\n.B 0\n", "\n.B 2\n", "\n.B 3\n", "\n.B 4\n", "\n.B 5\n"}) {
    EXPECT_NE(page.find(code, status), std::string::npos) << code;
  }
}

// Runs of blanks and line breaks as one blank, and roff's escaped minus as a minus.
std::string Flowing(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// Each option's --help text by its name: its line and the lines continuing it.
std::map<std::string, std::string> HelpTexts() {
  std::istringstream help(RunTool(Quoted(Env("DUCTON_BATCH")) + " --help").output);
  const std::regex head(R"(^  (?:-[a-z], )?--([a-z0-9-]+)(.*))");
  std::map<std::string, std::string> texts;
  std::string name;
  for (std::string line; std::getline(help, line);) {
    std::smatch m;
    if (std::regex_match(line, m, head)) {
      name = m[1];
      texts[name] = m[2];
    } else if (!name.empty() && line.rfind("      ", 0) == 0) {
      texts[name] += " " + line;
    } else {
      name.clear();
    }
  }
  return texts;
}

// The names and units --vary takes, as the manual page and --help give them, are the table's.
TEST(ManPages, TheBatchPageListsTheVariedValuesOfTheTable) {
  const std::string page = Flowing(FileText(kBuild + "/tools/ducton-batch.1"));
  EXPECT_NE(page.find("The values to vary: " + VariedNamesText() + "."), std::string::npos)
      << VariedNamesText();
  const std::string help = Flowing(HelpTexts()["vary"]);
  EXPECT_NE(help.find(" " + VariedNamesText() + ";"), std::string::npos) << help;
}

// Each default --help names is the default the manual page gives for that option.
TEST(ManPages, TheBatchPageGivesTheDefaultsHelpGives) {
  const std::string page = Flowing(FileText(kBuild + "/tools/ducton-batch.1"));
  const std::regex named(R"(\(default ([^)]*)\))");
  int checked = 0;
  for (const auto& [name, text] : HelpTexts()) {
    std::smatch m;
    const std::string flowing = Flowing(text);
    if (!std::regex_search(flowing, m, named)) continue;
    std::size_t at = page.find(".TP .BI --" + name + " ");
    if (at == std::string::npos) at = page.find(".TP .B --" + name + " ");
    ASSERT_NE(at, std::string::npos) << name;
    const std::string entry = page.substr(at, page.find(".TP", at + 1) - at);
    EXPECT_NE(entry.find("(default " + m[1].str()), std::string::npos) << name << ": " << m[1];
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

// The words bash hands a completion for `line`: split at blanks, and each run of '=' or ':'
// a word of its own (the other word-break characters do not occur here).
std::vector<std::string> BashWords(const std::string& line) {
  std::vector<std::string> words{""};
  for (char c : line) {
    const bool isBreak = c == '=' || c == ':';
    const std::string& last = words.back();
    if (c == ' ') {
      if (!last.empty()) words.emplace_back();
    } else if (!last.empty() && isBreak != (last.back() == '=' || last.back() == ':')) {
      words.emplace_back(1, c);
    } else {
      words.back() += c;
    }
  }
  return words;
}

// What the completion replies with the cursor at the end of `typed`: the texts that replace
// the last of bash's words.
std::set<std::string> Complete(const std::string& typed) {
  const std::string line = "ducton-batch " + typed;
  std::string words;
  for (const std::string& w : BashWords(line)) words += Quoted(w) + " ";
  const std::string script = "source " + Quoted(kSource + "/tools/ducton-batch.bash") +
                             "; COMP_LINE=" + Quoted(line) + "; COMP_POINT=${#COMP_LINE}" +
                             "; COMP_WORDS=(" + words +
                             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _ducton_batch; "
                             "printf '%s\\n' \"${COMPREPLY[@]}\"";
  const ToolOutcome o = RunTool("bash -c " + Quoted(script));
  std::set<std::string> offered;
  std::istringstream lines(o.output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) offered.insert(line);
  return offered;
}

TEST(BashCompletion, OffersEveryOptionAndTheValuesOfEach) {
  DUCTON_NEED_TOOL("bash");
  std::set<std::string> options;
  for (const std::string& name : BatchHelpOptions()) options.insert("--" + name);
  EXPECT_EQ(Complete("--"), options);
  using Set = std::set<std::string>;
  EXPECT_EQ(Complete("--frd"), (Set{"--frd", "--frd-cone", "--frd-pipe"}));
  EXPECT_EQ(Complete("--threads 4 --fr"), (Set{"--frd", "--frd-cone", "--frd-pipe", "--front"}));
  EXPECT_EQ(Complete("--hz "), (Set{"10", "20", "100"}));
  EXPECT_EQ(Complete("--hz=1"), (Set{"10", "100"}));
  EXPECT_EQ(Complete("--hz="), (Set{"10", "20", "100"}));
  EXPECT_EQ(Complete("--msec "), (Set{"10", "20", "40"}));
  EXPECT_EQ(Complete("--draw response,ex"), (Set{"response,excursion"}));
  EXPECT_EQ(Complete("--draw=response,ex"), (Set{"response,excursion"}));
  EXPECT_EQ(Complete("--draw hz1"), (Set{"hz10", "hz100"}));
  EXPECT_EQ(Complete("--draw ").size(), 14u);
  EXPECT_EQ(Complete("--re "), Set{});
  EXPECT_EQ(Complete("--optimize "), (Set{"f3", "flat"}));
}

// bash splits "length=1:3,th" at '=' and ':' and replaces only what follows the last ':'.
TEST(BashCompletion, CompletesTheVariedNameAfterRangesAndCommas) {
  DUCTON_NEED_TOOL("bash");
  using Set = std::set<std::string>;
  Set names;
  for (int v = 0; v < kPipeVariables; ++v) {
    const VariableRow& row = RowOf(static_cast<PipeVariable>(v));
    if (row.searchable) names.insert(row.name + std::string("="));
  }
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(Complete("--vary "), names);
  EXPECT_EQ(Complete("--vary th"), Set{"throat="});
  EXPECT_EQ(Complete("--vary=len"), Set{"length="});
  EXPECT_EQ(Complete("--vary length=1:3,th"), Set{"3,throat="});
  EXPECT_EQ(Complete("--vary length=1:3:21,exit=50:400:8,d"), Set{"8,density="});
  EXPECT_EQ(Complete("--vary=length=1:3,st"), Set{"3,stub="});
  Set afterComma;
  for (const std::string& name : names) afterComma.insert("3," + name);
  EXPECT_EQ(Complete("--vary length=1:3,"), afterComma);
  EXPECT_EQ(Complete("--vary length="), Set{});  // a value, not a name
}

}  // namespace
}  // namespace ducton
