/*
 * Plots F3 against volume as a line with clickable markers and reports a click as an index into
 * the vectors last given to Show. Show leaves out pairs without a finite F3, so entries_ records
 * the original index of each plotted point, and Clicked translates through it. The points and
 * entries_ must therefore be filled together, in the same order.
 */
#include "graph/windows/front_chart.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>

#include "graph/windows/explore_chart.h"

namespace ducton {
namespace {

constexpr int kTicks = 7;  // at most, on each scale

}  // namespace

FrontChart::FrontChart(QWidget* parent)
    : QChartView(parent),
      line_(new QLineSeries),
      points_(new QScatterSeries),
      volumeAxis_(new QValueAxis),
      f3Axis_(new QValueAxis) {
  setObjectName("FrontChart");
  QChart* c = chart();  // the view's own: a chart set in its place would leak it
  c->legend()->hide();
  c->setTitle("Lowest F3 for each volume");
  setToolTip("Click a point to load its design");
  c->addSeries(line_);
  c->addSeries(points_);
  points_->setMarkerSize(9);
  f3Axis_->setTitleText("F3, Hz");
  c->addAxis(volumeAxis_, Qt::AlignBottom);
  c->addAxis(f3Axis_, Qt::AlignLeft);
  // Series and axes have to be in the chart before they can be attached; sharing both axes keeps
  // the markers on the line.
  for (QXYSeries* s : {static_cast<QXYSeries*>(line_), static_cast<QXYSeries*>(points_)}) {
    s->attachAxis(volumeAxis_);
    s->attachAxis(f3Axis_);
  }
  setMinimumSize(300, 200);
  connect(points_, &QScatterSeries::clicked, this, &FrontChart::Clicked);
}

void FrontChart::Show(const std::vector<double>& volumes, const std::vector<double>& f3s,
                      const QString& volumeTitle) {
  volumeAxis_->setTitleText(volumeTitle);
  QList<QPointF> points;
  entries_.clear();
  double vLo = INFINITY, vHi = -INFINITY, fLo = INFINITY, fHi = -INFINITY;
  // f3s must be at least as long as volumes, as its index is not checked.
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    if (!std::isfinite(f3s[i])) continue;
    points.append(QPointF(volumes[i], f3s[i]));
    // With F3 values 40, NaN and 35, entries_ becomes 0, 2, so a click on the second marker
    // reports 2.
    entries_.push_back(static_cast<int>(i));
    vLo = std::fmin(vLo, volumes[i]);
    vHi = std::fmax(vHi, volumes[i]);
    fLo = std::fmin(fLo, f3s[i]);
    fHi = std::fmax(fHi, f3s[i]);
  }
  line_->replace(points);
  points_->replace(points);
  // Without points the limits are still infinite, so the axes keep their earlier range.
  if (points.isEmpty()) return;
  // Padded, so that no point sits on the frame, and never below zero litres.
  const double vPad = std::fmax(1e-3, 0.05 * (vHi - vLo)), fPad = std::fmax(0.5, 0.1 * (fHi - fLo));
  // Volumes from 10 to 30 are padded by 1, giving 9 to 31; the minimum padding gives a single
  // point a range with some width.
  ShowRoundTicks(volumeAxis_, std::fmax(0.0, vLo - vPad), vHi + vPad, kTicks);
  ShowRoundTicks(f3Axis_, fLo - fPad, fHi + fPad, kTicks);
}

// The nearest point to the click, in the chart's own scale.
void FrontChart::Clicked(const QPointF& at) {
  int best = -1;
  double bestDistance = INFINITY;
  const double vSpan = volumeAxis_->max() - volumeAxis_->min();
  const double fSpan = f3Axis_->max() - f3Axis_->min();
  for (int i = 0; i < points_->count(); ++i) {
    const QPointF p = points_->at(i);
    // Dividing by the spans makes the two units comparable: on spans of 20 and 10, one unit of
    // volume counts 0.05 and one hertz 0.1.
    const double d = std::hypot((p.x() - at.x()) / vSpan, (p.y() - at.y()) / fSpan);
    // On a tie the earlier point wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (best >= 0) emit PointChosen(entries_[static_cast<std::size_t>(best)]);
}

}  // namespace ducton
