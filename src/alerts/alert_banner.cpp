#include "alerts/alert_banner.h"

namespace plandesk {
namespace {
constexpr qsizetype lines_kept = 3;
}

AlertBanner::AlertBanner(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("提醒栏"));
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFocusPolicy(Qt::NoFocus);
  setToolTip(QStringLiteral("点击关闭提醒"));
  hide();
}

void AlertBanner::show_alert(const QString& summary, const QString& body) {
  lines_.prepend(QStringLiteral("%1：%2").arg(summary, body));
  while (lines_.size() > lines_kept) lines_.removeLast();
  setText(lines_.join(QLatin1Char('\n')));
  show();
  raise();
}

void AlertBanner::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  lines_.clear();
  hide();
}

}  // namespace plandesk
