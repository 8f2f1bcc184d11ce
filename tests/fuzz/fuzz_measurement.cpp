// The FRD and ZMA reader: a refused file loads nothing and says why; a read one holds finite
// points at rising positive frequencies (positive impedances), which its magnitude lookup
// interpolates between their neighbours, and which read back the same from a plain rewrite.
#include <charconv>
#include <cstdint>
#include <string>

#include "files/measurement_file.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;
using namespace ducton::fuzz;

namespace {

std::string Shortest(double v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

bool Same(const MeasuredPoint& a, const MeasuredPoint& b) {
  return a.hz == b.hz && a.magnitude == b.magnitude && a.phaseDegrees == b.phaseDegrees;
}

void CheckPoints(const Measurement& m) {
  FUZZ_REQUIRE(!m.points.empty());
  double previous = 0.0;
  for (const MeasuredPoint& p : m.points) {
    FUZZ_REQUIRE(std::isfinite(p.hz) && std::isfinite(p.magnitude) &&
                 std::isfinite(p.phaseDegrees));
    FUZZ_REQUIRE(p.hz > previous);
    FUZZ_REQUIRE(m.kind == MeasurementKind::Response || p.magnitude > 0.0);
    FUZZ_REQUIRE(m.hasPhase || p.phaseDegrees == 0.0);
    previous = p.hz;
  }
}

// Half-way (in ln f) between two points lies between their magnitudes.
void CheckLookup(const Measurement& m) {
  for (std::size_t i = 0; i + 1 < m.points.size() && i < 64; ++i) {
    const MeasuredPoint &a = m.points[i], &b = m.points[i + 1];
    const double hz = std::sqrt(a.hz) * std::sqrt(b.hz);
    if (!(hz > a.hz && hz < b.hz)) continue;  // neighbours too close for a point between
    const std::optional<double> v = MagnitudeAt(m, hz);
    FUZZ_REQUIRE(v.has_value());
    const double lo = std::fmin(a.magnitude, b.magnitude), hi = std::fmax(a.magnitude, b.magnitude);
    const double slack = 1e-9 * (std::fabs(lo) + std::fabs(hi));
    FUZZ_REQUIRE(*v >= lo - slack && *v <= hi + slack);
  }
  FUZZ_REQUIRE(!MagnitudeAt(m, m.points.front().hz / 2.0));
}

void CheckRewrite(const Measurement& m) {
  std::string text = "* rewritten\n";
  for (const MeasuredPoint& p : m.points) {
    text += Shortest(p.hz) + "\t" + Shortest(p.magnitude);
    if (m.hasPhase) text += "\t" + Shortest(p.phaseDegrees);
    text += "\n";
  }
  const MeasurementRead again = ReadMeasurementText(text, m.kind);
  FUZZ_REQUIRE(again.ok);
  FUZZ_REQUIRE(again.measurement.hasPhase == m.hasPhase);
  FUZZ_REQUIRE(again.measurement.points.size() == m.points.size());
  for (std::size_t i = 0; i < m.points.size(); ++i)
    FUZZ_REQUIRE(Same(again.measurement.points[i], m.points[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = Bytes(data, size);
  for (MeasurementKind kind : {MeasurementKind::Response, MeasurementKind::Impedance}) {
    const MeasurementRead r = ReadMeasurementText(bytes, kind);
    if (!r.ok) {
      FUZZ_REQUIRE(!r.message.empty());
      FUZZ_REQUIRE(r.measurement.points.empty());
      continue;
    }
    FUZZ_REQUIRE(r.measurement.kind == kind);
    CheckPoints(r.measurement);
    CheckLookup(r.measurement);
    CheckRewrite(r.measurement);
  }
  return 0;
}
