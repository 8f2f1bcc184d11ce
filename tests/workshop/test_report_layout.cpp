// The design report's pages: every design and run count fits three pages, inside the margins.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "design_table.h"
#include "workshop/fold_layout.h"
#include "workshop/report_layout.h"

namespace ducton {
namespace {

// Takes each design through the whole chain: the sweep fills the results, the figures are computed
// from them, and the layout for each run count goes into a report with both. The figures do not
// depend on the folding, so they are computed once per design.
TEST(ReportLayout, EveryDesignFitsThreePagesInsideTheMargins) {
  const Units units;
  const SimSettings settings;
  auto results = std::make_unique<SweepResults>();
  std::vector<NamedDesign> designs = DesignTable();
  for (NamedDesign& nd : PortedDesignTable()) designs.push_back(nd);
  for (NamedDesign& nd : designs) {
    // One results object serves all designs, so it must be filled anew before the figures are
    // read, or they would describe the design before.
    ASSERT_TRUE(Recompute(nd.design, settings, *results).ok) << nd.name;
    const DesignFigures figures = ComputeDesignFigures(nd.design, settings, *results);
    for (int runs = 1; runs <= kMaxRuns; ++runs) {
      SCOPED_TRACE(nd.name + ", " + std::to_string(runs) + " runs");
      BuildInputs in;
      in.runs = runs;
      const FoldLayout layout = LayOutLine(nd.design, in);
      const ReportContents contents{nd.design, settings, units, figures, {}, layout, nd.name};
      const ReportLayout report = BuildReportLayout(contents);
      // A refused layout costs the report one page, but the other two must still be there.
      EXPECT_EQ(report.pages.size(), layout.ok() ? 3u : 2u);
      for (const ReportPage& page : report.pages) {
        // The y of a text is the top of its line, so the line step is added before comparing with
        // the 40 pt bottom margin.
        for (const ReportText& t : page.texts)
          EXPECT_LE(t.y + ReportLineStep(t.font), kReportHeightPt - 40) << t.text;
        for (const ReportBox& b : page.boxes) {
          EXPECT_LE(b.y + b.h, kReportHeightPt - 40);
          EXPECT_LE(b.x + b.w, kReportWidthPt - 40);
        }
      }
    }
  }
}

// Runs the pages together in order, so a row is found on whichever page it landed.
std::vector<std::string> PageTexts(const ReportLayout& report) {
  std::vector<std::string> texts;
  for (const ReportPage& page : report.pages)
    for (const ReportText& t : page.texts) texts.push_back(t.text);
  return texts;
}

// Both parts must stand in the same text, with the second somewhere after the first, so a label is
// matched together with its own value. An empty second part is found at once, which leaves only
// the label to be looked for.
bool HasLine(const std::vector<std::string>& texts, const std::string& start,
             const std::string& then) {
  for (const std::string& t : texts) {
    const std::size_t at = t.find(start);
    if (at != std::string::npos && t.find(then, at + start.size()) != std::string::npos)
      return true;
  }
  return false;
}

// The drivers' number and wiring follow the one driver's values, the port follows the exit, and
// the volume check names the port's air and what it takes of the line, in the units shown. A
// design of one driver and no port has none of these rows.
TEST(ReportLayout, TheDriversAndThePortHaveRowsOfTheirOwn) {
  struct Case {
    bool metric;
    const char* portArea;
    const char* portLength;
    const char* portAir;
  };
  // The air is area times length: 60 sq cm by 15 cm is 900 cubic cm, or 0.90 liters, which is
  // about 0.032 cu ft and shows as 0.03.
  const Case cases[] = {
      {true, "Port area - sq cm", "Port length - m", "End port's air: 0.90 liters"},
      {false, "Port area - sq in", "Port length - ft", "End port's air: 0.03 cu ft"},
  };
  const SimSettings settings;
  auto results = std::make_unique<SweepResults>();
  for (const Case& c : cases) {
    Units units;
    units.MetricUnits = c.metric;
    SetUnitFactors(units);
    for (const bool ported : {true, false}) {
      SCOPED_TRACE(std::string(c.metric ? "metric" : "English") + (ported ? ", ported" : ""));
      Design d = PortedDesignTable()[2].design;  // 60 sq cm, 0.15 m; two drivers in series
      // The portless design keeps its length of 0.15 m and its series flag, so the rows must
      // vanish because of the zero area and the single driver.
      if (!ported) d = WithPort(WithDrivers(d, 1, true), 0, 0.15);
      ASSERT_TRUE(Recompute(d, settings, *results).ok);
      const DesignFigures figures = ComputeDesignFigures(d, settings, *results);
      const FoldLayout layout = LayOutLine(d, BuildInputs{});
      ASSERT_TRUE(layout.ok()) << layout.problem;
      const std::vector<std::string> texts =
          PageTexts(BuildReportLayout({d, settings, units, figures, {}, layout, "mltl"}));
      // In English units the area becomes 60 / 6.4516, shown as 9.30, and the length 0.15 /
      // 0.3048, shown as 0.49.
      const double areaFactor = c.metric ? 1.0 : 6.4516, lengthFactor = c.metric ? 1.0 : 0.3048;
      char area[16], length[16];
      std::snprintf(area, sizeof area, "%.2f", 60.0 / areaFactor);
      std::snprintf(length, sizeof length, "%.2f", 0.15 / lengthFactor);
      // Comparing with ported tests both ways at once: the row must be there in one case and
      // absent in the other.
      EXPECT_EQ(HasLine(texts, "Number of drivers", " 2"), ported);
      EXPECT_EQ(HasLine(texts, "Wiring -", " series"), ported);
      EXPECT_EQ(HasLine(texts, c.portArea, area), ported);
      EXPECT_EQ(HasLine(texts, c.portLength, length), ported);
      EXPECT_EQ(HasLine(texts, c.portAir, ""), ported);
      EXPECT_EQ(HasLine(texts, "Taken from the line by the port: ", ""), ported);
    }
  }
}

}  // namespace
}  // namespace ducton
