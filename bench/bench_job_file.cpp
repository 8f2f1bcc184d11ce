// Writing and reading the text of one job file.
#include <benchmark/benchmark.h>

#include "files/job_file.h"

namespace {

// Slots count from 0 and elements from 1. Slot 1, for example, gets 2.123456789123 in DriverData
// and 0.5712345678912 in PipeData, so the text has long fractions to write and parse.
ducton::Design BenchDesign() {
  ducton::Design d;
  for (int i = 0; i < ducton::kSlots; ++i) {
    d.DriverData[i] = 1.0 + i * 1.123456789123;
    d.PipeData[i] = 0.5 + i * 0.0712345678912;
  }
  for (int i = 1; i <= ducton::kElements; ++i) {
    d.SectionAreas[i] = 1.0 - 0.75 * (i - 1) / 31.0;
    d.SectionDamping[i] = 1.0;
  }
  d.texts = {"None", "Default", "10\" woofer"};
  return d;
}

void BM_WriteJob(benchmark::State& state) {
  const ducton::Design d = BenchDesign();
  const ducton::JobDescription job;
  for (auto _ : state) benchmark::DoNotOptimize(ducton::WriteJobText(d, job));
}
BENCHMARK(BM_WriteJob);

void BM_ReadJob(benchmark::State& state) {
  const std::string text = ducton::WriteJobText(BenchDesign(), {});
  // Both targets outlive the loop, so from the second iteration on each read goes into objects
  // already used by the one before.
  ducton::Design d;
  ducton::JobDescription job;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ducton::ReadJobText(text, d, job));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadJob);

}  // namespace
