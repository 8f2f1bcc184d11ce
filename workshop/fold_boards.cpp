#include "workshop/fold_boards.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ducton {
namespace {

struct Span {
  double lo, hi;
};

// The face over the span, at every height where the walls may bend, cut into straight boards.
FacePolyline Face(const FoldPath& path, int run, Span span) {
  std::vector<Point> points{{path.Back(run, span.lo), span.lo}};
  for (double y : path.WallHeights(run))
    if (y > span.lo && y < span.hi) points.push_back({path.Back(run, y), y});
  points.push_back({path.Back(run, span.hi), span.hi});
  return SimplifiedFace(points, kFaceToleranceMm);
}

// "a" to "z", then "aa", "ab" ...: a profile of many bends has more pieces than letters.
std::string PieceLetters(std::size_t i) {
  std::string letters(1, static_cast<char>('a' + i % 26));
  if (i >= 26) letters.insert(letters.begin(), static_cast<char>('a' + (i / 26 - 1) % 26));
  return letters;
}

// One board per straight piece within the span, named from the bottom: "Partition 1" alone,
// else "Partition 1a", "Partition 1b" ...; "Liner", else "Liner a" ...
void AddPieces(FoldLayout& f, const FacePolyline& face, Span span, BoardRole role,
               const std::string& name) {
  std::vector<std::pair<Point, Point>> pieces;
  for (std::size_t i = 1; i < face.points.size(); ++i) {
    const Point a = face.points[i - 1], b = face.points[i];
    if (a.y >= span.lo && b.y <= span.hi) pieces.emplace_back(a, b);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto [a, b] = pieces[i];
    Board board;
    const bool numbered = std::isdigit(static_cast<unsigned char>(name.back()));
    board.name = pieces.size() == 1 ? name : name + (numbered ? "" : " ") + PieceLetters(i);
    board.role = role;
    board.x = a.x;
    board.y = a.y;
    board.dx = f.panelMm;
    board.dy = b.y - a.y;
    board.dz = f.innerWidth;
    board.lean = (b.x - a.x) / (b.y - a.y);
    f.boards.push_back(board);
  }
}

// The whole height's face, bent where the board ends too: beyond the board it is the wall the
// fold's column keeps to.
FacePolyline WholeFace(const FoldPath& path, int run, double end) {
  FacePolyline lower = Face(path, run, {0.0, end});
  const FacePolyline upper = Face(path, run, {end, path.Height()});
  lower.points.insert(lower.points.end(), upper.points.begin() + 1, upper.points.end());
  return lower;
}

Board Box(const std::string& name, BoardRole role, double x, double y, double dx, double dy,
          const FoldLayout& f) {
  Board b;
  b.name = name;
  b.role = role;
  b.x = x;
  b.y = y;
  b.dx = dx;
  b.dy = dy;
  b.dz = f.innerWidth;
  return b;
}

void AddPartitions(FoldLayout& f, const FoldPath& path) {
  for (int k = 1; k < f.runs; ++k) {
    const double gap = f.gaps[k - 1];
    const Span span = f.FoldAtBottom(k) ? Span{gap, f.innerHeight} : Span{0.0, f.innerHeight - gap};
    f.partitions.push_back(WholeFace(path, k, f.FoldAtBottom(k) ? span.lo : span.hi));
    AddPieces(f, f.partitions.back(), span, BoardRole::Partition, "Partition " + std::to_string(k));
  }
}

// The liner stands on the duct board, whose underside goes on with the taper to the slot.
void AddLinerAndDuct(FoldLayout& f, const FoldPath& path) {
  if (!path.Liner()) return;
  const double t = f.panelMm, h = f.innerHeight, d = f.innerDepth;
  auto level = [&](double fromPanel) { return f.exitAtBottom ? fromPanel : h - fromPanel; };
  const double near = path.Back(f.runs, level(f.exitLeaves + t));
  // The section is straight in x, so the duct's top under the liner's foot is highest at an end.
  const double foot = std::max(path.ExitSection(near - t), path.ExitSection(near + 2 * t)) + t;
  const double x = path.Back(f.runs, level(foot));
  const Span span = f.exitAtBottom ? Span{foot, h} : Span{0.0, h - foot};
  f.liner = WholeFace(path, f.runs, f.exitAtBottom ? span.lo : span.hi);
  AddPieces(f, f.liner, span, BoardRole::Liner, "Liner");
  f.ductFromX = x;
  f.ductFromSection = path.ExitSection(x);
  f.ductToSection = path.ExitSection(d);
  const double rise = (f.ductToSection - f.ductFromSection) / (d - x);
  Board duct = Box("Exit duct", BoardRole::ExitDuct, x,
                   f.exitAtBottom ? f.ductFromSection : h - f.ductFromSection - t, d - x, t, f);
  duct.rise = f.exitAtBottom ? rise : -rise;
  f.boards.push_back(duct);
}

void AddChamber(FoldLayout& f) {
  if (f.chamberDepth <= 0.0) return;
  const double t = f.panelMm, h = f.innerHeight, wallX = f.chamberDepth - t;
  f.boards.push_back(
      Box("Chamber wall, lower", BoardRole::ChamberWall, wallX, 0.0, t, f.chamberBottom, f));
  f.boards.push_back(
      Box("Chamber floor", BoardRole::ChamberFloor, 0.0, f.chamberBottom - t, wallX, t, f));
  if (f.chamberTop >= h) return;
  f.boards.push_back(Box("Chamber wall, upper", BoardRole::ChamberWall, wallX, f.chamberTop, t,
                         h - f.chamberTop, f));
  f.boards.push_back(Box("Chamber top", BoardRole::ChamberTop, 0.0, f.chamberTop, wallX, t, f));
}

// Sides over everything, top and bottom between them, front and back between top and bottom.
void AddPanels(FoldLayout& f) {
  const double t = f.panelMm, h = f.innerHeight, d = f.innerDepth, w = f.innerWidth;
  for (double z : {-t, w}) {
    Board side = Box("Side", BoardRole::Side, -t, -t, d + 2 * t, h + 2 * t, f);
    side.z = z;
    side.dz = t;
    f.boards.push_back(side);
  }
  f.boards.push_back(Box("Top", BoardRole::Top, -t, h, d + 2 * t, t, f));
  f.boards.push_back(Box("Bottom", BoardRole::Bottom, -t, -t, d + 2 * t, t, f));
  f.boards.push_back(Box("Front baffle", BoardRole::Front, -t, 0.0, t, h, f));
  const double e = f.HasPort() ? f.portHeight : f.exitHeight;
  f.boards.push_back(Box("Back", BoardRole::Back, d, f.exitAtBottom ? e : 0.0, t, h - e, f));
}

// The board that lengthens the port past the back panel: the slot's far side.
void AddPortBoard(FoldLayout& f) {
  const double length = f.PortBoardLength();
  if (!f.HasPort() || !(length > 0.0)) return;
  const double t = f.panelMm, y = f.exitAtBottom ? f.portHeight : f.innerHeight - f.portHeight - t;
  f.boards.push_back(
      Box("Port board", BoardRole::PortBoard, f.innerDepth - length, y, length, t, f));
}

}  // namespace

void AddBoards(FoldLayout& f, const FoldPath& path) {
  AddPanels(f);
  AddPartitions(f, path);
  AddLinerAndDuct(f, path);
  AddChamber(f);
  AddPortBoard(f);
}

}  // namespace ducton
