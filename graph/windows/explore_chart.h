#pragma once
// The explorer's plot: Max SPL against frequency with the excursion and power limits, and the
// pipe exit's air velocity at that drive on a second scale.

#include <QChartView>

#include "engine/design_figures.h"

class QLineSeries;
class QLogValueAxis;
class QValueAxis;

namespace ducton {

class ExploreChart : public QChartView {
  Q_OBJECT
 public:
  explicit ExploreChart(QWidget* parent = nullptr);
  void Show(const PointLimits& limits);

  QLineSeries* MaxSpl() const { return maxSpl_; }
  QLineSeries* ExcursionLimit() const { return excursion_; }
  QLineSeries* PowerLimit() const { return power_; }
  QLineSeries* ExitVelocity() const { return velocity_; }

 private:
  QLineSeries* maxSpl_;
  QLineSeries* excursion_;
  QLineSeries* power_;
  QLineSeries* velocity_;
  QLogValueAxis* hzAxis_;
  QValueAxis* dbAxis_;
  QValueAxis* velocityAxis_;
};

}  // namespace ducton
