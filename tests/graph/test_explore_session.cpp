#include <gtest/gtest.h>

#include <memory>

#include "graph/explore_session.h"
#include "graph/graph_commands.h"

namespace ducton {
namespace {

struct Explore {
  Design design = StartupDesign();
  SimSettings settings;
  std::unique_ptr<SweepResults> results = std::make_unique<SweepResults>();
  GraphCanvas canvas;
  GraphState graph;
  int repaints = 0;

  Explore() { EXPECT_TRUE(Recompute(design, settings, *results).ok); }
  GraphContext Context() {
    return {design, settings, *results, canvas, graph, [this] { ++repaints; }};
  }
};

TEST(ExploreSession, LiveKindsAreTheGraphSetsOrTheResponse) {
  EXPECT_EQ(LiveKinds(0), std::vector<GraphKind>{GraphKind::Response});
  EXPECT_EQ(LiveKinds(kLoadedBitmapBit), std::vector<GraphKind>{GraphKind::Response});
  const std::uint32_t set = GraphBit(GraphKind::ThroatImpedance) | GraphBit(GraphKind::Excursion);
  EXPECT_EQ(LiveKinds(set),
            (std::vector<GraphKind>{GraphKind::Excursion, GraphKind::ThroatImpedance}));
}

TEST(ExploreSession, StepsDrawOverTheReferenceAndRevertRestoresIt) {
  Explore e;
  GraphContext g = e.Context();
  DrawStartupPicture(e.canvas);
  ShowGraph(g, GraphKind::Response);
  ShowGraph(g, GraphKind::Impedance);
  e.graph.GraphCurrent = false;
  const QImage reference = e.canvas.ToImage();
  const GraphState graphBefore = e.graph;
  const Design designBefore = e.design;

  ExploreSession session(g);
  const double f3Before = session.Figures().f3.hz;
  ASSERT_TRUE(session.Step(g).ok);
  EXPECT_EQ(e.canvas.ToImage(), reference);  // the same design draws the same curves again
  EXPECT_TRUE(e.graph.GraphCurrent);

  e.design.PipeData[1] = 3.0;
  e.repaints = 0;
  ASSERT_TRUE(session.Step(g).ok);
  EXPECT_EQ(e.repaints, 1);
  EXPECT_NE(e.canvas.ToImage(), reference);
  EXPECT_NE(session.Figures().f3.hz, f3Before);  // the figures follow the step
  EXPECT_EQ(e.graph.GraphSet, graphBefore.GraphSet);
  // Every reference pixel that is not white is still there: the live curves only add.
  const QImage live = e.canvas.ToImage();
  int covered = 0;
  for (int y = 0; y < reference.height(); ++y) {
    for (int x = 0; x < reference.width(); ++x) {
      if (reference.pixel(x, y) != live.pixel(x, y) && reference.pixel(x, y) != 0xffffffff) {
        ++covered;
      }
    }
  }
  EXPECT_LT(covered, 200);  // only where a live curve crosses an old one

  // A design the sweep cannot solve has no figures, and no curve of the earlier design stays.
  EXPECT_TRUE(session.HasFigures());
  e.design.DriverData[1] = 0.0;
  e.repaints = 0;
  EXPECT_FALSE(session.Step(g).ok);
  EXPECT_FALSE(session.HasFigures());
  EXPECT_EQ(e.canvas.ToImage(), reference);
  EXPECT_EQ(e.graph.GraphSet, graphBefore.GraphSet);
  EXPECT_EQ(e.repaints, 1);

  ASSERT_TRUE(session.Revert(g).ok);
  EXPECT_EQ(e.canvas.ToImage(), reference);
  EXPECT_EQ(e.graph.GraphSet, graphBefore.GraphSet);
  EXPECT_FALSE(e.graph.GraphCurrent);
  EXPECT_EQ(e.graph.TraceY, graphBefore.TraceY);
  EXPECT_EQ(e.design.DriverData, designBefore.DriverData);
  EXPECT_EQ(e.design.PipeData, designBefore.PipeData);
  EXPECT_EQ(e.design.SectionAreas, designBefore.SectionAreas);
  auto fresh = std::make_unique<SweepResults>();
  Design again = designBefore;
  ASSERT_TRUE(Recompute(again, e.settings, *fresh).ok);
  EXPECT_EQ(e.results->ThroatVoltage[40].re, fresh->ThroatVoltage[40].re);  // results match
}

// Results that are not the design's (its sweep failed before the explorer opened) give no
// figures until a step solves it.
TEST(ExploreSession, ADesignWithoutResultsStartsWithoutFigures) {
  Explore e;
  e.design.DriverData[1] = 0.0;
  ASSERT_FALSE(Recompute(e.design, e.settings, *e.results).ok);
  GraphContext g = e.Context();
  ExploreSession session(g);
  EXPECT_FALSE(session.HasFigures());
  e.design.DriverData[1] = StartupDesign().DriverData[1];
  ASSERT_TRUE(session.Step(g).ok);
  EXPECT_TRUE(session.HasFigures());
  EXPECT_GT(session.Figures().f3.hz, 10.0);
}

TEST(ExploreSession, AnEmptyCanvasGetsFreshAxesAndTheResponse) {
  Explore e;
  GraphContext g = e.Context();
  DrawStartupPicture(e.canvas);
  ExploreSession session(g);
  ASSERT_TRUE(session.Step(g).ok);
  EXPECT_EQ(e.graph.GraphSet, GraphBit(GraphKind::Response));
  EXPECT_NE(e.canvas.Pixel(PlotX(60), e.graph.TraceY[60]), kWhite);
}

}  // namespace
}  // namespace ducton
