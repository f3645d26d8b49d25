#pragma once
// The feed of the selected lottery, below the windows: every 5000 ms and at
// once on a selection it polls on a worker thread (the window never waits on
// the network), then, on the user-interface thread, decides the cycle, runs
// the plan steps, lays out the reports, builds the statistics rows and
// collects the alerts, and publishes all of it as one `PublishedCycle`. The
// windows subscribe and only show; the plan settings come from
// `LivePlanSettings`, never from a window's controls.

#include <QObject>
#include <QThreadPool>
#include <optional>
#include <utility>

#include "feed/draw_record.h"
#include "feed/feed_cycle.h"
#include "plans/plan_store.h"
#include "service/service_context.h"
#include "session/published_cycle.h"
#include "work/background_work.h"

class QTimer;

namespace plandesk {

class LivePlanSettings;
class Preferences;

class FeedController : public QObject {
  Q_OBJECT
 public:
  FeedController(ServiceContext service, PlanStore& store, const LivePlanSettings& settings,
                 Preferences& preferences, QObject* parent = nullptr);
  ~FeedController() override;

  // Forces a refresh and polls the lottery at once; `lottery_selected` tells
  // the views to empty what they show of the previous one. A poll still in
  // flight is superseded: its reply is dropped.
  void select_lottery(LotteryCode lottery);

  // What 时钟1 runs: a cycle of the selected lottery, unless none is
  // selected yet or its poll is still in flight (cycles never overlap). A
  // superseded poll that still runs does not hold the ticks up.
  void tick();

  // Deletes every plan of every lottery; on success `plans_cleared` carries
  // the statistics as they now stand. Asking the user first is the window's.
  StoreStatus clear_all_plans();
  // How many plans of how many lotteries clearing would delete, when the
  // ledger is in memory (no scan of the store while it is being read).
  std::optional<PlanCounts> plan_counts();

  // Applies a poll of `lottery` and publishes the cycle: what runs on the
  // user-interface thread when the poll's reply is in.
  void apply_poll(LotteryCode lottery, const PollResult& poll);

  // Later polls use this record (a changed password, for instance).
  void set_service_context(ServiceContext service);

  const FeedState& state() const { return state_; }
  // Any poll still running, superseded ones included.
  bool poll_in_flight() const { return polls_.running() > 0; }
  // The store's ledger is in memory: the first poll's reply, when it comes
  // before, waits for it rather than read every plan on this thread.
  bool ledger_ready() const { return !ledger_loading_; }

 signals:
  void lottery_selected(plandesk::LotteryCode lottery);
  // A poll's reply has been applied; everything the views show of it.
  void cycle_applied(const plandesk::PublishedCycle& cycle);
  // Every plan was deleted; the selected lottery's statistics, if any.
  void plans_cleared(const std::optional<plandesk::StatisticsRowsResult>& statistics);
  // A superseded poll's reply came in and was dropped.
  void poll_dropped();

 private:
  void start_poll(LotteryCode lottery);
  void start_ledger_load();
  void receive_poll(LotteryCode lottery, const PollResult& poll);

  ServiceContext service_;
  PlanStore& store_;
  const LivePlanSettings& settings_;
  Preferences& preferences_;
  FeedState state_;
  QTimer* timer_ = nullptr;
  bool current_poll_running_ = false;  // a poll of the current selection runs
  // The draw the selected lottery's reports were last laid out for: the
  // statistics rows after a clear name the cycle position from it.
  std::string shown_issue_;
  // Every selection drops the results of the polls started before it.
  BackgroundWork polls_;
  BackgroundWork ledger_load_;
  bool ledger_loading_ = false;
  // The reply that came while the ledger was being read.
  std::optional<std::pair<LotteryCode, PollResult>> held_poll_;
  // Polls block in the network call; a pool of our own keeps them from
  // queueing behind unrelated work. Destroyed last, after it has waited for
  // any poll still running.
  QThreadPool pool_;
};

}  // namespace plandesk
