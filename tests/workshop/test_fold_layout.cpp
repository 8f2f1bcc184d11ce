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

}  // namespace
}  // namespace ducton
