#include "workshop/fold_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "workshop/fold_boards.h"
#include "workshop/fold_path.h"
#include "workshop/layout_checks.h"

namespace ducton {
namespace {

constexpr double kFrameToPiston = 1.25;  // a cone driver's frame is about this much wider
constexpr double kTargetShape = 2.5;     // outer height over outer depth
constexpr int kMaxIterations = 200;

// The chamber as deep as its volume needs at the frame's height, but at least two boards deep;
// a small chamber is then lower than the frame.
void PlaceChamberDepth(FoldLayout& f, const Design& d) {
  const double volumeMm3 = d.PipeData[ChamberSlot] * 1e6;
  if (!(volumeMm3 > 0.0)) return;
  f.chamberDepth = std::max(volumeMm3 / (f.innerWidth * f.frameMm), 2.0 * f.panelMm);
  f.chamberTop = volumeMm3 / (f.innerWidth * f.chamberDepth);  // its height, until placed
}

// The driver's centre where the stub ends, but low enough for its frame (and the chamber around
// it) under the top panel; a chamber that would leave less than a board above it goes up to the
// top panel.
void PlaceDriver(FoldLayout& f) {
  const double chamberHeight = f.chamberTop;
  const double fromTop = std::max({f.profile.stubMm, f.frameMm / 2.0, chamberHeight / 2.0});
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
  if (f.driverY < std::max(path.YEnd(1), f.frameMm / 2.0) && f.runs > 1)
    return "The driver does not fit on the front of the first run: choose fewer runs.";
  if (f.driverY < f.frameMm / 2.0)
    return "The driver does not fit on the front of the run: the line is too short.";
  if (f.chamberDepth > 0.0 && f.chamberBottom < f.panelMm)
    return "The chamber does not fit above the bottom panel: choose fewer runs.";
  return {};
}

// Far beyond a cabinet's sizes (a line hundreds of metres wide and a hair deep) the boards can
// no longer follow the profile; that is said rather than drawn.
std::string CheckDrawnLine(const FoldLayout& f, const Design& d) {
  const VolumeCheck c = CheckVolumes(f, d);
  const double lengthPercent = 100.0 * (c.centreLineMm - c.pipeMm) / c.pipeMm;
  const bool lengthKept = std::fabs(lengthPercent) <= 100.0 * kDrawnLengthTolerance;
  if (lengthKept && std::fabs(c.differencePercent) <= kDrawnVolumeTolerancePercent) return {};
  char off[48];
  std::snprintf(off, sizeof off, "%s %+.1f %%", lengthKept ? "volume" : "length",
                lengthKept ? c.differencePercent : lengthPercent);
  return std::string("The boards cannot follow this profile closely enough (the drawn line's ") +
         off + "): try another width or number of runs.";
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
  PlaceChamberDepth(f, d);

  FoldPath path(f);
  for (int i = 0; i < kMaxIterations && path.Step(); ++i) {
  }
  path.Finish();
  PlaceDriver(f);
  f.problem = CheckFit(f, path);
  if (!f.ok()) return f;
  AddBoards(f, path);
  f.problem = CheckDrawnLine(f, d);
  return f;
}

int ChooseRuns(const Design& d, const BuildInputs& in) {
  int best = 0;
  double bestMiss = std::numeric_limits<double>::infinity();
  for (int runs = 1; runs <= kMaxRuns; ++runs) {
    const FoldLayout f = LayOutRuns(d, in, runs);
    if (!f.ok()) continue;
    const double miss = std::fabs(f.OuterHeight() / f.OuterDepth() - kTargetShape);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = runs;
    }
  }
  return best;
}

FoldLayout LayOutLine(const Design& d, const BuildInputs& in) {
  if (in.runs != 0) return LayOutRuns(d, in, in.runs);
  const int runs = ChooseRuns(d, in);
  // With no count that fits, the one-run layout says why.
  return LayOutRuns(d, in, runs == 0 ? 1 : runs);
}

}  // namespace ducton
