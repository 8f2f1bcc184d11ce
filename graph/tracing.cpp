#include "graph/tracing.h"

#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "graph/grid_lines.h"

namespace ducton {
namespace {

constexpr int kTracedPoints = 135;

bool SameEdge(int p, int y) {
  return (p == kFrameTop && y == kFrameTop) || (p == kFrameBottom && y == kFrameBottom);
}

void Segment(GraphCanvas& c, int i, int previous, int y) {
  const int x = PlotX(i);
  if (i == 1 || SameEdge(previous, y)) {
    c.MoveTo(x, y);
  } else {
    c.LineTo(x, y);
  }
}

void Dot(GraphCanvas& c, int x, int y) {
  if (y <= kFrameTop || y >= kFrameBottom) return;
  c.MoveTo(x, y);
  c.LineTo(x, y);
}

// The column of the segment at row y.
int ColumnAt(int x1, int y1, int dx, int dy, int y) {
  return x1 + RoundHalfEven(static_cast<double>((y - y1) * dx) / dy);
}

// A dot every 4 rows from the start row towards the end row, which is the next segment's;
// a level segment gets its start dot only.
void DottedSegment(GraphCanvas& c, int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int step = y1 < y2 ? 4 : -4;
  const auto beforeEnd = [&](int y) { return step > 0 ? y < y2 : y > y2; };
  int x = x1, y = y1;
  do {
    Dot(c, x, y);
    y += step;
    if (beforeEnd(y)) x = ColumnAt(x1, y1, dx, dy, y);
  } while (beforeEnd(y));
}

}  // namespace

void PlotPoint(GraphCanvas& c, GraphState& g, int i, int base, double v) {
  const int y = LevelRow(base, v);
  Segment(c, i, i > 1 ? g.TraceY[i - 1] : 0, y);
  g.TraceY[i] = y;
}

void TraceRows(GraphCanvas& c, const std::vector<int>& rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const int k = static_cast<int>(i);
    if (rows[i] == 0) continue;
    if (rows[i - 1] == 0) {
      c.MoveTo(PlotX(k), rows[i]);  // the first point of a stretch with values
    } else {
      Segment(c, k, rows[i - 1], rows[i]);
    }
  }
}

void DrawBoldTrace(GraphCanvas& c, const GraphState& g) {
  c.SetPenWidth(2);
  for (int i = 1; i <= kTracedPoints; ++i) Segment(c, i, g.TraceY[i - 1], g.TraceY[i]);
  c.SetPenWidth(1);
}

void DrawDottedTrace(GraphCanvas& c, const GraphState& g) {
  c.SetPenWidth(2);
  for (int i = 1; i < kTracedPoints; ++i) {
    DottedSegment(c, PlotX(i), g.DottedTraceY[i], PlotX(i + 1), g.DottedTraceY[i + 1]);
  }
  c.SetPenWidth(1);
}

}  // namespace ducton
