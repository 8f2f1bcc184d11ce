#include "workshop/fold_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/drivers.h"
#include "engine/end_port.h"
#include "workshop/fold_boards.h"
#include "workshop/fold_path.h"
#include "workshop/layout_checks.h"

namespace ducton {
namespace {

constexpr double kFrameToPiston = 1.25;  // a cone driver's frame is about this much wider
constexpr double kTargetShape = 2.5;     // outer height over outer depth
constexpr int kMaxIterations = 200;

double DriversHeight(const FoldLayout& f) { return f.drivers * f.frameMm; }

// The chamber as deep as its volume needs at the frames' height, but at least two boards deep;
// a small chamber is then lower than the frames.
void PlaceChamberDepth(FoldLayout& f, const Design& d) {
  const double volumeMm3 = d.PipeData[ChamberSlot] * 1e6;
  if (!(volumeMm3 > 0.0)) return;
  f.chamberDepth = std::max(volumeMm3 / (f.innerWidth * DriversHeight(f)), 2.0 * f.panelMm);
  f.chamberTop = volumeMm3 / (f.innerWidth * f.chamberDepth);  // its height, until placed
}

// The driver's centre where the stub ends, but low enough for its frame (the drivers' frames,
// and the chamber around them) under the top panel; a chamber that would leave less than a
// board above it goes up to the top panel.
void PlaceDriver(FoldLayout& f) {
  const double chamberHeight = f.chamberTop;
  const double fromTop = std::max({f.profile.stubMm, DriversHeight(f) / 2.0, chamberHeight / 2.0});
  f.driverY = f.innerHeight - fromTop;
  if (f.chamberDepth <= 0.0) return;
  f.chamberBottom = f.driverY - chamberHeight / 2.0;
  f.chamberTop = f.driverY + chamberHeight / 2.0;
  if (f.innerHeight - f.chamberTop < f.panelMm) {
    f.chamberTop = f.innerHeight;
    f.chamberBottom = f.innerHeight - chamberHeight;
  }
}

std::string CheckFit(const FoldLayout& f, const FoldPath& path) {
  for (int k = 1; k <= f.runs; ++k) {
    const double rise =
        path.Down(k) ? path.YStart(k) - path.YEnd(k) : path.YEnd(k) - path.YStart(k);
    if (rise > 0.0) continue;
    if (f.runs == 1) return "The line is too short for one run.";
    return "The line is too short for " + std::to_string(f.runs) + " runs: choose fewer runs.";
  }
  const double lowest = f.DriverCentreY(f.drivers - 1);
  const std::string driver = f.drivers == 1 ? "The driver does not" : "The drivers do not";
  if (lowest < std::max(path.YEnd(1), f.frameMm / 2.0) && f.runs > 1)
    return driver + " fit on the front of the first run: choose fewer runs.";
  if (lowest < f.frameMm / 2.0)
    return driver + " fit on the front of the run: the line is too short.";
  if (f.chamberDepth > 0.0 && f.chamberBottom < f.panelMm)
    return "The chamber does not fit above the bottom panel: choose fewer runs.";
  return {};
}

// Far beyond a cabinet's sizes (a line hundreds of metres wide and a hair deep) the boards can
// no longer follow the profile; that is said rather than drawn. What an end port takes of the
// line is the port's, not the boards' miss: the volume check names it.
std::string CheckDrawnLine(const FoldLayout& f, const Design& d) {
  const VolumeCheck c = CheckVolumes(f, d);
  const double lengthPercent = 100.0 * (c.centreLineMm - c.pipeMm) / c.pipeMm;
  const bool lengthKept = std::fabs(lengthPercent) <= 100.0 * kDrawnLengthTolerance;
  const double boardsPercent = c.differencePercent + 100.0 * c.portRoomL / c.modelL;
  if (lengthKept && std::fabs(boardsPercent) <= kDrawnVolumeTolerancePercent) return {};
  char off[48];
  std::snprintf(off, sizeof off, "%s %+.1f %%", lengthKept ? "volume" : "length",
                lengthKept ? boardsPercent : lengthPercent);
  return std::string("The boards cannot follow this profile closely enough (the drawn line's ") +
         off + "): try another width or number of runs.";
}

void PlaceEndPort(FoldLayout& f, const Design& d) {
  if (!HasPort(d)) return;
  f.portHeight = d.PipeData[PortAreaSlot] * 100.0 / f.innerWidth;  // sq cm to sq mm
  f.portLength = d.PipeData[PortLengthSlot] * 1000.0;
}

// The port goes through the back panel, so it is no shorter than that; its board must lie in
// the line's end (under the exit duct, if there is one) and leave a way round its inner end at
// least as high as the slot, so that the line's air reaches the port's mouth unthrottled.
std::string CheckEndPort(const FoldLayout& f) {
  if (!f.HasPort()) return {};
  if (f.portLength < f.panelMm)
    return "The end port is shorter than the back panel is thick: choose thinner panels.";
  const double board = f.PortBoardLength() > 0.0 ? f.panelMm : 0.0;
  const double top = f.portHeight + board;  // above the panel the line ends at
  bool fits = !f.HasLiner() || top <= std::min(f.ductFromSection, f.ductToSection);
  const FacePolyline* front = f.runs > 1 ? &f.partitions[f.runs - 2] : nullptr;
  std::vector<double> ys{0.0, top};
  if (front)
    for (const Point& p : front->points) ys.push_back(f.exitAtBottom ? p.y : f.innerHeight - p.y);
  for (double fromPanel : ys) {
    if (fromPanel < 0.0 || fromPanel > top) continue;
    const double y = f.exitAtBottom ? fromPanel : f.innerHeight - fromPanel;
    fits = fits && f.PortInnerX() - DrawnFront(f, f.runs, y) >= f.portHeight;
  }
  if (fits) return {};
  return "The end port does not fit in the line's end: try a narrower width, another number "
         "of runs or a shorter port.";
}

bool Usable(const Design& d, const BuildInputs& in, double width) {
  const double values[] = {width,
                           in.panelMm,
                           d.PipeData[ThroatSlot],
                           d.PipeData[ExitSlot],
                           d.PipeData[LengthSlot],
                           d.DriverData[DiameterSlot]};
  for (double v : values)
    if (!(v > 0.0) || !std::isfinite(v)) return false;
  return true;
}

}  // namespace

bool Board::Upright() const {
  return role == BoardRole::Front || role == BoardRole::Back || role == BoardRole::Partition ||
         role == BoardRole::Liner || role == BoardRole::ChamberWall || role == BoardRole::Side;
}

FoldLayout LayOutRuns(const Design& d, const BuildInputs& in, int runs) {
  FoldLayout f;
  f.runs = runs;
  f.panelMm = in.panelMm;
  f.innerWidth = WidthMm(in, d);
  if (runs < 1 || runs > kMaxRuns) {
    f.problem = "The line is folded into 1 to 6 runs.";
    return f;
  }
  if (!Usable(d, in, f.innerWidth)) {
    f.problem =
        "The width, the panels, the pipe's length and areas and the driver's diameter "
        "must be positive numbers.";
    return f;
  }
  f.profile = MakeLineProfile(d, f.innerWidth);
  f.pistonMm = d.DriverData[DiameterSlot];
  f.frameMm = kFrameToPiston * f.pistonMm;
  f.exitAtBottom = runs % 2 == 1;
  f.exitHeight = f.profile.DepthAt(f.profile.LengthMm());
  f.drivers = DriverCount(d);
  f.driversInSeries = DriversInSeries(d);
  PlaceEndPort(f, d);
  PlaceChamberDepth(f, d);

  FoldPath path(f);
  for (int i = 0; i < kMaxIterations && path.Step(); ++i) {
  }
  path.Finish();
  PlaceDriver(f);
  f.problem = CheckFit(f, path);
  if (!f.ok()) return f;
  AddBoards(f, path);
  f.problem = CheckEndPort(f);
  if (!f.ok()) return f;
  f.problem = CheckDrawnLine(f, d);
  return f;
}

namespace {

// The laid-out count whose cabinet is nearest the target shape; with none that fits, the
// one-run layout, which says why.
FoldLayout BestLayout(const Design& d, const BuildInputs& in) {
  std::optional<FoldLayout> best;
  double bestMiss = std::numeric_limits<double>::infinity();
  for (int runs = 1; runs <= kMaxRuns; ++runs) {
    FoldLayout f = LayOutRuns(d, in, runs);
    if (!f.ok()) {
      if (runs == 1) best = std::move(f);
      continue;
    }
    const double miss = std::fabs(f.OuterHeight() / f.OuterDepth() - kTargetShape);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = std::move(f);
    }
  }
  return std::move(*best);
}

}  // namespace

int ChooseRuns(const Design& d, const BuildInputs& in) {
  const FoldLayout f = BestLayout(d, in);
  return f.ok() ? f.runs : 0;
}

FoldLayout LayOutLine(const Design& d, const BuildInputs& in) {
  return in.runs != 0 ? LayOutRuns(d, in, in.runs) : BestLayout(d, in);
}

}  // namespace ducton
