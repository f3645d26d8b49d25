#include "shell/connection_status_line.h"

#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace plandesk {
namespace {

// Polls come every five seconds: a minute without a usable one is twelve
// misses in a row, not a passing hiccup, and is told as such.
constexpr qint64 quiet_seconds_before_notice = 60;
constexpr int refresh_interval_ms = 5000;
// Long enough to be read at a glance, short enough not to hide the state.
constexpr int note_ms = 2000;
// Kept free between the last tab and the line.
constexpr int gap_after_tabs = 8;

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
  note_timer_ = new QTimer(this);
  note_timer_->setSingleShot(true);
  note_timer_->setInterval(note_ms);
  connect(note_timer_, &QTimer::timeout, this, [this] {
    note_.clear();
    refresh();
  });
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

void ConnectionStatusLine::show_note(const QString& note) {
  note_ = note;
  note_timer_->start();
  refresh();
}

void ConnectionStatusLine::refresh() {
  QString state = address_;
  state += had_usable_ ? QStringLiteral("  最后更新 %1").arg(since_.toString(QStringLiteral("HH:mm:ss")))
                       : QStringLiteral("  尚无开奖数据");
  QStringList notices;
  // The lottery on screen: a failed poll is told at once, since the plans
  // tab stops moving with it; a minute of them is told as an outage.
  if (since_.secsTo(clock_()) > quiet_seconds_before_notice)
    notices << QStringLiteral("服务超过一分钟没有可用应答：%1").arg(reason_text(last_problem_));
  else if (last_problem_)
    notices << QStringLiteral("获取开奖数据失败：%1").arg(reason_text(last_problem_));
  for (const auto& [lottery, background] : background_)
    if (background.problem && background.since.secsTo(clock_()) > quiet_seconds_before_notice)
      notices << QStringLiteral("%1超过一分钟没有可用应答：%2")
                     .arg(QString::fromUtf8(lottery_name(lottery).data(),
                                            static_cast<qsizetype>(lottery_name(lottery).size())),
                          reason_text(background.problem));
  const QString separator = QStringLiteral("  ");
  const QString text = notices.isEmpty() ? state : state + separator + notices.join(separator);
  // The tooltip keeps the whole state while a note stands in its place.
  setToolTip(text);
  const bool noting = !note_.isEmpty();
  set_problem(!notices.isEmpty() && !noting);
  // Shortened to fit, the line must still show what is wrong: the notices
  // are drawn first.
  drawn_ = noting ? note_ : notices.isEmpty() ? text : notices.join(separator) + separator + state;
  setText(noting ? note_ : text);
  update();
}

void ConnectionStatusLine::set_problem(bool problem) {
  if (problem == shows_problem()) return;
  // skin.qss colours the line by this role; the style reads it when polished.
  setProperty("role", problem ? QVariant(QStringLiteral("problem")) : QVariant());
  style()->unpolish(this);
  style()->polish(this);
  update();
}

bool ConnectionStatusLine::shows_problem() const {
  return property("role").toString() == QStringLiteral("problem");
}

std::optional<int> ConnectionStatusLine::room_for_text() const {
  const auto* tabs = qobject_cast<const QTabWidget*>(parentWidget());
  if (!tabs || tabs->cornerWidget(Qt::TopRightCorner) != this) return std::nullopt;
  int taken = tabs->tabBar()->sizeHint().width() + gap_after_tabs;
  if (const QWidget* left = tabs->cornerWidget(Qt::TopLeftCorner); left && left->isVisibleTo(tabs))
    taken += left->sizeHint().width();
  return std::max(0, tabs->width() - taken);
}

QSize ConnectionStatusLine::sizeHint() const {
  const QSize whole = QLabel::sizeHint();
  const auto room = room_for_text();
  return room ? QSize(std::min(whole.width(), *room), whole.height()) : whole;
}

QSize ConnectionStatusLine::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

QString ConnectionStatusLine::shown_text() const {
  const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  return fontMetrics().elidedText(drawn_, Qt::ElideRight, area.width());
}

void ConnectionStatusLine::paintEvent(QPaintEvent* event) {
  // The frame and background as the style draws them, the text shortened
  // to the width the line was given.
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  style()->drawItemText(&painter, area,
                        static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()).toInt()),
                        palette(), isEnabled(), shown_text(), foregroundRole());
}

}  // namespace plandesk
