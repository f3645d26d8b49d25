#include "shell/connection_status_line.h"

#include <QTimer>

namespace plandesk {
namespace {

// Polls come every five seconds: a minute without a usable one is twelve
// misses in a row, not a passing hiccup.
constexpr qint64 quiet_seconds_before_notice = 60;
constexpr int refresh_interval_ms = 5000;

QString reason_text(std::optional<PollProblem> problem) {
  if (!problem) return QStringLiteral("没有应答");
  return QString::fromUtf8(poll_problem_text(*problem).window);
}

}  // namespace

ConnectionStatusLine::ConnectionStatusLine(const ServiceContext& service, DateTimeClock clock,
                                           QWidget* parent)
    : QLabel(parent),
      address_(QStringLiteral("服务 %1  用户 %2")
                   .arg(QString::fromStdString(service.base_url), QString::fromStdString(service.user_name))),
      clock_(std::move(clock)),
      since_(clock_()) {
  setObjectName(QStringLiteral("状态栏"));
  // The address and the user name come from outside: never read as markup.
  setTextFormat(Qt::PlainText);
  timer_ = new QTimer(this);
  timer_->setInterval(refresh_interval_ms);
  connect(timer_, &QTimer::timeout, this, &ConnectionStatusLine::refresh);
  timer_->start();
  refresh();
}

void ConnectionStatusLine::note_poll(PollProblem problem) {
  if (problem == PollProblem::none) {
    since_ = clock_();
    had_usable_ = true;
    last_problem_.reset();
  } else {
    last_problem_ = problem;
  }
  refresh();
}

void ConnectionStatusLine::note_background_poll(LotteryCode lottery, PollProblem problem) {
  const QDateTime now = clock_();
  auto [entry, added] = background_.try_emplace(lottery, BackgroundState{now, std::nullopt});
  if (problem == PollProblem::none) {
    entry->second = {now, std::nullopt};
  } else {
    entry->second.problem = problem;
  }
  refresh();
}

void ConnectionStatusLine::forget_background(LotteryCode lottery) {
  if (background_.erase(lottery) > 0) refresh();
}

void ConnectionStatusLine::refresh() {
  QString text = address_;
  text += had_usable_ ? QStringLiteral("  最后更新 %1").arg(since_.toString(QStringLiteral("HH:mm:ss")))
                      : QStringLiteral("  尚无开奖数据");
  const bool quiet_too_long = since_.secsTo(clock_()) > quiet_seconds_before_notice;
  if (quiet_too_long)
    text += QStringLiteral("  服务超过一分钟没有可用应答：%1").arg(reason_text(last_problem_));
  for (const auto& [lottery, state] : background_)
    if (state.problem && state.since.secsTo(clock_()) > quiet_seconds_before_notice)
      text += QStringLiteral("  %1超过一分钟没有可用应答：%2")
                  .arg(QString::fromUtf8(lottery_name(lottery).data(),
                                         static_cast<qsizetype>(lottery_name(lottery).size())),
                       reason_text(state.problem));
  setText(text);
  setToolTip(text);
}

}  // namespace plandesk
