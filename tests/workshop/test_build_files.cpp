// The build sheet's files: the cut list rebuilds the cabinet, the SVG is valid SVG 1.1, the
// OpenSCAD model renders to an STL holding the boards' volume; lengths follow the units.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "design_table.h"
#include "entry/numbers.h"
#include "entry/units.h"
#include "stl_volume.h"
#include "tests/app/tool_run.h"
#include "workshop/cut_list.h"
#include "workshop/fold_layout.h"
#include "workshop/scad_model.h"
#include "workshop/side_view.h"
#include "workshop/svg_text.h"

namespace ducton {
namespace {

// The process id keeps test runs that go on side by side apart. Within one run the same name gives
// the same path, so each user overwrites or removes the file before the next design.
std::string TempPath(const std::string& name) {
  return "/tmp/ducton_build_" + std::to_string(getpid()) + "_" + name;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before an outside tool opens it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Returns a reference into rows, so the vector must outlive it and a temporary must not be passed
// if the result is kept. A missing name records a failure and yields a static empty row, so the
// caller can go on to its other checks.
const CutRow& Row(const std::vector<CutRow>& rows, const std::string& name) {
  for (const CutRow& r : rows)
    if (r.name == name) return r;
  static const CutRow none;
  ADD_FAILURE() << "no row " << name;
  return none;
}

// The flag is set first, because SetUnitFactors works from the Units it is handed.
Units English() {
  Units u;
  u.MetricUnits = false;
  SetUnitFactors(u);
  return u;
}

// The plain designs come first and the ported ones after them; the rendering test below picks its
// designs by position, so this order matters.
std::vector<NamedDesign> EveryDesign() {
  std::vector<NamedDesign> designs = DesignTable();
  for (NamedDesign& nd : PortedDesignTable()) designs.push_back(nd);
  return designs;
}

// Puts the cabinet together again from the rows alone: the two sides span the full height and
// depth, and the other panels fit between them.
TEST(BuildFiles, TheCutListReproducesTheOuterDimensions) {
  for (const NamedDesign& nd : EveryDesign()) {
    for (int runs = 1; runs <= kMaxRuns; ++runs) {
      SCOPED_TRACE(nd.name + ", " + std::to_string(runs) + " runs");
      BuildInputs in;
      in.runs = runs;
      in.panelMm = 15;
      const FoldLayout f = LayOutLine(nd.design, in);
      // Some designs cannot be folded into every number of runs; those layouts are passed over
      // here.
      if (!f.ok()) continue;
      const std::vector<CutRow> rows = CutList(f);
      const CutRow &side = Row(rows, "Side"), &top = Row(rows, "Top"),
                   &front = Row(rows, "Front baffle"), &bottom = Row(rows, "Bottom");
      EXPECT_EQ(side.count, 2);
      EXPECT_NEAR(side.lengthMm, f.OuterHeight(), 1e-9);
      EXPECT_NEAR(side.widthMm, f.OuterDepth(), 1e-9);
      // The top lies between the sides, so two panels of 15 mm add 30 mm to its width.
      EXPECT_NEAR(top.widthMm + 2 * side.thicknessMm, f.OuterWidth(), 1e-9);
      // The baffle stands between top and bottom, so its length lacks both thicknesses.
      EXPECT_NEAR(front.lengthMm + top.thicknessMm + bottom.thicknessMm, f.OuterHeight(), 1e-9);
      EXPECT_NEAR(top.lengthMm, side.widthMm, 1e-9);
      for (const CutRow& r : rows) EXPECT_NEAR(r.thicknessMm, 15.0, 1e-9) << r.name;
    }
  }
}

// Each board has a name of its own, in words a builder reads: a bent partition's pieces are
// lettered from the bottom, and a profile of more bends than letters goes on to "aa".
TEST(BuildFiles, EveryBoardHasANameOfItsOwn) {
  std::vector<NamedDesign> designs = DesignTable();
  // A long line that widens strongly needs many straight pieces to follow its curve, enough to use
  // up the single letters.
  Design curved = WithTaper(StartupDesign(), Exponential, 2000);
  curved.PipeData[LengthSlot] = 8.0;
  ComputeTotalVolume(curved);
  designs.push_back({"long widening", curved});
  bool doubleLetters = false;
  for (const NamedDesign& nd : designs) {
    for (int runs = 1; runs <= kMaxRuns; ++runs) {
      SCOPED_TRACE(nd.name + ", " + std::to_string(runs) + " runs");
      BuildInputs in;
      in.runs = runs;
      const FoldLayout f = LayOutLine(nd.design, in);
      if (!f.ok()) continue;
      std::set<std::string> names;
      for (const CutRow& b : CutList(f)) {
        // The second member is false when the set already held the name.
        EXPECT_TRUE(names.insert(b.name).second) << b.name;
        // The pattern wants a capitalised word, then lower-case words parted by spaces or commas,
        // then at most one number from 1 to 5 and one or two letters. "Front baffle" passes with
        // neither number nor letters.
        EXPECT_TRUE(std::regex_match(b.name, std::regex("[A-Z][a-z]+([ ,]+[a-z]+)*( [1-5])?"
                                                        "( ?[a-z]{1,2})?")))
            << b.name;
        // The size is tested first, since size() - 3 is unsigned and would wrap round for a
        // shorter name.
        doubleLetters |= b.name.size() > 2 && b.name.compare(b.name.size() - 3, 3, " aa") == 0;
      }
    }
  }
  // Guards the test itself: the 27th piece is the first to need "aa", and without such a piece the
  // lettering past "z" would go untried.
  EXPECT_TRUE(doubleLetters);
}

TEST(BuildFiles, CsvAndSideViewFollowTheUnits) {
  const FoldLayout f = LayOutLine(StartupDesign(), BuildInputs{});
  ASSERT_TRUE(f.ok()) << f.problem;
  const std::string metric = CutListCsv(CutList(f), Units{});
  const std::string english = CutListCsv(CutList(f), English());
  EXPECT_EQ(metric.substr(0, metric.find('\n')),
            "name,count,length_mm,width_mm,thickness_mm,edge_angle_deg");
  EXPECT_EQ(english.substr(0, english.find('\n')),
            "name,count,length_in,width_in,thickness_in,edge_angle_deg");
  // The top's length is the outer depth, so the row must start with the name, a count of 1 and
  // that depth divided by 25.4.
  EXPECT_NE(english.find("Top,1," + ShowNumber(f.OuterDepth(), 25.4, 2, 1) + ","),
            std::string::npos)
      << english;
  const std::string svgMm = SvgText(SideView(f, Units{}), "t");
  const std::string svgIn = SvgText(SideView(f, English()), "t");
  EXPECT_NE(svgMm.find(ShowNumber(f.OuterHeight(), 1.0, 1, 1) + " mm"), std::string::npos);
  EXPECT_NE(svgIn.find(ShowNumber(f.OuterHeight(), 25.4, 2, 1) + " in"), std::string::npos);
}

// An end port and several drivers are drawn and named where the files have room for them, each
// driver with the height of its cut-out.
TEST(BuildFiles, ThePortAndTheDriversAreInTheSideViewAndTheCutList) {
  const NamedDesign nd = PortedDesignTable()[2];  // a port and two drivers in series
  BuildInputs in;
  in.runs = 2;
  const FoldLayout f = LayOutLine(nd.design, in);
  ASSERT_TRUE(f.ok()) << f.problem;
  const std::vector<CutRow> cuts = CutList(f);
  const CutRow& port = Row(cuts, "Port board");
  // The slot passes through the back panel, whose thickness counts towards the port's length: with
  // an 18 mm panel, a port of 150 mm leaves a board of 132 mm.
  EXPECT_NEAR(port.lengthMm + f.panelMm, nd.design.PipeData[PortLengthSlot] * 1000.0, 1e-9);
  EXPECT_NEAR(port.widthMm, f.innerWidth, 1e-9);
  // The back panel gives up the height of the slot.
  EXPECT_NEAR(Row(cuts, "Back").lengthMm, f.innerHeight - f.portHeight, 1e-9);
  const std::string svg = SvgText(SideView(f, English()), "t");
  // The angle brackets tie a match to the whole content of an element, so a longer text holding
  // the same words does not count.
  for (const std::string& text : {std::string(">port<"), std::string(">2 drivers, series<"),
                                  ">" + ShowNumber(f.DriverCentreY(0), 25.4, 2, 1) + "<",
                                  ">" + ShowNumber(f.DriverCentreY(1), 25.4, 2, 1) + "<",
                                  "Port slot " + ShowNumber(f.portHeight, 25.4, 2, 1) + " in high",
                                  "Port length " + ShowNumber(f.portLength, 25.4, 2, 1) + " in"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg.find(">driver<"), std::string::npos);
  std::size_t drivers = 0;
  // The comparison adds 1 for each shape drawn in the driver's ink and 0 for the others.
  for (const Shape& s : SideView(f, Units{}).shapes) drivers += s.ink == Ink::Driver;
  EXPECT_EQ(drivers, 2u * 2u);  // each a cone and a magnet
}

// Without a port, the port's length is no board; one driver's wiring is nothing to draw: the
// files are the plain design's, whatever those slots hold.
TEST(BuildFiles, OnePortlessDriverIgnoresThePortLengthAndTheWiring) {
  Design plain = StartupDesign();
  // The area of 0 is what makes this design portless, while the length of 0.3 m and the series
  // flag stay in their slots.
  Design kept = WithPort(WithDrivers(plain, 1, true), 0, 0.3);
  for (int runs = 1; runs <= 3; ++runs) {
    BuildInputs in;
    in.runs = runs;
    const FoldLayout a = LayOutLine(plain, in), b = LayOutLine(kept, in);
    ASSERT_TRUE(a.ok()) << a.problem;
    EXPECT_EQ(SvgText(SideView(a, Units{}), "t"), SvgText(SideView(b, Units{}), "t"));
    EXPECT_EQ(CutListCsv(CutList(a), Units{}), CutListCsv(CutList(b), Units{}));
    EXPECT_EQ(ScadModelText(a, "t"), ScadModelText(b, "t"));
  }
}

// Valid against the SVG 1.1 DTD, which the set-up installs; without it, well-formed at least.
TEST(BuildFiles, TheSideViewIsValidSvg) {
  DUCTON_NEED_TOOL("xmllint");
  const std::string dtd = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd";
  const bool haveDtd = std::ifstream(dtd).good();
  // The --nonet option keeps xmllint from fetching a DTD over the network, so the check depends
  // only on the local file.
  const std::string check = "xmllint --noout --nonet " + (haveDtd ? "--dtdvalid " + dtd : "");
  for (const NamedDesign& nd : EveryDesign()) {
    const FoldLayout f = LayOutLine(nd.design, BuildInputs{});
    ASSERT_TRUE(f.ok()) << nd.name << ": " << f.problem;
    const std::string path = TempPath("view.svg");
    // The title holds markup characters and quotes on purpose: unless SvgText escapes them, the
    // file is not even well-formed.
    Write(path, SvgText(SideView(f, Units{}), nd.name + " <&> \"side\""));
    const ToolOutcome o = RunTool(check + " " + path);
    EXPECT_EQ(o.code, 0) << nd.name << ": " << o.output;
    std::remove(path.c_str());
  }
  // Skipping comes after the loop, so every design has been parsed by then and a failure found
  // there still counts.
  if (!haveDtd) GTEST_SKIP() << "only well-formedness: " << dtd << " is missing (w3c-sgml-lib)";
}

TEST(BuildFiles, TheModelRendersToTheBoardsVolume) {
  DUCTON_NEED_TOOL("openscad");
  const std::vector<NamedDesign> table = EveryDesign();
  // Four designs stand for the table: linear, exponential, chamber and stub, and the last ported
  // one. Inserting a design into the tables shifts these positions.
  for (const std::size_t i : {std::size_t{0}, std::size_t{3}, std::size_t{8}, table.size() - 1}) {
    BuildInputs in;
    in.runs = 3;
    const FoldLayout f = LayOutLine(table[i].design, in);
    ASSERT_TRUE(f.ok()) << f.problem;
    const std::string scad = TempPath("model.scad"), stl = TempPath("model.stl");
    Write(scad, ScadModelText(f, table[i].name));
    ASSERT_EQ(std::system(("openscad -o " + stl + " " + scad + " >/dev/null 2>&1").c_str()), 0);
    // OpenSCAD joins the boards into one solid, so boards that overlapped would lose volume here.
    // The tolerance is relative, one part in 100,000 of the boards' volume.
    EXPECT_NEAR(AsciiStlVolume(FileText(stl)), BoardsVolumeMm3(f), 1e-5 * BoardsVolumeMm3(f))
        << table[i].name;
    std::remove(scad.c_str());
    std::remove(stl.c_str());
  }
}

}  // namespace
}  // namespace ducton
