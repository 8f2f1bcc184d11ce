// Reading a measured impedance and fitting the driver to it: what the fit window does on open.
#include <benchmark/benchmark.h>

#include "measure/impedance_fit.h"
#include "tests/measure/synthetic_impedance.h"

namespace {

// The 8" woofer of the fit's tests: 265 points, 10 Hz to 20 kHz.
const ducton::Measurement& Woofer(bool phase) {
  static const ducton::Measurement with = ducton::Measure(ducton::kDrivers[3], {}, true, 1);
  static const ducton::Measurement without = ducton::Measure(ducton::kDrivers[3], {}, false, 1);
  return phase ? with : without;
}

void BM_ReadMeasurement(benchmark::State& state) {
  const std::string text = ducton::ZmaText(Woofer(true));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ducton::ReadMeasurementText(text, ducton::MeasurementKind::Impedance));
  }
}
BENCHMARK(BM_ReadMeasurement);

// Arg 1: on the complex values; 0: on the magnitudes alone.
void BM_FitImpedance(benchmark::State& state) {
  const ducton::Measurement& m = Woofer(state.range(0) == 1);
  for (auto _ : state) benchmark::DoNotOptimize(ducton::FitImpedance(m));
}
BENCHMARK(BM_FitImpedance)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
