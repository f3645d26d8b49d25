/*
 * Paints a plan kind's recent hit-and-miss strip and its success-rate line by hand. show_kind
 * stores the kind's name, statistics and expected rate and schedules a repaint. paintEvent then
 * splits the inset area into a fixed-height strip block on top and the rate plot below it, and
 * both read only the stored members. An empty name, as clear sets, shows a centred hint in place
 * of both.
 */
#include "shell/statistics_chart.h"

#include <QPainter>
#include <QPainterPath>

#include "shell/statistics_model.h"
#include "ui/look.h"

namespace plandesk {
namespace {

// These are looked up once, when the file's statics are initialised, so every paint reuses the
// same colours.
const QColor hit_colour = colour(ColourRole::chart_hit);
const QColor miss_colour = colour(ColourRole::chart_miss);
const QColor rate_colour = colour(ColourRole::chart_rate);
const QColor expected_colour = colour(ColourRole::chart_expected);
const QColor grid_colour = colour(ColourRole::chart_grid);
const QColor text_colour = colour(ColourRole::chart_text);

// Pixel height of the strip boxes and of each caption line, and the width kept left of the plot
// for its percent labels.
constexpr double strip_height = 18;
constexpr double caption_height = 18;
constexpr double axis_width = 38;

// Draws a 10 px square swatch 4 px down, so it sits centred in the 18 px caption line, with its
// text 14 px to the right in a 120 px box.
void legend_box(QPainter& p, QPointF at, const QColor& colour, const QString& text) {
  p.fillRect(QRectF(at.x(), at.y() + 4, 10, 10), colour);
  p.setPen(text_colour);
  p.drawText(QRectF(at.x() + 14, at.y(), 120, caption_height), Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

StatisticsChart::StatisticsChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("统计图"));
  setMinimumHeight(160);
  // Tells Qt the widget paints every pixel itself, a promise paintEvent keeps by filling the whole
  // rect before anything else.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatisticsChart::show_kind(QString kind_name, KindStatistics statistics, double expected_rate) {
  kind_name_ = std::move(kind_name);
  statistics_ = std::move(statistics);
  expected_rate_ = expected_rate;
  update();
}

void StatisticsChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colour(ColourRole::chart_background));
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(cjk_font(9));
  const QRectF area = QRectF(rect()).adjusted(8, 4, -8, -4);
  if (kind_name_.isEmpty()) {
    p.setPen(text_colour);
    p.drawText(area, Qt::AlignCenter, QStringLiteral("选择上表中的一个计划类型，查看它的走势"));
    return;
  }
  // An 18 px caption, an 18 px strip and an 8 px gap make a 44 px block; the rate plot gets the
  // rest.
  const double strip_block = caption_height + strip_height + 8;
  paint_strip(p, QRectF(area.left(), area.top(), area.width(), strip_block));
  paint_rates(p, QRectF(area.left(), area.top() + strip_block, area.width(), area.height() - strip_block));
}

void StatisticsChart::paint_strip(QPainter& p, QRectF area) const {
  p.setPen(text_colour);
  const auto& recent = statistics_.recent();
  p.drawText(QRectF(area.left(), area.top(), area.width() / 2, caption_height),
             Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("%1 最近%2个计划（左旧右新）").arg(kind_name_).arg(recent.size()));
  legend_box(p, QPointF(area.right() - 110, area.top()), hit_colour, QStringLiteral("中"));
  legend_box(p, QPointF(area.right() - 60, area.top()), miss_colour, QStringLiteral("挂"));

  // Slots are sized for recent_limit boxes, not for how many are present, so a short history fills
  // only the left part and each box keeps its place. A 20 px slot gives a box 18.5 px wide,
  // starting 0.5 px in; no box is narrower than 1 px.
  const double slot = area.width() / static_cast<double>(KindStatistics::recent_limit);
  const double top = area.top() + caption_height + 2;
  p.setPen(Qt::NoPen);
  for (std::size_t at = 0; at < recent.size(); ++at) {
    p.setBrush(recent[at] == RowState::hit ? hit_colour : miss_colour);
    p.drawRect(QRectF(area.left() + slot * static_cast<double>(at) + 0.5, top, std::max(1.0, slot - 1.5),
                      strip_height));
  }
  if (recent.empty()) {
    p.setPen(text_colour);
    p.drawText(QRectF(area.left(), top, area.width(), strip_height), Qt::AlignCenter,
               QStringLiteral("还没有已开奖的计划"));
  }
}

