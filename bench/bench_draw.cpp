// All six graphs from one sweep's results onto one canvas, as six graph commands do.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "engine/design.h"
#include "engine/sweep.h"
#include "graph/graph_commands.h"

namespace {

constexpr ducton::GraphKind kKinds[] = {
    ducton::GraphKind::Response,  ducton::GraphKind::Excursion,
    ducton::GraphKind::Impedance, ducton::GraphKind::GroupDelay,
    ducton::GraphKind::ConePipe,  ducton::GraphKind::ThroatImpedance};

void BM_DrawSixGraphs(benchmark::State& state) {
  ducton::Design design = ducton::StartupDesign();
  ducton::SimSettings settings;
  ducton::SweepResults results;
  if (!ducton::Recompute(design, settings, results).ok) {
    state.SkipWithError("sweep failed");
    return;
  }
  ducton::GraphCanvas canvas;
  ducton::GraphState graph;
  ducton::GraphContext g{design, settings, results, canvas, graph, {}};
  for (auto _ : state) {
    graph.GraphSet = 0;  // fresh axes, as after Wipe
    for (ducton::GraphKind kind : kKinds) ducton::ShowGraph(g, kind);
    benchmark::DoNotOptimize(canvas.Pixel(100, 100));
  }
}
BENCHMARK(BM_DrawSixGraphs)->Unit(benchmark::kMicrosecond);

}  // namespace

// Canvas text needs an application, and it must end before Qt's own statics do: a
// function-static one outlived Qt's thread storage and crashed the exit.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
