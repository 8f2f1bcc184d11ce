/*
 * Turns a mouse position on the graph into lines of text: the frequency there and the value of
 * each curve shown. ShownCurves lists the curves in drawing order, each with the design, settings
 * and results it was drawn from and the overlays that came with it. CursorReadout finds the grid
 * point nearest the mouse, and ReadoutItems computes the values at it and marks curves whose
 * design has since changed. The overloads without a ShownCurves first build one from the graphs
 * now selected.
 */
#include "graph/cursor_readout.h"

#include <cmath>
#include <cstdlib>

#include "engine/frequency_grid.h"
#include "engine/plot_frame.h"
#include "entry/numbers.h"

namespace ducton {

namespace {

// A level value as the mapping onto rows takes it.
double Level(double v) { return (v > 0.0) ? v : 2e-8; }
// Level keeps the logarithm finite: a value of 1 gives refDb + 10, while zero or less is taken as
// 2e-8 and gives about refDb - 67.
double Db(double refDb, double v) { return refDb + 10.0 + 10.0 * std::log10(Level(v)); }
double Root(double v) { return std::sqrt(Level(v)); }

// CurvesOfGraphSet walks this array, so its order is the order of the readout lines there.
constexpr GraphKind kKinds[] = {GraphKind::Response,  GraphKind::Excursion,
                                GraphKind::Impedance, GraphKind::GroupDelay,
                                GraphKind::ConePipe,  GraphKind::ThroatImpedance};

}  // namespace

// Grid points count from 1. The strict comparison keeps the lower point when two are equally near.
int NearestGridPoint(int x, bool withExcursion) {
  const int last = withExcursion ? kPoints : kPoints - 1;
  int best = 1;
  for (int k = 2; k <= last; ++k)
    if (std::abs(PlotX(k) - x) < std::abs(PlotX(best) - x)) best = k;
  return best;
}

void ShownCurves::Drawn(GraphKind kind, const AppState& state) {
  // Numbers run separately for each kind: with two response curves listed, the next response is
  // number 3, whatever else was drawn between.
  int number = 1;
  for (const DrawnCurve& c : curves_)
    if (c.kind == kind) ++number;
  DrawnCurve curve{kind, number, CurveSource{state.design, state.settings, state.results}};
  const std::vector<Overlay>& overlays = state.graph.overlays;
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    const DrawnOverlay o{static_cast<int>(i), overlays[i], state.DcResistance()};
    // Shown looks only at curves already listed, so this one is added after the loop. An overlay
    // drawn again unchanged stays with the curve it first came with.
    if (overlays[i].Graph() == kind && !Shown(o)) curve.overlays.push_back(o);
  }
  curves_.push_back(std::move(curve));
}

// Drawn again on the same rows: listed once.
bool ShownCurves::Shown(const DrawnOverlay& o) const {
  // A new shift or DC resistance moves the overlay to other rows, so it then counts as another
  // drawing and is listed again.
  for (const DrawnCurve& c : curves_)
    for (const DrawnOverlay& d : c.overlays)
      if (d.index == o.index && d.overlay.name == o.overlay.name &&
          d.overlay.shiftDb == o.overlay.shiftDb && d.dcResistance == o.dcResistance)
        return true;
  return false;
}

bool ShownCurves::Has(GraphKind kind) const {
  for (const DrawnCurve& c : curves_)
    if (c.kind == kind) return true;
  return false;
}

// The texts name the driver and do not shape a curve.
bool FromEarlierDesign(const CurveSource& curve, const Design& now, const SimSettings& settings) {
  const Design& d = curve.design;
  const bool same = d.DriverData == now.DriverData && d.PipeData == now.PipeData &&
                    d.SectionAreas == now.SectionAreas && d.SectionDamping == now.SectionDamping &&
                    d.TaperKind == now.TaperKind && d.StuffingKind == now.StuffingKind &&
                    curve.settings.HzStart == settings.HzStart &&
                    curve.settings.PathDiff == settings.PathDiff;
  return !same;
}

// Each kind comes in at most once and from the present state, so every number is 1.
ShownCurves CurvesOfGraphSet(const AppState& state) {
  ShownCurves curves;
  for (GraphKind kind : kKinds)
    if ((state.graph.GraphSet & GraphBit(kind)) != 0) curves.Drawn(kind, state);
  return curves;
}

