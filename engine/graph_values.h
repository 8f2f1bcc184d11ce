#pragma once
// What each graph plots at each grid point, and on which canvas row.

#include <array>
#include <cstdint>

#include "engine/complex.h"
#include "engine/design.h"
#include "engine/sweep.h"

namespace ducton {

enum class GraphKind : int {
  Response = 1,
  Excursion = 2,
  Impedance = 3,
  GroupDelay = 4,
  ConePipe = 5,
  ThroatImpedance = 7
};
constexpr std::uint32_t GraphBit(GraphKind kind) { return 1u << static_cast<int>(kind); }
constexpr std::uint32_t kLoadedBitmapBit = 1u << 16;

Complex ConeOutput(const SweepResults& r, int k);
Complex PipeOutput(const SweepResults& r, const SimSettings& s, int k);
// What the listener hears: the cone output on the pipe's scale (times sqrt(Rx / Rc)) minus
// the pipe output.
Complex ResponseOutput(const SweepResults& r, const SimSettings& s, int k);
double DelayPhase(const SweepResults& r, const SimSettings& s, int k);

struct ResponseRef {
  double RefDb = 102.0;
  int yR = 1;
};
ResponseRef ResponseReference(const Design& d, const SimSettings& s);

// Rows are limited to the plot frame 12..348; a NaN lands on the bottom row.
int ClampRow(double y);
// Level-graph row: v <= 0 (or NaN) becomes 2e-8; base - Round(5.6 * 4.343 ln v), clamped 12..348.
int LevelRow(int base, double v);

// One traced curve: value[k] is what is handed to the row mapping (for the group delay, tau in
// seconds), row[k] the clamped row drawn (for the group delay, the bar top). Points 1..last.
struct GraphSeries {
  int base = 0;
  int last = 135;
  std::array<double, kPoints + 1> value{};
  std::array<int, kPoints + 1> row{};
};

// Rows::Skipped leaves the rows at 0: the sweep's check of the values needs no rows.
enum class Rows { Mapped, Skipped };

GraphSeries ResponseSeries(const Design& d, const SimSettings& s, const SweepResults& r,
                           Rows rows = Rows::Mapped);
GraphSeries ExcursionSeries(const SimSettings& s, const SweepResults& r,
                            Rows rows = Rows::Mapped);  // 136 points
GraphSeries ImpedanceSeries(const SweepResults& r, Rows rows = Rows::Mapped);
GraphSeries GroupDelaySeries(const SimSettings& s, const SweepResults& r,
                             Rows rows = Rows::Mapped);  // base kDashedRow
GraphSeries ConeSeries(const Design& d, const SimSettings& s, const SweepResults& r,
                       Rows rows = Rows::Mapped);  // solid
GraphSeries PipeSeries(const Design& d, const SimSettings& s, const SweepResults& r,
                       Rows rows = Rows::Mapped);  // dotted
GraphSeries ThroatSeries(const SweepResults& r, Rows rows = Rows::Mapped);

}  // namespace ducton
