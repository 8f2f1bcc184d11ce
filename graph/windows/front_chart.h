#pragma once
// The front of F3 against volume: one point per volume cap; a click on a point chooses it.

#include <QChartView>
#include <vector>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace ducton {

class FrontChart : public QChartView {
  Q_OBJECT
 public:
  explicit FrontChart(QWidget* parent = nullptr);
  // One point per entry; a NaN F3 (no design within the limits) is left out.
  void Show(const std::vector<double>& volumes, const std::vector<double>& f3s,
            const QString& volumeTitle);
  QScatterSeries* Points() const { return points_; }

 signals:
  void PointChosen(int index);  // the entry's index in the vectors Show took

 private:
  void Clicked(const QPointF& at);

  QLineSeries* line_;
  QScatterSeries* points_;
  QValueAxis* volumeAxis_;
  QValueAxis* f3Axis_;
  std::vector<int> entries_;  // the entry of each shown point
};

}  // namespace ducton