namespace {

void AddValues(std::vector<ReadoutItem>& items, GraphKind kind, const CurveSource& c, int k) {
  const Design& d = c.design;
  const SimSettings& set = c.settings;
  const SweepResults& r = c.results;
  const double refDb = ResponseReference(d, set).RefDb;
  // Excursion is handled before the range check because it alone has a value at k == kPoints.
  if (kind == GraphKind::Excursion) {
    items.push_back({kind, "Excursion", Root(ExcursionSeries(set, r).value[k]), "mm", 3});
    return;
  }
  if (k >= kPoints) return;  // only the excursion graph draws the last grid point
  switch (kind) {
    case GraphKind::Response:
      items.push_back({kind, "Response", Db(refDb, ResponseSeries(d, set, r).value[k]), "dB", 1});
      break;
    case GraphKind::Impedance:
      items.push_back({kind, "Impedance", Root(ImpedanceSeries(r).value[k]), "x R(e)", 2});
      break;
    case GraphKind::GroupDelay:
      // The factor 1000 turns seconds into milliseconds: 0.0125 shows as 12.5 ms.
      items.push_back({kind, "Delay", GroupDelaySeries(set, r).value[k] * 1000.0, "ms", 2});
      break;
    case GraphKind::ConePipe:
      items.push_back({kind, "Cone", Db(refDb, ConeSeries(d, set, r).value[k]), "dB", 1});
      items.push_back({kind, "Pipe", Db(refDb, PipeSeries(d, set, r).value[k]), "dB", 1});
      break;
    case GraphKind::ThroatImpedance:
      items.push_back({kind, "Throat Z", Root(ThroatSeries(r).value[k]), "", 2});
      break;
    default:
      break;
  }
}

// A response in dB with its shift, an impedance in times R(e) with its ohms; nothing where the
// measurement has no value.
void AddOverlay(std::vector<ReadoutItem>& items, const DrawnOverlay& d, std::int32_t hzStart,
                int k) {
  const Overlay& o = d.overlay;
  const std::optional<double> m = k < kPoints ? OverlayMagnitude(o, hzStart, k) : std::nullopt;
  if (!m) return;
  if (o.Graph() == GraphKind::Impedance) {
    // The measurement is in ohms and the graph in multiples of the DC resistance: 12 ohms over 6
    // reads as 2 x R(e), with the 12 ohms kept in the note.
    items.push_back({GraphKind::Impedance, o.name, *m / d.dcResistance, "x R(e)", 2,
                     ", " + ShowNumber(*m, 1.0, 2, 0) + " ohms"});
  } else {
    items.push_back({GraphKind::Response, o.name, *m, "dB", 1,
                     o.shiftDb == 0.0 ? "" : ", shifted " + ShiftText(o.shiftDb)});
  }
}

}  // namespace

std::vector<ReadoutItem> ReadoutItems(const ShownCurves& curves, const AppState& now, int k) {
  std::vector<ReadoutItem> items;
  for (const DrawnCurve& c : curves.Curves()) {
    // Marks where this curve's items start, as one curve can add two (cone and pipe) or none. Only
    // those get the number and the earlier-design mark; overlays are added after the loop and keep
    // their plain names.
    const std::size_t first = items.size();
    AddValues(items, c.kind, c.source, k);
    const bool earlier = FromEarlierDesign(c.source, now.design, now.settings);
    for (std::size_t i = first; i < items.size(); ++i) {
      items[i].label += " " + std::to_string(c.number);
      if (earlier) items[i].label += " (earlier design)";
    }
    for (const DrawnOverlay& o : c.overlays) AddOverlay(items, o, c.source.settings.HzStart, k);
  }
  return items;
}

std::vector<ReadoutItem> ReadoutItems(const AppState& s, int k) {
  return ReadoutItems(CurvesOfGraphSet(s), s, k);
}

std::vector<std::string> CursorReadout(const ShownCurves& curves, const AppState& now, int x,
                                       int y) {
  std::vector<std::string> lines;
  // The right and bottom edges are outside. Outside the frame, or with no curve listed, the result
  // is empty, without even the frequency line.
  const bool inFrame = x >= kFrameLeft && x < kFrameRight && y >= kFrameTop && y < kFrameBottom;
  if (!inFrame || curves.Empty()) return lines;
  // The last grid point can be picked only while an excursion curve is listed; the other curves
  // then add no line there.
  const int k = NearestGridPoint(x, curves.Has(GraphKind::Excursion));
  const double hz = SweepOmega(now.settings.HzStart, k) / (2.0 * kPi);
  lines.push_back(ShowNumber(hz, 1.0, 1, 0) + " Hz");
  for (const ReadoutItem& item : ReadoutItems(curves, now, k)) {
    std::string line = item.label + " " + ShowNumber(item.value, 1.0, item.decimals, 0);
    if (!item.unit.empty()) line += " " + item.unit;
    // A note brings its own comma and space, so it is joined on directly.
    lines.push_back(line + item.note);
  }
  return lines;
}

std::vector<std::string> CursorReadout(const AppState& s, int x, int y) {
  return CursorReadout(CurvesOfGraphSet(s), s, x, y);
}

}  // namespace ducton
