#pragma once
// The chart below the statistics table: the selected kind's newest plans as
// a strip of hit and miss boxes in order, and its success rate over time
// against the rate it would reach by chance, painted by hand so the program
// needs no chart library.

#include <QString>
#include <QWidget>

#include "plans/kind_statistics.h"

namespace plandesk {

class StatisticsChart : public QWidget {
  Q_OBJECT
 public:
  explicit StatisticsChart(QWidget* parent = nullptr);

  // Shows a kind; an empty name shows the chart empty.
  void show_kind(QString kind_name, KindStatistics statistics, double expected_rate);
  void clear() { show_kind({}, {}, 0); }

  const QString& kind_name() const { return kind_name_; }
  const KindStatistics& statistics() const { return statistics_; }
  double expected_rate() const { return expected_rate_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paint_strip(QPainter& p, QRectF area) const;
  void paint_rates(QPainter& p, QRectF area) const;

  QString kind_name_;
  KindStatistics statistics_;
  double expected_rate_ = 0;
};

}  // namespace plandesk
