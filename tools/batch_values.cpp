/*
 * Writes the graphs' points as CSV. WriteValuesCsv first makes all seven series from the finished
 * sweep, then prints the header and passes each series to WriteSeries, which prints one line per
 * point.
 */
#include "tools/batch_values.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "entry/number_text.h"

namespace ducton {
namespace {

std::string Number(double v) {
  std::string text;
  AppendSignificant(text, v);
  return text;
}

void WriteSeries(std::ostream& out, const char* name, const GraphSeries& series,
                 std::int32_t hzStart) {
  // Points count from 1, so slot 0 is never written, and a series whose last is 0 gives no lines.
  for (int k = 1; k <= series.last; ++k) {
    out << name << ',' << k << ',' << Number(SweepHz(hzStart, k)) << ',' << Number(series.value[k])
        << ',' << series.row[k] << '\n';
  }
}

}  // namespace

void WriteValuesCsv(std::ostream& out, const Design& d, const SimSettings& s,
                    const SweepResults& r) {
  const std::vector<std::pair<const char*, GraphSeries>> graphs = {
      {"response", ResponseSeries(d, s, r)},
      {"excursion", ExcursionSeries(s, r)},
      {"impedance", ImpedanceSeries(r)},
      {"delay", GroupDelaySeries(s, r)},
      {"cone", ConeSeries(d, s, r)},
      {"pipe", PipeSeries(d, s, r)},
      {"throat", ThroatSeries(r)}};
  out << "graph,point,hz,value,row\n";
  // Frequencies are worked out again from HzStart and not read from the results, so s must be the
  // settings the sweep ran with.
  for (const auto& [name, series] : graphs) WriteSeries(out, name, series, s.HzStart);
}

}  // namespace ducton
