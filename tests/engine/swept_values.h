#pragma once
// A design swept for a test, and every value its graphs plot.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graph_values.h"
#include "engine/sweep.h"

namespace ducton {

inline SweepResults Swept(Design d, SimSettings s = {}) {
  SweepResults r;
  const SweepStatus status = Recompute(d, s, r);
  EXPECT_TRUE(status.ok) << status.message;
  return r;
}

// Bit for bit, member by member: the whole struct's padding after its flag holds anything.
inline bool SameResults(const SweepResults& a, const SweepResults& b) {
  const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return same(a.model, b.model) && same(a.ThroatVoltage, b.ThroatVoltage) &&
         same(a.SourceCurrent, b.SourceCurrent) && same(a.ExitCurrent, b.ExitCurrent) &&
         same(a.ThroatLoadImpedance, b.ThroatLoadImpedance) &&
         same(a.PathRotation, b.PathRotation) && a.solved == b.solved;
}

// Every value the seven graph series plot, in one list.
inline std::vector<double> GraphValues(const Design& d, const SimSettings& s,
                                       const SweepResults& r) {
  std::vector<double> values;
  for (const GraphSeries& g :
       {ResponseSeries(d, s, r), ExcursionSeries(s, r), ImpedanceSeries(r), GroupDelaySeries(s, r),
        ConeSeries(d, s, r), PipeSeries(d, s, r), ThroatSeries(r)}) {
    for (int k = 1; k <= g.last; ++k) values.push_back(g.value[k]);
  }
  return values;
}

}  // namespace ducton
