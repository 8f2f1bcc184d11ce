#pragma once
// The explorer's plot: Max SPL against frequency with the excursion and power limits, and the
// pipe exit's air velocity at that drive on a second scale. The frequency scale is logarithmic:
// the points' x is log10 of the frequency, labelled at 20, 50, 100, 200 ... Hz.

#include <QChartView>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <array>
#include <optional>

#include "engine/design_figures.h"

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace ducton {

// The axis runs from the round tick at or below lo to the one at or above hi, labelled with
// the decimals that tell its ticks apart; true where that changed the axis.
bool ShowRoundTicks(QValueAxis* axis, double lo, double hi, int maxTicks);

class ExploreChart : public QChartView {
  Q_OBJECT
 public:
  explicit ExploreChart(QWidget* parent = nullptr);
  // `port`: the velocity is an end port's air, and says so.
  void Show(const PointLimits& limits, bool port = false);
  void Clear();  // no curves; the scales stay as they were
  // While a slider is dragged the chart's scales, grid and legend are painted once, as a
  // picture, and each step draws only its curves over it, without antialiasing; the scales
  // then widen but never narrow, so that the picture seldom needs painting again. The drag's
  // end shows the last step as a chart that was never dragged.
  void SetDragging(bool dragging);
  bool Dragging() const { return dragging_; }
  // While dragging, the curves drawn over the picture, in the order of Series(); else empty.
  const std::array<QList<QPointF>, 4>& DraggedCurves() const { return dragged_; }

  QLineSeries* MaxSpl() const { return maxSpl_; }
  QLineSeries* ExcursionLimit() const { return excursion_; }
  QLineSeries* PowerLimit() const { return power_; }
  QLineSeries* ExitVelocity() const { return velocity_; }
  QCategoryAxis* HzAxis() const { return hzAxis_; }
  QValueAxis* DbAxis() const { return dbAxis_; }
  QValueAxis* VelocityAxis() const { return velocityAxis_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  enum Curve : std::size_t { kExcursionCurve, kPowerCurve, kVelocityCurve, kMaxSplCurve };
  std::array<QLineSeries*, 4> Series() const;  // by Curve
  void ShowCurve(std::size_t curve, QList<QPointF> points);
  bool ShowHzTicks(double lo, double hi);
  void ShowValueTicks(QValueAxis* axis, double lo, double hi);
  void ShowNames(bool port);
  void PaintBackdrop();
  void DrawDraggedCurves(QPainter& painter);

  QLineSeries* maxSpl_;
  QLineSeries* excursion_;
  QLineSeries* power_;
  QLineSeries* velocity_;
  QCategoryAxis* hzAxis_;
  QValueAxis* dbAxis_;
  QValueAxis* velocityAxis_;
  bool dragging_ = false;
  std::optional<std::pair<PointLimits, bool>> shown_;  // the last Show()'s, for the drag's end
  std::array<QList<QPointF>, 4> dragged_;
  QPixmap backdrop_;  // the chart without its curves, while dragging
  bool backdropStale_ = true;
};

}  // namespace ducton
