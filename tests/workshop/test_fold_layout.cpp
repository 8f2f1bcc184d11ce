#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "design_table.h"
#include "engine/drivers.h"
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

const Board* Named(const FoldLayout& f, const std::string& name) {
  for (const Board& b : f.boards)
    if (b.name == name) return &b;
  return nullptr;
}

// The port is the slot left in the back panel, on the panel the line ends at, and the board
// that carries it on inward: the slot's height times the width is the port's area, the panel
// and the board its length. The line ends at the back panel; what the port takes of its last
// stretch is the port's share of the volume check, and the rest is the boards' miss, as the
// line's without a port.
TEST(FoldLayout, AnEndPortIsASlotThroughTheBackPanelAndItsBoard) {
  for (const NamedDesign& nd : PortedDesignTable()) {
    bool laidOut = false;
    for (int runs = 1; runs <= kMaxRuns; ++runs) {
      SCOPED_TRACE(nd.name + ", " + std::to_string(runs) + " runs");
      BuildInputs in;
      in.runs = runs;
      const FoldLayout f = LayOutLine(nd.design, in);
      if (!f.ok()) {
        EXPECT_TRUE(f.problem.find("choose fewer runs") != std::string::npos ||
                    f.problem.find("port does not fit") != std::string::npos)
            << f.problem;
        continue;
      }
      laidOut = true;
      const double area = nd.design.PipeData[PortAreaSlot] * 100.0;
      const double length = nd.design.PipeData[PortLengthSlot] * 1000.0;
      const double t = f.panelMm, h = f.innerHeight, w = f.innerWidth;
      EXPECT_NEAR(f.portHeight * w, area, 1e-9 * area);
      const Board* back = Named(f, "Back");
      ASSERT_NE(back, nullptr);
      EXPECT_NEAR(back->dy, h - f.portHeight, 1e-9);
      EXPECT_NEAR(back->y, f.exitAtBottom ? f.portHeight : 0.0, 1e-9);
      const Board* board = Named(f, "Port board");
      ASSERT_EQ(board != nullptr, length > t + 1e-9);
      if (board) {
        EXPECT_NEAR(t + board->dx, length, 1e-9);
        EXPECT_NEAR(board->x + board->dx, f.innerDepth, 1e-9);
        EXPECT_NEAR(board->y, f.exitAtBottom ? f.portHeight : h - f.portHeight - t, 1e-9);
      }
      EXPECT_NEAR(f.centreLine.back().to.x, f.innerDepth, 1e-9);

      const VolumeCheck c = CheckVolumes(f, nd.design);
      EXPECT_NEAR(c.portL, area * length * 1e-6, 1e-12);
      const double boardLength = board ? board->dx : 0.0;
      EXPECT_NEAR(c.portRoomL, boardLength * (f.portHeight + t) * w * 1e-6, 1e-12);
      EXPECT_NEAR(c.centreLineMm, c.pipeMm, 0.01 * c.pipeMm);
      Design portless = nd.design;
      portless.PipeData[PortAreaSlot] = 0.0;
      const double boardsMiss = CheckVolumes(LayOutLine(portless, in), portless).differencePercent;
      EXPECT_NEAR(c.differencePercent + 100.0 * c.portRoomL / c.modelL, boardsMiss, 0.05);
      for (int i = 1; i <= kElements; ++i) {
        const double want = f.profile.areaMm2[i];
        const double got = DrawnAreaMm2(f, f.profile.ElementPosition(i));
        EXPECT_NEAR(got, want, 0.02 * want) << "element " << i;
      }
    }
    EXPECT_TRUE(laidOut) << nd.name;
  }
}

TEST(FoldLayout, APortThatCannotBeBuiltIsRefused) {
  struct Case {
    const char* name;
    Design design;
    double panelMm;
    const char* problem;
  };
  const Design straight = WithTaper(StartupDesign(), Linear, 360);
  const Case cases[] = {
      {"shorter than the panel", WithPort(straight, 20, 0.012), 18.0,
       "The end port is shorter than the back panel is thick: choose thinner panels."},
      {"as long as a thinner panel", WithPort(straight, 20, 0.012), 12.0, ""},
      {"longer than the tapered line's end is deep", WithPort(StartupDesign(), 50, 0.1), 18.0,
       "The end port does not fit in the line's end: try a narrower width, another number of "
       "runs or a shorter port."},
      {"too high for the straight line's end", WithPort(straight, 340, 0.1), 18.0,
       "The end port does not fit in the line's end: try a narrower width, another number of "
       "runs or a shorter port."},
  };
  for (const Case& c : cases) {
    BuildInputs in;
    in.panelMm = c.panelMm;
    in.runs = 2;
    EXPECT_EQ(LayOutLine(c.design, in).problem, c.problem) << c.name;
  }
}

// Several drivers stand one above the other on the baffle, a frame apart, round where one would
// be; a chamber behind them is as high as their frames. More than the first run can carry are
// refused as one driver too large is.
TEST(FoldLayout, SeveralDriversStandOnTheBaffleAFrameApart) {
  struct Case {
    const char* name;
    Design design;
    int runs;
  };
  const Design start = StartupDesign();
  const Case cases[] = {
      {"two in a straight line", WithDrivers(start, 2, false), 1},
      {"three in series below a long stub", WithDrivers(WithChamberAndStub(start, 0, 0.6), 3, true),
       1},
      {"two round a chamber", WithDrivers(WithChamberAndStub(start, 6.0, 0), 2, false), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildInputs in;
    in.runs = c.runs;
    const FoldLayout f = LayOutLine(c.design, in);
    ASSERT_TRUE(f.ok()) << f.problem;
    Design one = c.design;
    one.DriverData[DriverCountSlot] = 1;
    const FoldLayout single = LayOutLine(one, in);
    const int n = DriverCount(c.design);
    ASSERT_EQ(f.drivers, n);
    EXPECT_EQ(f.driversInSeries, DriversInSeries(c.design));
    const double throatY = f.innerHeight - f.profile.stubMm;
    const double middle = std::min(throatY, f.innerHeight - n * f.frameMm / 2.0);
    EXPECT_NEAR(f.driverY, middle, 1e-9);
    EXPECT_NEAR(f.DriverCentreY(0) + f.frameMm / 2.0 - f.DriverCentreY(n - 1) + f.frameMm / 2.0,
                n * f.frameMm, 1e-9);
    EXPECT_LE(f.DriverCentreY(0) + f.frameMm / 2.0, f.innerHeight + 1e-9);
    if (c.design.PipeData[ChamberSlot] > 0.0) {
      const double volume = f.chamberDepth * (f.chamberTop - f.chamberBottom) * f.innerWidth;
      EXPECT_NEAR(volume, c.design.PipeData[ChamberSlot] * 1e6, 1e-6 * volume);
      EXPECT_NEAR(f.chamberTop - f.chamberBottom, n * f.frameMm, 1e-9);
      EXPECT_GT(single.chamberDepth, f.chamberDepth);
    }
  }
  BuildInputs in;
  in.runs = 3;
  ASSERT_TRUE(LayOutLine(StartupDesign(), in).ok());
  EXPECT_EQ(LayOutLine(WithDrivers(StartupDesign(), 8, true), in).problem,
            "The drivers do not fit on the front of the first run: choose fewer runs.");
  in.runs = 1;
  EXPECT_EQ(
      LayOutLine(WithDrivers(WithChamberAndStub(StartupDesign(), 0, 1.5), 8, true), in).problem,
      "The drivers do not fit on the front of the run: the line is too short.");
}

}  // namespace
}  // namespace ducton
