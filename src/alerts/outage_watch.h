#pragma once
// Whether the draws of the lottery on screen still come in. Once none has
// come for `outage_alert_after`, the user is told once that the service
// cannot be reached, and once more when draws come again; a long outage is
// never told twice. The status line tells the moment-to-moment state; this
// reaches a user who is not looking at the window.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "feed/draw_record.h"

class QTimer;

namespace plandesk {

// Long enough that a service restart or a brief network drop passes
// unannounced; short enough that a draw or two is not missed unknowingly.
inline constexpr std::chrono::minutes outage_alert_after{3};

class OutageWatch : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<QDateTime()>;
  explicit OutageWatch(Clock clock, QObject* parent = nullptr);

  // A poll of the lottery on screen has come back.
  void note_poll(PollProblem problem);
  // Tells of an outage that has lasted long enough; also run every few
  // seconds, so a poll that hangs is noticed too.
  void check();
  bool outage_told() const { return told_; }

 signals:
  // An outage began or ended: what the notification says.
  void alert(const QString& summary, const QString& body);

 private:
  Clock clock_;
  QDateTime since_;  // the last usable poll, or the start while there was none
  bool had_usable_ = false;
  std::optional<PollProblem> last_problem_;
  bool told_ = false;
  QTimer* timer_ = nullptr;
};

}  // namespace plandesk
