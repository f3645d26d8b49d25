#pragma once
// The line that tells whether the draws on screen are current: the service
// and the user, the time of the last usable poll and, from the first failed
// poll of the lottery on screen, a notice with the reason, marked as a
// problem (worded as an outage once the service has not answered usably for
// more than a minute; a hanging poll is told only then). It only watches the polls; it changes
// nothing in how they run. A short note ("已复制") may stand in its place
// for a moment.
//
// As a tab widget's corner it asks for no more room than the tabs leave,
// so they never move behind the tab bar's scroll arrows: a longer text is
// drawn shortened, its problems first, and whole in the tooltip.

#include <QDateTime>
#include <QLabel>
#include <map>
#include <optional>

#include "feed/draw_record.h"
#include "lottery/lottery.h"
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
  // A poll of a lottery followed in the background has come back. Its
  // problem is told, naming the lottery, only while it lasts more than a
  // minute, and after the selected lottery's state.
  void note_background_poll(LotteryCode lottery, PollProblem problem);
  // The lottery is no longer followed in the background (selected, or the
  // following switched off): what was known of it is forgotten.
  void forget_background(LotteryCode lottery);
  // Puts the text right for the clock's time (also run every few seconds,
  // so the notice appears while a poll hangs).
  void refresh();
  // Shows `note` for about two seconds, then the line's own text again.
  void show_note(const QString& note);

  // Whether the line tells of a problem (and is coloured for it).
  bool shows_problem() const;
  // The text as drawn: a problem first, shortened with "…" when the room
  // is too small.
  QString shown_text() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The width the line may take: what the tabs of the tab widget it is the
  // corner of leave free; nullopt elsewhere.
  std::optional<int> room_for_text() const;
  void set_problem(bool problem);

  QString address_;
  DateTimeClock clock_;
  QDateTime since_;  // the last usable poll, or the start while there was none
  bool had_usable_ = false;
  std::optional<PollProblem> last_problem_;
  struct BackgroundState {
    QDateTime since;  // its last usable poll, or when it was first heard of
    std::optional<PollProblem> problem;
  };
  std::map<LotteryCode, BackgroundState> background_;
  QTimer* timer_ = nullptr;
  QString drawn_;  // text() in the order it is drawn
  QString note_;
  QTimer* note_timer_ = nullptr;
};

}  // namespace plandesk
