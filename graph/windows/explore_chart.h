#pragma once
// The explorer's plot: Max SPL against frequency with the excursion and power limits, and the
// pipe exit's air velocity at that drive on a second scale. The frequency scale is logarithmic:
// the points' x is log10 of the frequency, labelled at 20, 50, 100, 200 ... Hz.

#include <QChartView>

#include "engine/design_figures.h"

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace ducton {

// The axis runs from the round tick at or below lo to the one at or above hi, labelled with
// the decimals that tell its ticks apart.
void ShowRoundTicks(QValueAxis* axis, double lo, double hi, int maxTicks);

class ExploreChart : public QChartView {
  Q_OBJECT
 public:
  explicit ExploreChart(QWidget* parent = nullptr);
  // `port`: the velocity is an end port's air, and says so.
  void Show(const PointLimits& limits, bool port = false);
  void Clear();  // no curves; the scales stay as they were
  // While a slider is dragged the curves are drawn without antialiasing, which takes most of
  // a step's painting; the drag's end draws them antialiased again.
  void SetDragging(bool dragging);

  QLineSeries* MaxSpl() const { return maxSpl_; }
  QLineSeries* ExcursionLimit() const { return excursion_; }
  QLineSeries* PowerLimit() const { return power_; }
  QLineSeries* ExitVelocity() const { return velocity_; }
  QCategoryAxis* HzAxis() const { return hzAxis_; }
  QValueAxis* DbAxis() const { return dbAxis_; }
  QValueAxis* VelocityAxis() const { return velocityAxis_; }

 private:
  void ShowHzTicks(double lo, double hi);

  QLineSeries* maxSpl_;
  QLineSeries* excursion_;
  QLineSeries* power_;
  QLineSeries* velocity_;
  QCategoryAxis* hzAxis_;
  QValueAxis* dbAxis_;
  QValueAxis* velocityAxis_;
};

}  // namespace ducton
