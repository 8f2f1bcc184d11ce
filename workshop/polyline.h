#pragma once
// A board's face in the side view: x as a function of the height y, straight between its
// points (ordered by y), carried straight on past its ends.

#include <vector>

namespace ducton {

struct Point {
  double x = 0.0, y = 0.0;  // mm
};

struct FacePolyline {
  std::vector<Point> points;  // ascending y, at least two
  double At(double y) const;
  double Bottom() const { return points.front().y; }
  double Top() const { return points.back().y; }
};

// The fewest of the points (always the two ends) whose straight pieces stay within `tolerance`
// of every point, measured across the face (in x).
FacePolyline SimplifiedFace(const std::vector<Point>& points, double tolerance);

}  // namespace ducton
