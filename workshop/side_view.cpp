/*
 * Turns a folded layout into a flat drawing in cabinet millimetres. The origin is the inside
 * corner at the front and bottom, x runs to the back and y up, so the outer panels reach into
 * negative coordinates. SideView passes one Drawing through the Add functions; the dead spaces go
 * in before the boards, because a painter that follows the list, as SvgText does, puts later
 * shapes on top. FindBounds has to come last, since it measures what has been added.
 */
#include "workshop/side_view.h"

#include <algorithm>
#include <cmath>

#include "entry/kind_names.h"
#include "entry/numbers.h"
#include "workshop/length_text.h"

namespace ducton {
namespace {

constexpr double kTextWidthPerSize = 0.6;  // a character's advance, as a share of the size

Shape BoardShape(const Board& b) {
  const Ink ink = b.role == BoardRole::Top || b.role == BoardRole::Bottom ||
                          b.role == BoardRole::Front || b.role == BoardRole::Back
                      ? Ink::Panel
                      : Ink::Board;
  // An upright board keeps level ends and is sheared sideways: a lean of 0.1 over 400 mm moves its
  // top 40 mm back. The other boards keep upright ends and are sheared upwards by their rise.
  if (b.Upright()) {
    const double shift = b.lean * b.dy;
    return {ink,
            {{b.x, b.y},
             {b.x + b.dx, b.y},
             {b.x + b.dx + shift, b.y + b.dy},
             {b.x + shift, b.y + b.dy}},
            true};
  }
  const double lift = b.rise * b.dx;
  return {
      ink,
      {{b.x, b.y}, {b.x + b.dx, b.y + lift}, {b.x + b.dx, b.y + lift + b.dy}, {b.x, b.y + b.dy}},
      true};
}

void AddDeadSpaces(Drawing& d, const FoldLayout& f) {
  const double t = f.panelMm, h = f.innerHeight;
  if (f.HasLiner()) {
    // The outline climbs the liner's rear face and comes back down the cabinet's back wall. The
    // liner's pieces must stand in f.boards from the bottom up, or the outline would cross itself.
    Shape behind{Ink::DeadSpace, {}, true};
    for (const Board& b : f.boards) {
      if (b.role != BoardRole::Liner) continue;
      behind.points.push_back({b.x + t, b.y});
      behind.points.push_back({b.x + t + b.lean * b.dy, b.y + b.dy});
    }
    // The space takes the full inner height except at the exit's end, where it stops ductToSection
    // and one panel short of the bottom or the top.
    if (f.exitAtBottom) {
      behind.points.push_back({f.innerDepth, h});
      behind.points.push_back({f.innerDepth, f.ductToSection + t});
    } else {
      behind.points.push_back({f.innerDepth, h - f.ductToSection - t});
      behind.points.push_back({f.innerDepth, 0.0});
    }
    d.shapes.push_back(behind);
  }
  if (f.chamberDepth <= 0.0) return;
  const double x = f.chamberDepth - t;
  auto box = [&](double y0, double y1) {
    // A box without height is left out: a chamberBottom of 18 with 18 mm panels makes y1 zero.
    if (y1 > y0) d.shapes.push_back({Ink::DeadSpace, {{0, y0}, {x, y0}, {x, y1}, {0, y1}}, true});
  };
  box(0.0, f.chamberBottom - t);
  if (f.chamberTop < h) box(f.chamberTop + t, h);
}

void AddCentreLine(Drawing& d, const FoldLayout& f, const Units& u, double size) {
  // front() needs at least one leg; the report and the form draw only a layout whose ok() holds.
  Shape line{Ink::CentreLine, {f.centreLine.front().from}, false};
  for (const CentreLeg& leg : f.centreLine) line.points.push_back(leg.to);
  d.shapes.push_back(line);
  const MarkSpacing spacing = LengthMarkSpacing(u);
  // along is the length of the legs already walked, and mark counts on from leg to leg, so the
  // spacing carries on round a bend. With 100 mm steps and legs of 250 and 300 mm, the first leg
  // gets marks 1 and 2, and mark 3 falls 50 mm into the second, at a share of 1/6.
  double along = 0.0;
  int mark = 1;
  for (const CentreLeg& leg : f.centreLine) {
    const double dx = leg.to.x - leg.from.x, dy = leg.to.y - leg.from.y;
    const double length = std::hypot(dx, dy);
    // A leg without length does not enter this loop, because the next mark already lies beyond
    // along. That also keeps the divisions by length away from zero.
    for (; mark * spacing.stepMm <= along + length; ++mark) {
      const double share = (mark * spacing.stepMm - along) / length;
      const Point at{leg.from.x + share * dx, leg.from.y + share * dy};
      // The leg's direction turned by a right angle, half a text size to each side of the line.
      const Point across{-dy / length * size / 2, dx / length * size / 2};
      d.shapes.push_back(
          {Ink::Mark, {{at.x - across.x, at.y - across.y}, {at.x + across.x, at.y + across.y}}});
      if (mark % spacing.numberedEvery != 0) continue;
      const std::string text = ShowNumber(mark * spacing.stepMm, u.UnitFactors[SizeUnit], 0, 1);
      d.labels.push_back(
          {{at.x + size * 0.4, at.y + size * 0.3}, text, size * 0.8, Anchor::Start, Ink::Mark});
    }
    along += length;
  }
}

void AddDriver(Drawing& d, double p, double y) {
  // The outline narrows from p at the baffle to p/3 at a depth of 0.3 p, and a block 0.4 p high
  // follows down to 0.45 p. The labels start at 0.5 p to clear it.
  d.shapes.push_back({Ink::Driver,
                      {{0, y - p / 2}, {0.3 * p, y - p / 6}, {0.3 * p, y + p / 6}, {0, y + p / 2}},
                      true});
  d.shapes.push_back(
      {Ink::Driver,
       {{0.3 * p, y - p / 5}, {0.45 * p, y - p / 5}, {0.45 * p, y + p / 5}, {0.3 * p, y + p / 5}},
       true});
}

// Several drivers are named above the cabinet; beside each, the height of its centre over the
// bottom panel, where its cut-out goes. The line leaves through the exit's slot, or through the
// end port's.
void AddDriversAndExit(Drawing& d, const FoldLayout& f, const Units& u, double size) {
  const double p = f.pistonMm;
  for (int i = 0; i < f.drivers; ++i) {
    const double y = f.DriverCentreY(i);
    AddDriver(d, p, y);
    if (f.drivers == 1) {
      d.labels.push_back({{0.5 * p, y - size / 3}, "driver", size, Anchor::Start, Ink::Driver});
    } else {
      d.labels.push_back(
          {{0.5 * p, y - size / 4}, LengthNumber(y, u), size * 0.7, Anchor::Start, Ink::Driver});
    }
  }
  const double x = f.innerDepth + f.panelMm;
  const double slot = f.HasPort() ? f.portHeight : f.exitHeight;
  // Measured from the end where the exit lies: a 60 mm slot at the top of an inner height of 800
  // mm has its middle at 770.
  const double mid = f.exitAtBottom ? slot / 2 : f.innerHeight - slot / 2;
  d.shapes.push_back({Ink::Exit, {{x, mid}, {x + 3 * size, mid}}, false});
  d.shapes.push_back(
      {Ink::Exit,
       {{x + 3 * size, mid - size / 2}, {x + 4 * size, mid}, {x + 3 * size, mid + size / 2}},
       true});
  d.labels.push_back({{x + 4.5 * size, mid - size / 3},
                      f.HasPort() ? "port" : "exit",
                      size,
                      Anchor::Start,
                      Ink::Exit});
}

// A dimension line with its end ticks and its length written beside its middle.
void AddDimension(Drawing& d, Point a, Point b, const std::string& text, double size,
                  bool upright) {
  // Ticks cross their line, so an upright line gets level ones.
  const Point tick = upright ? Point{size / 2, 0} : Point{0, size / 2};
  d.shapes.push_back({Ink::Dimension, {a, b}});
  for (const Point& p : {a, b})
    d.shapes.push_back(
        {Ink::Dimension, {{p.x - tick.x, p.y - tick.y}, {p.x + tick.x, p.y + tick.y}}});
  const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (upright) {
    d.labels.push_back({{mid.x - size, mid.y}, text, size, Anchor::End});
  } else {
    d.labels.push_back({{mid.x, mid.y - 1.5 * size}, text, size, Anchor::Middle});
  }
}

// Where each partition's (and the liner's) front face stands at its two ends, from the inside
// of the front baffle; where a bent one's pieces meet, once. The port board's inner end, too.
void AddPositions(Drawing& d, const FoldLayout& f, const Units& u, double size) {
  // No board can start here, so the first piece gets its lower label. Later a piece that begins
  // where the one before it ended goes without, which needs the pieces of a bent partition to
  // follow one another from the bottom up.
  Point lastTop{-1e300, -1e300};
  for (const Board& b : f.boards) {
    if (b.role == BoardRole::PortBoard) {
      d.labels.push_back({{b.x - size * 0.2, b.y + b.dy / 2 - size * 0.35},
                          LengthNumber(b.x, u),
                          size * 0.7,
                          Anchor::End});
    }
    if (b.role != BoardRole::Partition && b.role != BoardRole::Liner) continue;
    const double top = b.x + b.lean * b.dy;
    if (std::hypot(b.x - lastTop.x, b.y - lastTop.y) > 1e-6) {
      d.labels.push_back(
          {{b.x - size * 0.2, b.y + size * 0.4}, LengthNumber(b.x, u), size * 0.7, Anchor::End});
    }
    d.labels.push_back(
        {{top - size * 0.2, b.y + b.dy - size}, LengthNumber(top, u), size * 0.7, Anchor::End});
    lastTop = {top, b.y + b.dy};
  }
}

void FindBounds(Drawing& d) {
  d.minX = d.minY = 1e300;
  d.maxX = d.maxY = -1e300;
  auto take = [&d](double x, double y) {
    d.minX = std::min(d.minX, x);
    d.maxX = std::max(d.maxX, x);
    d.minY = std::min(d.minY, y);
    d.maxY = std::max(d.maxY, y);
  };
  for (const Shape& s : d.shapes)
    for (const Point& p : s.points) take(p.x, p.y);
  for (const Label& l : d.labels) {
    // An estimate, as no font is at hand: the six letters of driver at size 20 count as 6 x 0.6 x
    // 20 = 72 mm. size() counts bytes, so a character of several bytes makes the estimate wider,
    // not narrower.
    const double width = kTextWidthPerSize * l.sizeMm * l.text.size();
    const double left = l.anchor == Anchor::Start ? l.at.x
                        : l.anchor == Anchor::End ? l.at.x - width
                                                  : l.at.x - width / 2;
    take(left, l.at.y - 0.3 * l.sizeMm);
    take(left + width, l.at.y + l.sizeMm);
  }
  const double margin = 0.02 * std::max(d.maxX - d.minX, d.maxY - d.minY);
  d.minX -= margin;
  d.minY -= margin;
  d.maxX += margin;
  d.maxY += margin;
}

}  // namespace

MarkSpacing LengthMarkSpacing(const Units& u) {
  return u.MetricUnits ? MarkSpacing{100.0, 5} : MarkSpacing{6 * 25.4, 2};
}

Drawing SideView(const FoldLayout& f, const Units& u) {
  Drawing d;
  const double t = f.panelMm;
  // A cabinet whose larger outside dimension is 900 mm gets text of 20 mm, which is 2 mm in print
  // at SvgText's 1:10.
  const double size = std::max(f.OuterHeight(), f.OuterDepth()) / 45.0;
  AddDeadSpaces(d, f);
  // Side boards are seen face on here and would cover the whole picture.
  for (const Board& b : f.boards)
    if (b.role != BoardRole::Side) d.shapes.push_back(BoardShape(b));
  AddCentreLine(d, f, u, size);
  AddDriversAndExit(d, f, u, size);
  AddPositions(d, f, u, size);
  const double gap = 2.5 * size;
  AddDimension(d, {-t - gap, -t}, {-t - gap, f.innerHeight + t}, LengthText(f.OuterHeight(), u),
               size, true);
  AddDimension(d, {-t, -t - gap}, {f.innerDepth + t, -t - gap}, LengthText(f.OuterDepth(), u), size,
               false);
  // Short lines above the cabinet, so that the text does not make the picture wider than it.
  std::vector<std::string> across{"Panels " + LengthText(t, u) + ", " + std::to_string(f.runs) +
                                      (f.runs == 1 ? " run" : " runs"),
                                  "Inside width " + LengthText(f.innerWidth, u),
                                  "Outside width " + LengthText(f.OuterWidth(), u)};
  if (f.drivers > 1)
    across.push_back(std::to_string(f.drivers) + " drivers, " + WiringName(f.driversInSeries));
  if (f.HasPort()) {
    across.push_back("Port slot " + LengthText(f.portHeight, u) + " high");
    across.push_back("Port length " + LengthText(f.portLength, u));
  }
  double y = f.innerHeight + t + size;
  for (const std::string& line : across) {
    d.labels.push_back({{-t, y}, line, size, Anchor::Start});
    y += 1.4 * size;
  }
  FindBounds(d);
  return d;
}

}  // namespace ducton
