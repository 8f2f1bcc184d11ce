#include "graph/windows/explore_chart.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

#include "entry/axis_ticks.h"
#include "graph/draw_graphs.h"
#include "graph/windows/chart_parts.h"

namespace ducton {
namespace {

// The limits take the main canvas's curve colours.
QColor Colour(GraphKind kind) { return ChartColour(CurveColor(kind)); }

constexpr int kValueTicks = 7;    // at most, on each value scale
constexpr double kHzRoom = 0.03;  // of the frequency scale, at each end

// The points whose value exists; the range of all of them is widened into `lo`, `hi`.
QList<QPointF> Points(const PointLimits& l, const std::array<double, kFigurePoints + 1>& v,
                      double& lo, double& hi) {
  QList<QPointF> points;
  points.reserve(kFigurePoints);
  for (int k = 1; k <= kFigurePoints; ++k) {
    if (!std::isfinite(v[k])) continue;
    points.append(QPointF(std::log10(l.hz[k]), v[k]));
    lo = std::fmin(lo, v[k]);
    hi = std::fmax(hi, v[k]);
  }
  return points;
}

}  // namespace

// A slider's step seldom moves the ticks: an axis that shows them already is left alone, since
// every change lays the chart out anew. A change sets the format too, which relabels the ticks
// (a new tick count alone leaves the old labels).
void ShowRoundTicks(QValueAxis* axis, double lo, double hi, int maxTicks) {
  const AxisTicks t = RoundTicks(lo, hi, maxTicks);
  const QString format = QStringLiteral("%.%1f").arg(t.decimals);
  if (axis->min() == t.first && axis->max() == t.Last() && axis->tickCount() == t.count &&
      axis->labelFormat() == format) {
    return;
  }
  axis->setRange(t.first, t.Last());
  axis->setTickCount(t.count);
  axis->setLabelFormat(format);
}

ExploreChart::ExploreChart(QWidget* parent)
    : QChartView(parent),
      maxSpl_(ChartLine("Max SPL", Colour(GraphKind::Response), Qt::SolidLine)),
      excursion_(ChartLine("Excursion limit", Colour(GraphKind::Excursion), Qt::DashLine)),
      power_(ChartLine("Power limit", Colour(GraphKind::Impedance), Qt::DotLine)),
      velocity_(ChartLine("Exit velocity", Colour(GraphKind::ThroatImpedance), Qt::SolidLine)),
      hzAxis_(new QCategoryAxis),
      dbAxis_(new QValueAxis),
      velocityAxis_(new QValueAxis) {
  QChart* chart = this->chart();  // the view's own: a chart set in its place would leak it
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->legend()->setAlignment(Qt::AlignBottom);
  hzAxis_->setTitleText("Hz");
  hzAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  dbAxis_->setTitleText("dB SPL, 1 m");
  velocityAxis_->setTitleText("exit m/s");
  velocityAxis_->setGridLineVisible(false);  // its ticks fall between the dB scale's lines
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

void ExploreChart::Show(const PointLimits& l, bool port) {
  velocity_->setName(port ? "Port velocity" : "Exit velocity");
  velocityAxis_->setTitleText(port ? "port m/s" : "exit m/s");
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
  // Room above the top for the legend's reading of the curves.
  if (std::isfinite(lo)) ShowRoundTicks(dbAxis_, lo, hi + 0.1 * (hi - lo), kValueTicks);
  double vLo = 0.0, vHi = 0.0;
  velocity_->replace(Points(l, l.exit_velocity_ms, vLo, vHi));
  ShowRoundTicks(velocityAxis_, 0.0, vHi > 0.0 ? vHi * 1.1 : 1.0, kValueTicks);
  ShowHzTicks(l.hz[1], l.hz[kFigurePoints]);
}

void ExploreChart::Clear() {
  for (QLineSeries* s : {maxSpl_, excursion_, power_, velocity_}) s->clear();
}

void ExploreChart::SetDragging(bool dragging) { setRenderHint(QPainter::Antialiasing, !dragging); }

// From the round frequency at or below the first point to the one at or above the last, as the
// canvas's axis runs. A label that would reach past the axis is not drawn: the scale has a
// little room at each end.
void ExploreChart::ShowHzTicks(double lo, double hi) {
  const double from = std::log10(LogTickBelow(lo)), to = std::log10(LogTickAbove(hi));
  const double room = kHzRoom * (to - from);
  if (!hzAxis_->categoriesLabels().isEmpty() && hzAxis_->min() == from - room &&
      hzAxis_->max() == to + room) {
    return;  // the Hz range is the one shown
  }
  for (const QString& label : hzAxis_->categoriesLabels()) hzAxis_->remove(label);
  hzAxis_->setStartValue(from - room);
  for (double hz : LogTicks(LogTickBelow(lo), LogTickAbove(hi))) {
    hzAxis_->append(QString::fromStdString(HzTickLabel(hz)), std::log10(hz));
  }
  hzAxis_->setRange(from - room, to + room);
}

}  // namespace ducton
