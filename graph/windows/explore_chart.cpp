#include "graph/windows/explore_chart.h"

#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QValueAxis>
#include <cmath>

#include "graph/draw_graphs.h"
#include "graph/windows/chart_parts.h"

namespace ducton {
namespace {

// The limits take the main canvas's curve colours.
QColor Colour(GraphKind kind) { return ChartColour(CurveColor(kind)); }

// The points whose value exists; the range of all of them is widened into `lo`, `hi`.
QList<QPointF> Points(const PointLimits& l, const std::array<double, kFigurePoints + 1>& v,
                      double& lo, double& hi) {
  QList<QPointF> points;
  points.reserve(kFigurePoints);
  for (int k = 1; k <= kFigurePoints; ++k) {
    if (!std::isfinite(v[k])) continue;
    points.append(QPointF(l.hz[k], v[k]));
    lo = std::fmin(lo, v[k]);
    hi = std::fmax(hi, v[k]);
  }
  return points;
}

}  // namespace

ExploreChart::ExploreChart(QWidget* parent)
    : QChartView(parent),
      maxSpl_(ChartLine("Max SPL", Colour(GraphKind::Response), Qt::SolidLine)),
      excursion_(ChartLine("Excursion limit", Colour(GraphKind::Excursion), Qt::DashLine)),
      power_(ChartLine("Power limit", Colour(GraphKind::Impedance), Qt::DotLine)),
      velocity_(ChartLine("Exit velocity", Colour(GraphKind::ThroatImpedance), Qt::SolidLine)),
      hzAxis_(FrequencyAxis()),
      dbAxis_(new QValueAxis),
      velocityAxis_(new QValueAxis) {
  QChart* chart = this->chart();  // the view's own: a chart set in its place would leak it
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->legend()->setAlignment(Qt::AlignBottom);
  dbAxis_->setTitleText("dB SPL, 1 m");
  dbAxis_->setLabelFormat("%.0f");
  velocityAxis_->setTitleText("exit m/s");
  velocityAxis_->setLabelFormat("%.1f");
  chart->addAxis(hzAxis_, Qt::AlignBottom);
  chart->addAxis(dbAxis_, Qt::AlignLeft);
  chart->addAxis(velocityAxis_, Qt::AlignRight);
  // Max SPL last, over the two limits it follows.
  for (QLineSeries* s : {excursion_, power_, velocity_, maxSpl_}) {
    chart->addSeries(s);
    s->attachAxis(hzAxis_);
    s->attachAxis(s == velocity_ ? velocityAxis_ : dbAxis_);
  }
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(420, 260);
}

void ExploreChart::Show(const PointLimits& l) {
  double lo = INFINITY, hi = -INFINITY;
  maxSpl_->replace(Points(l, l.max_spl_db, lo, hi));
  const double splLo = lo, splHi = hi;
  excursion_->replace(Points(l, l.excursion_limited_db, lo, hi));
  power_->replace(Points(l, l.power_limited_db, lo, hi));
  // The limits run far above Max SPL where the other one limits: the scale follows Max SPL.
  if (std::isfinite(splLo)) {
    lo = splLo;
    hi = splHi;
  }
  if (std::isfinite(lo)) {
    const double bottom = std::floor(lo / 10.0) * 10.0, top = std::ceil(hi / 10.0) * 10.0 + 10.0;
    dbAxis_->setRange(bottom, top);
    dbAxis_->setTickCount(static_cast<int>(std::lround((top - bottom) / 10.0)) + 1);
  }
  double vLo = 0.0, vHi = 0.0;
  velocity_->replace(Points(l, l.exit_velocity_ms, vLo, vHi));
  velocityAxis_->setRange(0.0, vHi > 0.0 ? vHi * 1.1 : 1.0);
  hzAxis_->setRange(l.hz[1], l.hz[kFigurePoints]);
}

}  // namespace ducton
