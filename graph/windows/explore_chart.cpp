#include "graph/windows/explore_chart.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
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
bool ShowRoundTicks(QValueAxis* axis, double lo, double hi, int maxTicks) {
  const AxisTicks t = RoundTicks(lo, hi, maxTicks);
  const QString format = QStringLiteral("%.%1f").arg(t.decimals);
  if (axis->min() == t.first && axis->max() == t.Last() && axis->tickCount() == t.count &&
      axis->labelFormat() == format) {
    return false;
  }
  axis->setRange(t.first, t.Last());
  axis->setTickCount(t.count);
  axis->setLabelFormat(format);
  return true;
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

// The order in which the curves are drawn: Max SPL last, over the limits it follows.
std::array<QLineSeries*, 4> ExploreChart::Series() const {
  return {excursion_, power_, velocity_, maxSpl_};
}

void ExploreChart::Show(const PointLimits& l, bool port) {
  shown_.emplace(l, port);
  ShowNames(port);
  double lo = INFINITY, hi = -INFINITY;
  ShowCurve(kMaxSplCurve, Points(l, l.max_spl_db, lo, hi));
  const double splLo = lo, splHi = hi;
  ShowCurve(kExcursionCurve, Points(l, l.excursion_limited_db, lo, hi));
  ShowCurve(kPowerCurve, Points(l, l.power_limited_db, lo, hi));
  // The limits run far above Max SPL where the other one limits: the scale follows Max SPL.
  if (std::isfinite(splLo)) {
    lo = splLo;
    hi = splHi;
  }
  // Room above the top for the legend's reading of the curves.
  if (std::isfinite(lo)) ShowValueTicks(dbAxis_, lo, hi + 0.1 * (hi - lo));
  double vLo = 0.0, vHi = 0.0;
  ShowCurve(kVelocityCurve, Points(l, l.exit_velocity_ms, vLo, vHi));
  ShowValueTicks(velocityAxis_, 0.0, vHi > 0.0 ? vHi * 1.1 : 1.0);
  if (ShowHzTicks(l.hz[1], l.hz[kFigurePoints])) backdropStale_ = true;
  if (dragging_) viewport()->update();
}

void ExploreChart::ShowCurve(std::size_t curve, QList<QPointF> points) {
  if (dragging_) {
    dragged_[curve] = std::move(points);
  } else {
    Series()[curve]->replace(points);
  }
}

void ExploreChart::ShowNames(bool port) {
  const QString name = port ? "Port velocity" : "Exit velocity";
  if (velocity_->name() == name) return;
  velocity_->setName(name);
  velocityAxis_->setTitleText(port ? "port m/s" : "exit m/s");
  backdropStale_ = true;
}

// While dragging, a scale only widens.
void ExploreChart::ShowValueTicks(QValueAxis* axis, double lo, double hi) {
  if (dragging_) {
    lo = std::fmin(lo, axis->min());
    hi = std::fmax(hi, axis->max());
  }
  if (ShowRoundTicks(axis, lo, hi, kValueTicks)) backdropStale_ = true;
}

void ExploreChart::Clear() {
  shown_.reset();
  for (auto& curve : dragged_) curve.clear();
  for (QLineSeries* s : Series()) s->clear();
  if (dragging_) viewport()->update();
}

void ExploreChart::SetDragging(bool dragging) {
  if (dragging == dragging_) return;
  setRenderHint(QPainter::Antialiasing, !dragging);
  std::optional<std::pair<PointLimits, bool>> shown = shown_;
  if (dragging) {
    for (QLineSeries* s : Series()) s->clear();  // the backdrop has none
    backdropStale_ = true;
  }
  dragging_ = dragging;
  if (shown) {
    Show(shown->first, shown->second);  // at the end, with scales that fit it again
  } else {
    Clear();
  }
  if (!dragging) {
    for (auto& curve : dragged_) curve.clear();
    backdrop_ = QPixmap();
  }
  // The whole scene: repainting the view alone leaves some of the drag's pixels at the edges.
  scene()->update();
  viewport()->update();
}

void ExploreChart::paintEvent(QPaintEvent* event) {
  if (!dragging_) {
    QChartView::paintEvent(event);
    return;
  }
  if (backdropStale_ || backdrop_.deviceIndependentSize() != QSizeF(viewport()->size()))
    PaintBackdrop();
  QPainter painter(viewport());
  painter.drawPixmap(0, 0, backdrop_);
  DrawDraggedCurves(painter);
}

// The view as it paints itself, its curves empty.
void ExploreChart::PaintBackdrop() {
  const qreal ratio = devicePixelRatioF();
  backdrop_ = QPixmap(viewport()->size() * ratio);
  backdrop_.setDevicePixelRatio(ratio);
  backdrop_.fill(viewport()->palette().color(viewport()->backgroundRole()));
  QPainter painter(&backdrop_);
  painter.setRenderHints(renderHints());
  render(&painter, QRectF(), viewport()->rect());
  backdropStale_ = false;
}

// Where the chart would draw each point, within its plot area.
void ExploreChart::DrawDraggedCurves(QPainter& painter) {
  const QTransform toView = chart()->sceneTransform() * viewportTransform();
  painter.setClipRect(toView.mapRect(chart()->plotArea()));
  for (std::size_t i = 0; i < dragged_.size(); ++i) {
    QLineSeries* series = Series()[i];
    QPolygonF line;
    line.reserve(dragged_[i].size());
    for (const QPointF& p : dragged_[i]) line << toView.map(chart()->mapToPosition(p, series));
    // The chart's 2-pixel line as three 1-pixel ones a pixel apart: Qt strokes a wide pen
    // as an outline to fill, a 1-pixel one directly. Dashes and dots keep their lengths.
    QPen pen = series->pen();
    const qreal width = pen.widthF();
    if (pen.style() != Qt::SolidLine) {
      QList<qreal> dashes = pen.dashPattern();
      for (qreal& d : dashes) d *= width;
      pen.setDashPattern(dashes);
    }
    pen.setWidth(1);
    painter.setPen(pen);
    for (const QPointF offset : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1)})
      painter.drawPolyline(line.translated(offset));
  }
}

// From the round frequency at or below the first point to the one at or above the last, as the
// canvas's axis runs. A label that would reach past the axis is not drawn: the scale has a
// little room at each end.
bool ExploreChart::ShowHzTicks(double lo, double hi) {
  const double from = std::log10(LogTickBelow(lo)), to = std::log10(LogTickAbove(hi));
  const double room = kHzRoom * (to - from);
  if (!hzAxis_->categoriesLabels().isEmpty() && hzAxis_->min() == from - room &&
      hzAxis_->max() == to + room) {
    return false;  // the Hz range is the one shown
  }
  for (const QString& label : hzAxis_->categoriesLabels()) hzAxis_->remove(label);
  hzAxis_->setStartValue(from - room);
  for (double hz : LogTicks(LogTickBelow(lo), LogTickAbove(hi))) {
    hzAxis_->append(QString::fromStdString(HzTickLabel(hz)), std::log10(hz));
  }
  hzAxis_->setRange(from - room, to + room);
  return true;
}

}  // namespace ducton
