#pragma once
// The line that tells whether the draws on screen are current: the service
// and the user, the time of the last usable poll and, once the service has
// not answered usably for more than a minute, a plain notice with the
// reason. It only watches the polls; it changes nothing in how they run.

#include <QDateTime>
#include <QLabel>
#include <optional>

#include "feed/draw_record.h"
#include "promotion/date_time_clock.h"
#include "service/service_context.h"

class QTimer;

namespace plandesk {

class ConnectionStatusLine : public QLabel {
  Q_OBJECT
 public:
  ConnectionStatusLine(const ServiceContext& service, DateTimeClock clock, QWidget* parent = nullptr);

  // A poll of the selected lottery has come back.
  void note_poll(PollProblem problem);
  // Puts the text right for the clock's time (also run every few seconds,
  // so the notice appears while a poll hangs).
  void refresh();

 private:
  QString address_;
  DateTimeClock clock_;
  QDateTime since_;  // the last usable poll, or the start while there was none
  bool had_usable_ = false;
  std::optional<PollProblem> last_problem_;
  QTimer* timer_ = nullptr;
};

}  // namespace plandesk
