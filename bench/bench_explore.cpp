// One explorer slider step, from the value change to the canvas and the figures updated: the
// sweep, the figures and limits, the live curves over the reference picture. Once as the plain
// step, once through the window (slider, number field, figures panel, plot, and the canvas
// as the window's paint takes it), and once more with what the step changes painted while the
// slider is dragged: the deferred layouts the event loop would run, the canvas copied as the
// main window's paint does and the Max SPL chart drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QTabWidget>
#include <memory>

#include "entry/explore_params.h"
#include "entry/figure_texts.h"
#include "graph/app_state.h"
#include "graph/explore_session.h"
#include "graph/windows/explore_chart.h"
#include "graph/windows/form_explore.h"

namespace {

// The start-up design with the response and the impedance on the canvas, swept.
std::unique_ptr<ducton::AppState> DrawnState() {
  auto s = std::make_unique<ducton::AppState>();
  ducton::Recompute(s->design, s->settings, s->results);
  ducton::GraphContext g = s->graphContext();
  ducton::ShowGraph(g, ducton::GraphKind::Response);
  ducton::ShowGraph(g, ducton::GraphKind::Impedance);
  return s;
}

void BM_ExploreStep(benchmark::State& state) {
  auto s = DrawnState();
  ducton::GraphContext g = s->graphContext();
  ducton::ExploreSession session(g);
  int i = 0;
  for (auto _ : state) {
    const double length = (i++ % 2) ? 1.65 : 1.7;
    ducton::SetVariable(s->design, s->settings, ducton::ExploreParam::Length, length);
    benchmark::DoNotOptimize(session.Step(g));
    benchmark::DoNotOptimize(ducton::FigureRows(session.Figures(), s->design, s->units));
    benchmark::ClobberMemory();
  }
}

void BM_ExploreSliderStep(benchmark::State& state) {
  auto s = DrawnState();
  ducton::FormExplore window(*s, nullptr);
  window.Open();
  QSlider* slider = window.Slider(ducton::ExploreParam::Length);
  const int start = slider->value();
  int i = 0;
  for (auto _ : state) {
    slider->setValue(start + ((i++ % 2) ? 5 : 0));
    benchmark::DoNotOptimize(s->canvas.Image());
  }
  window.KeepClick();
}

void BM_ExploreSliderStepPainted(benchmark::State& state) {
  auto s = DrawnState();
  ducton::FormExplore window(*s, nullptr);
  window.Open();
  window.Tabs()->setCurrentWidget(window.Chart());
  QSlider* slider = window.Slider(ducton::ExploreParam::Length);
  const int start = slider->value();
  QImage screen(s->canvas.Image().size(), QImage::Format_ARGB32_Premultiplied);
  slider->setSliderDown(true);
  int i = 0;
  for (auto _ : state) {
    slider->setValue(start + ((i++ % 2) ? 5 : 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    {
      QPainter painter(&screen);
      painter.drawImage(0, 0, s->canvas.Image());
    }
    benchmark::DoNotOptimize(window.Chart()->grab());
  }
  slider->setSliderDown(false);
  window.KeepClick();
}

}  // namespace

BENCHMARK(BM_ExploreStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExploreSliderStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExploreSliderStepPainted)->Unit(benchmark::kMicrosecond);

// The window needs an application, which must end before Qt's own statics do.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
