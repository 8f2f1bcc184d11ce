// The design report's pages: every design and run count fits three pages, inside the margins.

#include <gtest/gtest.h>

#include <memory>

#include "design_table.h"
#include "workshop/fold_layout.h"
#include "workshop/report_layout.h"

namespace ducton {
namespace {

TEST(ReportLayout, EveryDesignFitsThreePagesInsideTheMargins) {
  const Units units;
  const SimSettings settings;
  auto results = std::make_unique<SweepResults>();
  for (NamedDesign& nd : DesignTable()) {
    ASSERT_TRUE(Recompute(nd.design, settings, *results).ok) << nd.name;
    const DesignFigures figures = ComputeDesignFigures(nd.design, settings, *results);
    for (int runs = 1; runs <= kMaxRuns; ++runs) {
      SCOPED_TRACE(nd.name + ", " + std::to_string(runs) + " runs");
      BuildInputs in;
      in.runs = runs;
      const FoldLayout layout = LayOutLine(nd.design, in);
      const ReportContents contents{nd.design, settings, units, figures, {}, layout, nd.name};
      const ReportLayout report = BuildReportLayout(contents);
      EXPECT_EQ(report.pages.size(), layout.ok() ? 3u : 2u);
      for (const ReportPage& page : report.pages) {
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

}  // namespace
}  // namespace ducton
