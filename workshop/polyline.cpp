/*
 * Evaluates a face as x over height and thins a list of points to those that matter. Both jobs
 * rest on Between, the straight line through two points. SimplifiedFace marks the two ends, lets
 * Keep mark further points recursively, and copies the marked ones in their old order, so
 * ascending heights stay ascending.
 */
#include "workshop/polyline.h"

#include <cmath>
#include <cstddef>

namespace ducton {
namespace {

double Between(const Point& a, const Point& b, double y) {
  // A level piece has no single x at its height; taking the first point's avoids a division by
  // zero.
  if (b.y == a.y) return a.x;
  return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

// Douglas and Peucker's division, with the deviation taken in x as a saw cuts it.
void Keep(const std::vector<Point>& p, std::size_t first, std::size_t last, double tolerance,
          std::vector<bool>& kept) {
  double worst = 0.0;
  std::size_t at = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    const double off = std::fabs(p[i].x - Between(p[first], p[last], p[i].y));
    if (off > worst) {
      worst = off;
      at = i;
    }
  }
  // Nothing strays too far, so the points between are dropped. Otherwise `at` lies strictly
  // between the ends, both halves are shorter and the recursion ends.
  if (worst <= tolerance) return;
  kept[at] = true;
  Keep(p, first, at, tolerance, kept);
  Keep(p, at, last, tolerance, kept);
}

}  // namespace

double FacePolyline::At(double y) const {
  // Stops at the first piece whose upper end reaches y; heights outside the points fall to the
  // first or last piece, which Between extends.
  std::size_t i = 1;
  while (i + 1 < points.size() && y > points[i].y) ++i;
  return Between(points[i - 1], points[i], y);
}

FacePolyline SimplifiedFace(const std::vector<Point>& points, double tolerance) {
  std::vector<bool> kept(points.size(), false);
  // Needs a non-empty list, and two points for At to work on the result.
  kept.front() = kept.back() = true;
  Keep(points, 0, points.size() - 1, tolerance, kept);
  FacePolyline face;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (kept[i]) face.points.push_back(points[i]);
  return face;
}

}  // namespace ducton