void StatisticsChart::paint_rates(QPainter& p, QRectF area) const {
  p.setPen(text_colour);
  p.drawText(QRectF(area.left(), area.top(), area.width() / 2, caption_height),
             Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("成功率走势（共%1个计划）").arg(statistics_.run()));
  legend_box(p, QPointF(area.right() - 260, area.top()), rate_colour,
             QStringLiteral("实际 %1").arg(success_rate_text(statistics_.hits(), statistics_.run())));
  legend_box(p, QPointF(area.right() - 150, area.top()), expected_colour,
             QStringLiteral("理论 %1").arg(percent_text(expected_rate_)));

  // The plot leaves axis_width on the left for the percent labels, the caption plus 6 px above,
  // and 16 px below for the run labels.
  const QRectF plot(area.left() + axis_width, area.top() + caption_height + 6, area.width() - axis_width - 4,
                    area.height() - caption_height - 6 - 16);
  // Below 10 px either way, neither the grid nor the lines are drawn.
  if (plot.height() < 10 || plot.width() < 10) return;
  // Maps a rate of 0 to the plot's bottom and a rate of 1 to its top.
  const auto y_of = [&](double fraction) { return plot.bottom() - fraction * plot.height(); };
  for (const int percent : {0, 25, 50, 75, 100}) {
    const double y = y_of(percent / 100.0);
    p.setPen(QPen(grid_colour, 1));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(text_colour);
    p.drawText(QRectF(area.left(), y - 8, axis_width - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1%").arg(percent));
  }

  p.setPen(QPen(expected_colour, 1.6, Qt::DashLine));
  p.drawLine(QPointF(plot.left(), y_of(expected_rate_)), QPointF(plot.right(), y_of(expected_rate_)));

  // The series ends at the newest settled plan, whose point may not be a
  // multiple of the spacing yet.
  std::vector<RatePoint> points = statistics_.rate_series();
  if (statistics_.run() > 0 && (points.empty() || points.back().run != statistics_.run()))
    points.push_back({statistics_.run(), statistics_.hits()});
  if (points.empty()) return;
  const double last_run = static_cast<double>(points.back().run);
  const auto x_of = [&](double run) {
    // Run 1 sits at the left edge and the last run at the right; with last_run 50, run 25 lands
    // 24/49 of the way across. When last_run is 1 or less, every point goes to the right edge,
    // which also avoids dividing by zero.
    return last_run <= 1 ? plot.right() : plot.left() + (run - 1) / (last_run - 1) * plot.width();
  };
  QPainterPath line;
  for (std::size_t at = 0; at < points.size(); ++at) {
    const auto& point = points[at];
    const QPointF xy(x_of(static_cast<double>(point.run)),
                     y_of(static_cast<double>(point.hits) / static_cast<double>(point.run)));
    if (at == 0)
      line.moveTo(xy);
    else
      line.lineTo(xy);
  }
  p.setPen(QPen(rate_colour, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(line);
  // A single point makes a path of zero length, which draws nothing visible, so a dot marks it
  // instead.
  if (points.size() == 1) {
    p.setBrush(rate_colour);
    p.drawEllipse(line.currentPosition(), 2.5, 2.5);
  }
  p.setPen(text_colour);
  // The series' first and last runs label the two ends of the axis under the plot.
  p.drawText(QRectF(plot.left(), plot.bottom() + 1, 120, 15), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("第%1个").arg(points.front().run));
  p.drawText(QRectF(plot.right() - 120, plot.bottom() + 1, 120, 15), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("第%1个").arg(points.back().run));
}

}  // namespace plandesk
