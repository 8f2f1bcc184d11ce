// The driver fitted to any impedance the reader takes, over the whole file and over its middle
// half: no failure escapes, a fit gives positive finite values that agree with each other, and
// no fit gives a reason why it failed.
#include <cstdint>
#include <string>

#include "measure/impedance_fit.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;
using namespace ducton::fuzz;

namespace {

bool Positive(double v) { return v > 0.0 && std::isfinite(v); }

void CheckFit(const Measurement& m, FitRange range) {
  const ImpedanceFit fit = FitImpedance(m, range);
  if (!fit.ok) {
    FUZZ_REQUIRE(!fit.message.empty());
    return;
  }
  FUZZ_REQUIRE(fit.message.empty());
  FUZZ_REQUIRE(fit.points >= kMinFitPoints);
  for (double v : {fit.re, fit.res, fit.fs, fit.qms, fit.qes, fit.qts, fit.le})
    FUZZ_REQUIRE(Positive(v));
  // Q(ts) below either Q and f(s) within the measured frequencies, but for rounding (of the
  // logarithms the fit works on).
  FUZZ_REQUIRE(fit.qts <= std::fmin(fit.qms, fit.qes) * (1.0 + 1e-12));
  FUZZ_REQUIRE(fit.fs >= m.points.front().hz * (1.0 - 1e-12) &&
               fit.fs <= m.points.back().hz * (1.0 + 1e-12));
  FUZZ_REQUIRE(std::isfinite(fit.rmsError) && fit.rmsError >= 0.0);
  FUZZ_REQUIRE(std::isfinite(std::abs(FittedImpedance(fit, fit.fs))));
  for (const std::string& w : fit.warnings) FUZZ_REQUIRE(!w.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const MeasurementRead r = ReadMeasurementText(Bytes(data, size), MeasurementKind::Impedance);
  if (!r.ok) return 0;
  const std::vector<MeasuredPoint>& p = r.measurement.points;
  CheckFit(r.measurement, {});
  CheckFit(r.measurement, {p[p.size() / 4].hz, p[3 * p.size() / 4].hz});
  return 0;
}
