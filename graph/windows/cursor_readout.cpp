/*
 * Turns a cursor position into lines of text. CursorReadout checks the frame, NearestGridPoint
 * picks a grid point from the column alone, and ReadoutItems reads the sweep results there for the
 * kinds set in GraphSet. The row counts only for the frame test: the text gives the curves' values
 * at that frequency, not the cursor's height.
 */
#include "graph/windows/cursor_readout.h"

#include <cmath>
#include <cstdlib>

#include "engine/frequency_grid.h"
#include "entry/numbers.h"

namespace ducton {

namespace {

// A level value as the mapping onto rows takes it.
double Level(double v) { return (v > 0.0) ? v : 2e-8; }
// A ratio of 1 reads refDb + 10 and 0.1 reads refDb. Level keeps the logarithm finite: zero or
// less reads about refDb - 67.
double Db(double refDb, double v) { return refDb + 10.0 + 10.0 * std::log10(Level(v)); }
// For series that hold squares: 9 reads as 3.
double Root(double v) { return std::sqrt(Level(v)); }

bool Has(const AppState& s, GraphKind kind) { return (s.graph.GraphSet & GraphBit(kind)) != 0; }

}  // namespace

int NearestGridPoint(int x, bool withExcursion) {
  const int last = withExcursion ? kPoints : kPoints - 1;
  int best = 1;
  // The strict comparison keeps the lower point on a tie.
  for (int k = 2; k <= last; ++k)
    if (std::abs(PlotX(k) - x) < std::abs(PlotX(best) - x)) best = k;
  return best;
}

std::vector<ReadoutItem> ReadoutItems(const AppState& s, int k) {
  const Design& d = s.design;
  const SimSettings& set = s.settings;
  const SweepResults& r = s.results;
  const double refDb = ResponseReference(d, set).RefDb;
  std::vector<ReadoutItem> items;
  // The last grid point belongs to the excursion alone, so the other kinds skip k = kPoints.
  if (Has(s, GraphKind::Response) && k < kPoints)
    items.push_back({GraphKind::Response, "Response",
                     Db(refDb, ResponseSeries(d, set, r).value[k]), "dB", 1});
  if (Has(s, GraphKind::Excursion))
    items.push_back(
        {GraphKind::Excursion, "Excursion", Root(ExcursionSeries(set, r).value[k]), "mm", 3});
  if (Has(s, GraphKind::Impedance) && k < kPoints)
    items.push_back(
        {GraphKind::Impedance, "Impedance", Root(ImpedanceSeries(r).value[k]), "x R(e)", 2});
  // Seconds to milliseconds, without Level's floor, so a negative delay keeps its sign.
  if (Has(s, GraphKind::GroupDelay) && k < kPoints)
    items.push_back({GraphKind::GroupDelay, "Delay",
                     GroupDelaySeries(set, r).value[k] * 1000.0, "ms", 2});
  if (Has(s, GraphKind::ConePipe) && k < kPoints) {
    items.push_back(
        {GraphKind::ConePipe, "Cone", Db(refDb, ConeSeries(d, set, r).value[k]), "dB", 1});
    items.push_back(
        {GraphKind::ConePipe, "Pipe", Db(refDb, PipeSeries(d, set, r).value[k]), "dB", 1});
  }
  if (Has(s, GraphKind::ThroatImpedance) && k < kPoints)
    items.push_back(
        {GraphKind::ThroatImpedance, "Throat Z", Root(ThroatSeries(r).value[k]), "", 2});
  return items;
}

std::vector<std::string> CursorReadout(const AppState& s, int x, int y) {
  std::vector<std::string> lines;
  const bool inFrame = x >= 44 && x <= 519 && y >= 12 && y <= 347;
  // A loaded bitmap has a bit in GraphSet but no values to read, so it does not count as a graph.
  if (!inFrame || (s.graph.GraphSet & ~kLoadedBitmapBit) == 0) return lines;
  const int k = NearestGridPoint(x, Has(s, GraphKind::Excursion));
  const double hz = SweepOmega(s.settings.HzStart, k) / (2.0 * kPi);
  lines.push_back(ShowNumber(hz, 1.0, 1, 0) + " Hz");
  for (const ReadoutItem& item : ReadoutItems(s, k)) {
    std::string line = item.label + " " + ShowNumber(item.value, 1.0, item.decimals, 0);
    if (!item.unit.empty()) line += " " + item.unit;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ducton
