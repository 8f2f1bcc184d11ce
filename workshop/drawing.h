#pragma once
// A picture as plain shapes in millimetres, y up: the SVG file, the report and the Build window
// all draw the side view from it.

#include <string>
#include <vector>

#include "workshop/polyline.h"

namespace ducton {

enum class Ink { Panel, Board, DeadSpace, CentreLine, Mark, Driver, Exit, Dimension };
enum class Anchor { Start, Middle, End };

struct Shape {
  Ink ink = Ink::Board;
  std::vector<Point> points;
  bool closed = false;  // a filled outline; otherwise a line
};

struct Label {
  Point at;  // the text's baseline point
  std::string text;
  double sizeMm = 10;
  Anchor anchor = Anchor::Start;
  Ink ink = Ink::Dimension;
};

struct Drawing {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // what the shapes and labels cover
  std::vector<Shape> shapes;
  std::vector<Label> labels;
};

}  // namespace ducton
