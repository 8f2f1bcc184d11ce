#pragma once
// The fit window's plot: the measured impedance magnitude against frequency and the fitted
// model's over it, for the free-air measurement and the second one.

#include <QChartView>

#include "files/measurement_file.h"
#include "measure/impedance_fit.h"

class QLineSeries;
class QLogValueAxis;
class QScatterSeries;

namespace ducton {

class FitChart : public QChartView {
  Q_OBJECT
 public:
  explicit FitChart(QWidget* parent = nullptr);
  // Nothing measured empties the plot; a fit that failed draws the measurement alone.
  void Show(const Measurement* free, const ImpedanceFit& freeFit, const Measurement* second,
            const ImpedanceFit& secondFit);

  QScatterSeries* Measured(int which) const { return measured_[which]; }  // 0 free, 1 second
  QLineSeries* Fitted(int which) const { return fitted_[which]; }

 private:
  QScatterSeries* measured_[2];
  QLineSeries* fitted_[2];
  QLogValueAxis* hzAxis_;
  QLogValueAxis* ohmAxis_;  // the peak and the coil's rise on one scale
};

}  // namespace ducton
