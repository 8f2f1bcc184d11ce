#include "workshop/layout_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ducton {
namespace {

double LegLength(const CentreLeg& leg) {
  return std::hypot(leg.to.x - leg.from.x, leg.to.y - leg.from.y);
}

// The gap between partition k's lowest (or highest) board and the panel.
double DrawnGap(const FoldLayout& f, int fold) {
  const std::string name = "Partition " + std::to_string(fold);
  double lo = f.innerHeight, hi = 0.0;
  for (const Board& b : f.boards) {
    if (b.name.compare(0, name.size(), name) != 0 || b.name.size() > name.size() + 1) continue;
    lo = std::min(lo, b.y);
    hi = std::max(hi, b.y + b.dy);
  }
  return f.FoldAtBottom(fold) ? lo : f.innerHeight - hi;
}

// Every height where a drawn wall bends, with the panels' faces.
std::vector<double> DrawnHeights(const FoldLayout& f) {
  std::vector<double> ys{0.0, f.innerHeight};
  for (const FacePolyline& p : f.partitions)
    for (const Point& q : p.points) ys.push_back(q.y);
  for (const Point& q : f.liner.points) ys.push_back(q.y);
  ys.push_back(f.exitAtBottom ? f.ductFromSection : f.innerHeight - f.ductFromSection);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

// The integral of a function straight between the heights, over [lo, hi].
template <typename Width>
double Integral(const std::vector<double>& ys, double lo, double hi, Width width) {
  double sum = 0.0;
  for (std::size_t i = 1; i < ys.size(); ++i) {
    const double a = std::max(ys[i - 1], lo), b = std::min(ys[i], hi);
    if (b > a) sum += (width(a) + width(b)) / 2.0 * (b - a);
  }
  return sum;
}

double FromPanel(const FoldLayout& f, bool bottom, double y) {
  return bottom ? y : f.innerHeight - y;
}

// Across a fold or to the exit the section is as high as the boards leave it where they bound
// it (a partition's end, the duct board, the slot); within a column the fold's line between
// its depths bounds it, and the centre line runs at half that height.
double DrawnSectionAt(const FoldLayout& f, const CentreLeg& leg, Point at) {
  if (leg.kind == LegKind::FoldAcross) {
    const double face = f.partitions[leg.run - 1].At(f.FoldAtBottom(leg.run) ? 0.0 : f.innerHeight);
    if (at.x >= face && at.x <= face + f.panelMm) return DrawnGap(f, leg.run);
    return 2.0 * FromPanel(f, f.FoldAtBottom(leg.run), at.y);
  }
  if (leg.kind == LegKind::ExitAcross) {
    if (at.x >= f.innerDepth) return f.exitHeight;
    if (f.HasLiner() && at.x >= f.ductFromX) {
      const double share = (at.x - f.ductFromX) / (f.innerDepth - f.ductFromX);
      return f.ductFromSection + share * (f.ductToSection - f.ductFromSection);
    }
    return 2.0 * FromPanel(f, f.exitAtBottom, at.y);
  }
  return DrawnBack(f, leg.run, at.y) - DrawnFront(f, leg.run, at.y);
}

// The air beyond the last column's back wall: under the duct board and through the slot, which
// an end port makes its own.
double ExitAreaBeyondColumn(const FoldLayout& f, const std::vector<double>& ys) {
  const double slot = f.HasPort() ? 0.0 : f.panelMm * f.exitHeight;
  if (!f.HasLiner()) return slot;
  const double duct = (f.ductFromSection + f.ductToSection) / 2.0 * (f.innerDepth - f.ductFromX);
  const double lo = f.exitAtBottom ? 0.0 : f.innerHeight - f.ductFromSection;
  const double under = Integral(ys, lo, lo + f.ductFromSection,
                                [&](double y) { return f.ductFromX - DrawnBack(f, f.runs, y); });
  return slot + duct + under;
}

}  // namespace

double DrawnFront(const FoldLayout& f, int run, double y) {
  return run == 1 ? f.chamberDepth : f.partitions[run - 2].At(y) + f.panelMm;
}

double DrawnBack(const FoldLayout& f, int run, double y) {
  if (run < f.runs) return f.partitions[run - 1].At(y);
  return f.HasLiner() ? f.liner.At(y) : f.innerDepth;
}

double CentreLineLengthMm(const FoldLayout& f) {
  double length = 0.0;
  for (const CentreLeg& leg : f.centreLine) length += LegLength(leg);
  return length;
}

double DrawnAreaMm2(const FoldLayout& f, double pathMm) {
  double along = 0.0;
  for (const CentreLeg& leg : f.centreLine) {
    const double length = LegLength(leg);
    if (along + length < pathMm && &leg != &f.centreLine.back()) {
      along += length;
      continue;
    }
    const double share = length > 0.0 ? std::clamp((pathMm - along) / length, 0.0, 1.0) : 0.0;
    const Point at{leg.from.x + share * (leg.to.x - leg.from.x),
                   leg.from.y + share * (leg.to.y - leg.from.y)};
    return DrawnSectionAt(f, leg, at) * f.innerWidth;
  }
  return 0.0;
}

double InternalVolumeL(const FoldLayout& f) {
  const std::vector<double> ys = DrawnHeights(f);
  double area = 0.0;  // side view, sq mm
  for (int k = 1; k <= f.runs; ++k) {
    area += Integral(ys, 0.0, f.innerHeight,
                     [&](double y) { return DrawnBack(f, k, y) - DrawnFront(f, k, y); });
  }
  for (int fold = 1; fold < f.runs; ++fold) area += f.panelMm * DrawnGap(f, fold);
  area += ExitAreaBeyondColumn(f, ys);
  area += f.chamberDepth * (f.chamberTop - f.chamberBottom);
  return area * f.innerWidth * 1e-6 - PortRoomL(f);
}

double PortAirL(const FoldLayout& f) { return f.portHeight * f.portLength * f.innerWidth * 1e-6; }

double PortRoomL(const FoldLayout& f) {
  if (!f.HasPort()) return 0.0;
  return f.PortBoardLength() * (f.portHeight + f.panelMm) * f.innerWidth * 1e-6;
}

double GrossVolumeL(const FoldLayout& f) {
  return f.OuterHeight() * f.OuterDepth() * f.OuterWidth() * 1e-6;
}

VolumeCheck CheckVolumes(const FoldLayout& f, const Design& d) {
  VolumeCheck c;
  c.grossL = GrossVolumeL(f);
  c.internalL = InternalVolumeL(f);
  c.portL = PortAirL(f);
  c.portRoomL = PortRoomL(f);
  c.modelL = ModelVolumeL(d);
  c.differencePercent = 100.0 * (c.internalL - c.modelL) / c.modelL;
  c.centreLineMm = CentreLineLengthMm(f);
  c.pipeMm = f.profile.LengthMm();
  return c;
}

}  // namespace ducton
