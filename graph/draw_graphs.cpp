/*
 * Turns the engine's computed series into pen strokes for the six graphs and for the measured
 * overlays. DrawGraph picks a routine by kind, and the routine computes its series afresh from the
 * context's design, settings and results. The level curves share one path through TraceLevelGraph,
 * while the group delay's bars and the cone-pipe pair do their own tracing between Begin and
 * Finish. What later commands need stays in the graph state: the traced rows, RefDb and the
 * GraphSet bits.
 */
#include "graph/draw_graphs.h"

#include <cmath>

#include "engine/plot_frame.h"
#include "graph/tracing.h"

namespace ducton {
namespace {

void Begin(GraphContext& g, GraphKind kind) {
  g.canvas.SetPenColor(CurveColor(kind));
  g.canvas.SetPenWidth(1);
}

void Finish(GraphContext& g, GraphKind kind) {
  Repaint(g);
  // Or-ing the bit in keeps the kinds already on the canvas in the set.
  g.graph.GraphSet |= GraphBit(kind);
}

void TraceSeries(GraphContext& g, const GraphSeries& s) {
  // Points count from 1, so index 0 of the series is never read.
  for (int k = 1; k <= s.last; ++k) PlotPoint(g.canvas, g.graph, k, s.base, s.value[k]);
}

void TraceLevelGraph(GraphContext& g, GraphKind kind, const GraphSeries& s) {
  Begin(g, kind);
  TraceSeries(g, s);
  Finish(g, kind);
}

}  // namespace

Rgb CurveColor(GraphKind kind) {
  switch (kind) {
    case GraphKind::Response:
      return Rgb{0, 0, 240};
    case GraphKind::Excursion:
      return Rgb{192, 112, 0};
    case GraphKind::Impedance:
      return Rgb{240, 0, 0};
    case GraphKind::GroupDelay:
      return Rgb{176, 0, 176};
    case GraphKind::ConePipe:
      return Rgb{128, 128, 0};
    case GraphKind::ThroatImpedance:
      return Rgb{0, 144, 144};
  }
  // Reached only by a value without a case above, since every case returns.
  return kBlack;
}

Rgb OverlayColor(int index) {
  // Apart from the six curves' colours and from each other.
  constexpr Rgb kOverlayColors[kMaxOverlays] = {
      {0, 160, 0}, {224, 96, 160}, {96, 96, 96}, {0, 176, 224}};
  // The remainder wraps an index past the table back to its start, but does not help a negative
  // one, so index must be 0 or more.
  return kOverlayColors[index % kMaxOverlays];
}

void DrawResponse(GraphContext& g) {
  g.graph.RefDb = ResponseReference(g.design, g.settings).RefDb;
  TraceLevelGraph(g, GraphKind::Response, ResponseSeries(g.design, g.settings, g.results));
}

void DrawExcursion(GraphContext& g) {
  TraceLevelGraph(g, GraphKind::Excursion, ExcursionSeries(g.settings, g.results));
}

void DrawImpedance(GraphContext& g) {
  TraceLevelGraph(g, GraphKind::Impedance, ImpedanceSeries(g.results));
}

// Bars from the clamped delay row down (or up) to the zero row; TraceY keeps the bar tops.
// Their columns are truncated, not rounded as the curves' are.
void DrawGroupDelay(GraphContext& g) {
  Begin(g, GraphKind::GroupDelay);
  const GraphSeries s = GroupDelaySeries(g.settings, g.results);
  for (int k = 1; k <= s.last; ++k) {
    // With kFrameLeft at 44, k = 1 gives column 47 and k = 3 gives column 54, as 10.5 is cut to
    // 10.
    const int x = kFrameLeft + static_cast<int>(std::trunc(3.5 * k));
    g.canvas.MoveTo(x, s.row[k]);
    // The 1-pixel pen leaves out the end pixel, so the bar stops one short of the zero row, and a
    // delay lying on that row paints nothing.
    g.canvas.LineTo(x, s.base);
    g.graph.TraceY[k] = s.row[k];
  }
  Finish(g, GraphKind::GroupDelay);
}

void DrawConePipe(GraphContext& g) {
  g.graph.RefDb = ResponseReference(g.design, g.settings).RefDb;
  Begin(g, GraphKind::ConePipe);
  const GraphSeries pipe = PipeSeries(g.design, g.settings, g.results);
  // DrawDottedTrace takes its rows from the graph state, so they must be stored before it runs.
  for (int k = 1; k <= pipe.last; ++k) g.graph.DottedTraceY[k] = pipe.row[k];
  DrawDottedTrace(g.canvas, g.graph);
  Repaint(g);
  // The cone comes after the pipe, so it lies on top where the two cross and is the curve left for
  // Bold.
  TraceSeries(g, ConeSeries(g.design, g.settings, g.results));
  Finish(g, GraphKind::ConePipe);
}

void DrawThroatImpedance(GraphContext& g) {
  TraceLevelGraph(g, GraphKind::ThroatImpedance, ThroatSeries(g.results));
}

void DrawOverlays(GraphContext& g, GraphKind kind) {
  const std::vector<Overlay>& overlays = g.graph.overlays;
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    if (overlays[i].Graph() != kind) continue;
    // The index counts the whole list, not just this kind's overlays, so an overlay's colour does
    // not depend on which graphs the others belong to.
    g.canvas.SetPenColor(OverlayColor(static_cast<int>(i)));
    // Only the 1-pixel pen can dash; a wider pen left set would draw a solid line.
    g.canvas.SetPenWidth(1);
    g.canvas.SetPenStyle(PenStyle::Dashed);
    TraceRows(g.canvas, OverlayRows(overlays[i], g.design, g.settings, g.dcResistance));
  }
  // Begin sets colour and width but not style, so without this the curve drawn next would be
  // dashed too.
  g.canvas.SetPenStyle(PenStyle::Solid);
}

void DrawGraph(GraphContext& g, GraphKind kind) {
  switch (kind) {
    case GraphKind::Response:
      DrawResponse(g);
      break;
    case GraphKind::Excursion:
      DrawExcursion(g);
      break;
    case GraphKind::Impedance:
      DrawImpedance(g);
      break;
    case GraphKind::GroupDelay:
      DrawGroupDelay(g);
      break;
    case GraphKind::ConePipe:
      DrawConePipe(g);
      break;
    case GraphKind::ThroatImpedance:
      DrawThroatImpedance(g);
      break;
  }
}

}  // namespace ducton
