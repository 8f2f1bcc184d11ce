/*
 * Writes a folded layout as OpenSCAD text: two comment lines with the name, outside size and board
 * volume, then one sheared cube for each board.
 */
#include "workshop/scad_model.h"

#include <cstdio>

namespace ducton {
namespace {

std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// The name goes into a comment: nothing in it may end the line.
std::string CommentText(const std::string& text) {
  std::string safe;
  for (char c : text) safe += c == '\n' || c == '\r' ? ' ' : c;
  return safe;
}

// The board's height y becomes OpenSCAD's z and its z becomes y, while t moves the origin from the
// inside corner to the outside one. The shears sit off the diagonal: a lean of 0.1 puts the top of
// a 400 mm board 40 mm further back, and rise lifts the rear end in the same way.
std::string Cube(const Board& b, double t) {
  return "multmatrix([[1, 0, " + Number(b.lean) + ", " + Number(b.x + t) + "], [0, 1, 0, " +
         Number(b.z + t) + "], [" + Number(b.rise) + ", 0, 1, " + Number(b.y + t) +
         "], [0, 0, 0, 1]]) cube([" + Number(b.dx) + ", " + Number(b.dz) + ", " + Number(b.dy) +
         "]);  // " + CommentText(b.name) + "\n";
}

}  // namespace

double BoardsVolumeMm3(const FoldLayout& f) {
  double sum = 0.0;
  for (const Board& b : f.boards) sum += b.VolumeMm3();
  return sum;
}

std::string ScadModelText(const FoldLayout& f, const std::string& name) {
  std::string text = "// " + CommentText(name) + ": folded transmission line, made by Ducton\n";
  text += "// Outside " + Number(f.OuterHeight()) + " high, " + Number(f.OuterDepth()) + " deep, " +
          Number(f.OuterWidth()) + " wide (mm); the boards hold " + Number(BoardsVolumeMm3(f)) +
          " cubic mm.\n";
  for (const Board& b : f.boards) text += Cube(b, f.panelMm);
  return text;
}

}  // namespace ducton
