#pragma once
// The line folded into a cabinet: vertical runs side by side from the front baffle backwards,
// joined by 180-degree folds round the partitions' ends, each run as deep as the element areas
// along it divided by the width, so the taper is cut into the partitions.
//
// Side-view coordinates, mm: x from the front baffle's inside face backwards, y up from the
// bottom panel's inside face, z across from the left side's inside face. The path starts at
// the closed end, the top of the first run under the top panel; the stub is the closed part of
// that run above the driver, which sits on the front baffle. Runs 1, 3, 5 go down, 2, 4, 6 up.
// The path is counted along the centre line, midway between a run's walls. A fold turns at
// right angles: down the column to half the depth where it leaves it, across to half the depth
// where it enters the next column, and up. Across, the section is the height under the line
// between those two depths, so the taper goes on through the fold; the gap under the
// partition's end is the depth at the fold's middle. The line leaves through a slot in the back
// panel at the end of the last run, as high as the exit is deep; the path ends at the back
// panel's outside face. Where the last run's back is not straight up, a liner board follows it
// and a sloping duct board, whose underside keeps the taper to the slot, closes the space
// behind it. A coupling chamber is a box between the front baffle and the first run, around the
// driver, open to the run over its height. Several drivers stand one above the other on the
// baffle, a frame apart, their middle where one driver would be. An end port is a slot through
// the back panel where the exit would be, as wide as the line and as high as its area needs,
// on the panel the line ends at; a port longer than the panel goes on inward under (or over) a
// port board, into the line's last stretch. The line then ends at the port's inner mouth, and
// the port's air is not the line's.

#include <string>
#include <vector>

#include "engine/design.h"
#include "workshop/build_inputs.h"
#include "workshop/line_profile.h"
#include "workshop/polyline.h"

namespace ducton {

// How far a board may stray from the face the profile asks for; a wall straighter than this is
// one straight board.
constexpr double kFaceToleranceMm = 0.25;
// How far the drawn line may differ from the model: its centre line from the pipe's length (a
// share), the air it holds from the model's total volume (per cent). A layout beyond either
// is refused.
constexpr double kDrawnLengthTolerance = 0.01;
constexpr double kDrawnVolumeTolerancePercent = 2.0;

enum class BoardRole {
  Side,
  Top,
  Bottom,
  Front,
  Back,
  Partition,
  Liner,
  ExitDuct,
  ChamberWall,
  ChamberFloor,
  ChamberTop,
  PortBoard
};

// A box in the cabinet, sheared along x as it rises when it leans. (x, y, z) is its corner
// nearest the front, bottom and left; dx its horizontal thickness (or length, lying), dy its
// height, dz its extent across.
struct Board {
  std::string name;
  BoardRole role = BoardRole::Partition;
  double x = 0, y = 0, z = 0;
  double dx = 0, dy = 0, dz = 0;
  double lean = 0;  // x gained per mm of rise (upright boards)
  double rise = 0;  // y gained per mm along x (lying boards)
  double VolumeMm3() const { return dx * dy * dz; }
  bool Upright() const;  // stands on its end: its length is its rise
};

// Where the path runs: straight in a run, or a leg of a fold or of the exit.
enum class LegKind { Run, FoldUpright, FoldAcross, ExitUpright, ExitAcross };

struct CentreLeg {
  LegKind kind = LegKind::Run;
  int run = 1;  // the run whose column it is in (upright legs), or the fold's first run
  Point from, to;
};

struct FoldLayout {
  std::string problem;  // empty when the line is laid out
  LineProfile profile;
  double panelMm = 0;
  int runs = 0;
  double innerHeight = 0, innerDepth = 0, innerWidth = 0;
  double pistonMm = 0, frameMm = 0;  // the driver; its frame taken as 1.25 times the piston
  double driverY = 0;                // the driver's centre on the front baffle (the drivers')
  int drivers = 1;
  bool driversInSeries = false;
  double chamberDepth = 0;  // front baffle to the first run (0: no chamber)
  double chamberBottom = 0, chamberTop = 0;
  bool exitAtBottom = true;
  double exitHeight = 0;  // the slot through the back panel: the exit's depth
  double exitLeaves = 0;  // the last column's depth where the path turns towards the exit
  double portHeight = 0;  // the end port's slot, 0 without a port
  double portLength = 0;  // through the back panel and along the port board
  // The duct board's underside, measured from the panel the exit lies on: from ductFromX to the
  // back panel; no duct without a liner.
  double ductFromX = 0, ductFromSection = 0, ductToSection = 0;
  std::vector<double> gaps;  // fold k (1..runs-1) at index k-1
  // Front faces over the whole height, partition k at index k-1: the boards where they stand,
  // beyond them the wall a fold's column keeps to.
  std::vector<FacePolyline> partitions;
  FacePolyline liner;  // the same; no points: the back panel is the wall
  std::vector<Board> boards;
  std::vector<CentreLeg> centreLine;  // from the closed end to the exit

  bool ok() const { return problem.empty(); }
  bool HasLiner() const { return !liner.points.empty(); }
  double OuterHeight() const { return innerHeight + 2 * panelMm; }
  double OuterDepth() const { return innerDepth + 2 * panelMm; }
  double OuterWidth() const { return innerWidth + 2 * panelMm; }
  bool FoldAtBottom(int fold) const { return fold % 2 == 1; }
  bool HasPort() const { return portHeight > 0.0; }
  // The port's inner mouth, where the line ends: the back panel's inside face less the board.
  double PortInnerX() const { return innerDepth - (portLength - panelMm); }
  double PortBoardLength() const { return portLength - panelMm; }
  // Driver i (0 the top one) on the baffle.
  double DriverCentreY(int i) const { return driverY + ((drivers - 1) / 2.0 - i) * frameMm; }
};

// Lays out the design with those inputs; with inputs.runs 0, chooses the count (ChooseRuns).
FoldLayout LayOutLine(const Design& d, const BuildInputs& inputs);
// The layout of exactly `runs` runs.
FoldLayout LayOutRuns(const Design& d, const BuildInputs& inputs, int runs);
// Of the counts that lay out, the one whose outer height is nearest 2.5 times the outer depth.
int ChooseRuns(const Design& d, const BuildInputs& inputs);

}  // namespace ducton
