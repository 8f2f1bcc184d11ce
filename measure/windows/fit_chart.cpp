/*
 * Draws up to two impedance measurements as scatter points and the fitted models as lines over
 * them, on logarithmic axes for frequency and ohms. The constructor builds the four series and two
 * axes once, and Show only swaps their points. Show passes one Range through both Plot calls, so
 * the axes are set last and cover both measurements.
 */
#include "measure/windows/fit_chart.h"

#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QScatterSeries>
#include <cmath>

#include "graph/draw_graphs.h"
#include "graph/windows/chart_parts.h"

namespace ducton {
namespace {

// The main canvas's colours: measurements as its overlays, the fits as its impedance curve.
QScatterSeries* Points(const QString& name, QColor colour) {
  auto* s = new QScatterSeries;
  s->setName(name);
  s->setMarkerSize(4.0);
  s->setColor(colour);
  s->setBorderColor(colour);
  return s;
}

// Extents of the measured points, seeded inside out so that the first point replaces every seed.
// If no points arrive, hiHz stays 0, which Show takes as nothing to scale to.
struct Range {
  double loHz = INFINITY, hiHz = 0.0, bottom = INFINITY, top = 0.0;
};

// Samples the model at the measured frequencies, including those outside the fit range. Both
// series are replaced even when m is null, which clears an earlier plot. Only measured magnitudes
// widen the range, so a poor fit cannot squeeze the measurement.
void Plot(const Measurement* m, const ImpedanceFit& fit, QScatterSeries* measured,
          QLineSeries* fitted, Range& range) {
  QList<QPointF> points, curve;
  if (m) {
    for (const MeasuredPoint& p : m->points) {
      points.append(QPointF(p.hz, p.magnitude));
      range.loHz = std::fmin(range.loHz, p.hz);
      range.hiHz = std::fmax(range.hiHz, p.hz);
      range.bottom = std::fmin(range.bottom, p.magnitude);
      range.top = std::fmax(range.top, p.magnitude);
      if (fit.ok) curve.append(QPointF(p.hz, std::abs(FittedImpedance(fit, p.hz))));
    }
  }
  measured->replace(points);
  fitted->replace(curve);
}

}  // namespace

FitChart::FitChart(QWidget* parent)
    : QChartView(parent),
      measured_{Points("Measured", ChartColour(OverlayColor(0))),
                Points("Second", ChartColour(OverlayColor(1)))},
      fitted_{
          ChartLine("Fitted", ChartColour(CurveColor(GraphKind::Impedance)), Qt::SolidLine),
          ChartLine("Fitted, second", ChartColour(CurveColor(GraphKind::Impedance)), Qt::DashLine)},
      hzAxis_(new QLogValueAxis),
      ohmAxis_(new QLogValueAxis) {
  QChart* chart = this->chart();  // the view's own: a chart set in its place would leak it
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->legend()->setAlignment(Qt::AlignBottom);
  hzAxis_->setBase(10.0);
  hzAxis_->setLabelFormat("%g");
  hzAxis_->setTitleText("Hz");
  hzAxis_->setMinorTickCount(8);
  ohmAxis_->setBase(2.0);  // a label at every doubling: 4, 8, 16, 32 ohms
  ohmAxis_->setTitleText("ohms");
  ohmAxis_->setLabelFormat("%g");
  chart->addAxis(hzAxis_, Qt::AlignBottom);
  chart->addAxis(ohmAxis_, Qt::AlignLeft);
  // Later series are drawn over earlier ones, so the lines lie above the points and free air above
  // second. A series must be in the chart before an axis can be attached to it.
  for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{measured_[1], measured_[0],
                                                                    fitted_[1], fitted_[0]}) {
    chart->addSeries(s);
    s->attachAxis(hzAxis_);
    s->attachAxis(ohmAxis_);
  }
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(420, 300);
}

void FitChart::Show(const Measurement* free, const ImpedanceFit& freeFit, const Measurement* second,
                    const ImpedanceFit& secondFit) {
  Range range;
  Plot(free, freeFit, measured_[0], fitted_[0], range);
  Plot(second, secondFit, measured_[1], fitted_[1], range);
  // The legend names only what is drawn.
  measured_[1]->setVisible(second != nullptr);
  fitted_[1]->setVisible(second != nullptr && secondFit.ok);
  // With no points the old axis ranges stay, because a logarithmic axis cannot take the seeds 0
  // and infinity. The factor 1.25 gives equal margins at both ends of a log scale: 4 to 40 ohms
  // becomes 3.2 to 50.
  if (range.hiHz > 0.0) {
    hzAxis_->setRange(range.loHz, range.hiHz);
    ohmAxis_->setRange(range.bottom / 1.25, range.top * 1.25);
  }
}

}  // namespace ducton
