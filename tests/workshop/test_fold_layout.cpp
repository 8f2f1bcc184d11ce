#include <gtest/gtest.h>

#include <cmath>

#include "design_table.h"
#include "workshop/fold_layout.h"
#include "workshop/layout_checks.h"

namespace ducton {
namespace {

TEST(FoldLayout, EveryDesignAndRunCountKeepsLengthAreasAndVolume) {
  for (const NamedDesign& nd : DesignTable()) {
    for (int runs = 1; runs <= kMaxRuns; ++runs) {
      SCOPED_TRACE(nd.name + ", " + std::to_string(runs) + " runs");
      BuildInputs in;
      in.runs = runs;
      const FoldLayout f = LayOutLine(nd.design, in);
      if (!f.ok()) {
        EXPECT_GE(runs, 4) << f.problem;  // only a short line refuses many runs
        EXPECT_EQ(f.problem.find("cannot follow"), std::string::npos) << f.problem;
        continue;
      }
      const VolumeCheck c = CheckVolumes(f, nd.design);
      EXPECT_NEAR(c.centreLineMm, c.pipeMm, 0.01 * c.pipeMm);
      EXPECT_LT(std::fabs(c.differencePercent), 2.0);
      for (int i = 1; i <= kElements; ++i) {
        const double want = f.profile.areaMm2[i];
        const double got = DrawnAreaMm2(f, f.profile.ElementPosition(i));
        EXPECT_NEAR(got, want, 0.02 * want) << "element " << i;
      }
    }
  }
}

// A width far beyond a cabinet's leaves runs too shallow for the boards to follow: refused,
// never drawn with the wrong volume.
TEST(FoldLayout, ALineTooWideToDrawIsRefused) {
  for (const double width : {1e6, 1e12, 1e300}) {
    for (const int runs : {1, 3}) {
      BuildInputs in;
      in.widthMm = width;
      in.runs = runs;
      const FoldLayout f = LayOutLine(StartupDesign(), in);
      EXPECT_FALSE(f.ok()) << width << ", " << runs << " runs";
      EXPECT_EQ(f.problem.rfind("The boards cannot follow this profile closely enough", 0), 0u)
          << f.problem;
    }
  }
}

}  // namespace
}  // namespace ducton
