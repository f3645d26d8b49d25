#include "alerts/alert_banner.h"

#include <QTimer>
#include <algorithm>

#include "alerts/phrase_breaks.h"

namespace plandesk {
namespace {
constexpr qsizetype alerts_kept = 3;
}

AlertBanner::AlertBanner(QWidget* parent, std::chrono::milliseconds shown_for)
    : QLabel(parent), hide_timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("提醒栏"));
  // Lines break only between phrases (see with_phrase_breaks), never
  // inside a word, a number or a prediction's group.
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
  setToolTip(QStringLiteral("点击关闭提醒"));
  hide_timer_->setSingleShot(true);
  hide_timer_->setInterval(shown_for);
  connect(hide_timer_, &QTimer::timeout, this, &AlertBanner::put_away);
  hide();
}

void AlertBanner::place(const QRect& room) {
  room_ = room;
  fit();
}

void AlertBanner::show_alert(const QString& summary, const QString& body) {
  lines_.prepend(QStringLiteral("%1：%2").arg(summary, body));
  while (lines_.size() > alerts_kept) lines_.removeLast();
  show_lines();
  fit();
  show();
  raise();
  hide_timer_->start();
}

void AlertBanner::set_shown_for(std::chrono::milliseconds shown_for) {
  hide_timer_->setInterval(shown_for);
}

void AlertBanner::fit() {
  if (!room_.isValid()) return;
  // The skin's border and padding count in the height a width needs.
  ensurePolished();
  // Older alerts give way until the newest fit; one that does not fit
  // alone is cut at the room's foot.
  while (lines_.size() > 1 && heightForWidth(room_.width()) > room_.height()) {
    lines_.removeLast();
    show_lines();
  }
  const int height = std::min(heightForWidth(room_.width()), room_.height());
  setGeometry(room_.x(), room_.y(), room_.width(), height);
}

QString AlertBanner::alerts_text() const {
  return lines_.join(QLatin1Char('\n'));
}

void AlertBanner::show_lines() {
  const QString plain = alerts_text();
  setText(with_phrase_breaks(plain));
  // Read aloud as written, without the joiners.
  setAccessibleName(plain);
}

void AlertBanner::put_away() {
  hide_timer_->stop();
  lines_.clear();
  hide();
}

void AlertBanner::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  put_away();
}

}  // namespace plandesk
