/*
 * Measures the time since the last usable poll. It raises one alert when that time reaches
 * outage_alert_after, and one more when a usable poll ends the outage; told_ keeps the first alert
 * from repeating. A failed poll records its problem and checks at once. The timer also checks
 * every five seconds, so a poll that never returns is caught.
 */
#include "alerts/outage_watch.h"

#include <QTimer>

namespace plandesk {
namespace {

constexpr int check_interval_ms = 5000;

QString time_text(const QDateTime& time) {
  return time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

OutageWatch::OutageWatch(Clock clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), since_(clock_()) {
  timer_ = new QTimer(this);
  timer_->setInterval(check_interval_ms);
  connect(timer_, &QTimer::timeout, this, &OutageWatch::check);
  timer_->start();
}

void OutageWatch::note_poll(PollProblem problem) {
  if (problem != PollProblem::none) {
    last_problem_ = problem;
    check();
    return;
  }
  // The outage start is kept before since_ moves on, for the recovery text.
  const QDateTime outage_since = since_;
  since_ = clock_();
  had_usable_ = true;
  last_problem_.reset();
  if (!told_) return;
  told_ = false;
  emit alert(QStringLiteral("PlanDesk 服务已恢复"),
             QStringLiteral("开奖数据又能取到了（%1起中断）").arg(time_text(outage_since)));
}

void OutageWatch::check() {
  if (told_) return;
  const auto quiet = std::chrono::seconds(since_.secsTo(clock_()));
  // With the three-minute threshold, 179 seconds of quiet stays silent and 180 seconds alerts,
  // shown as 3 minutes.
  if (quiet < outage_alert_after) return;
  told_ = true;
  const QString reason = last_problem_ ? QString::fromUtf8(poll_problem_text(*last_problem_).window)
                                       : QStringLiteral("没有应答");
  const QString last = had_usable_ ? QStringLiteral("（最后更新 %1）").arg(time_text(since_)) : QString();
  emit alert(QStringLiteral("PlanDesk 无法连接服务"),
             QStringLiteral("已经 %1 分钟没有取到开奖数据%2：%3")
                 .arg(std::chrono::duration_cast<std::chrono::minutes>(quiet).count())
                 .arg(last, reason));
}

}  // namespace plandesk
