#pragma once
// Runs the feed cycles of the selected lottery: every 5000 ms and at once on
// a selection. The poll runs on a worker thread so the window never waits on
// the network; its result is applied here, on the user-interface thread:
// display, plan steps in dispatch order, reports into the plan text area.

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <optional>
#include <utility>
#include <vector>

#include "feed/dispatch_table.h"
#include "feed/draw_record.h"
#include "feed/feed_cycle.h"
#include "service/service_context.h"
#include "ui/background_work.h"

class QTimer;

namespace plandesk {

class MessageBox;
class PlanStore;
class PlansTab;
class SettingsTab;

class FeedController : public QObject {
  Q_OBJECT
 public:
  FeedController(ServiceContext service, PlanStore& store, PlansTab& plans, SettingsTab& settings,
                 MessageBox& messages, QObject* parent = nullptr);
  ~FeedController() override;

  // Forces a refresh, empties the plan text area and polls the lottery at
  // once. A poll still in flight is superseded: its reply is dropped.
  void select_lottery(LotteryCode lottery);

  // What 时钟1 runs: a cycle of the selected lottery, unless none is
  // selected yet or its poll is still in flight (cycles never overlap). A
  // superseded poll that still runs does not hold the ticks up.
  void tick();

  // Asks, naming how many plans of how many lotteries would go, and on
  // "确定" deletes every plan of every lottery and empties the plan text
  // area. "取消" leaves everything as it is.
  void clear_all_plans();

  // Applies a poll of `lottery`: what runs on the user-interface thread when
  // the poll's reply is in.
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
  // A cycle ran the plan steps of `lottery` (or read their reports) for the
  // draw `issue`: what follows the plans may read their ledgers now.
  void reports_shown(plandesk::LotteryCode lottery, const QString& issue);
  // Every plan was deleted.
  void plans_cleared();
  // A poll's reply has been applied.
  void cycle_applied();
  // A superseded poll's reply came in and was dropped.
  void poll_dropped();
  // The plan steps of a draw ran and the store holds their plans.
  void plans_dispatched(LotteryCode lottery, const std::vector<DispatchStep>& steps);
  // A poll of the current selection came back (before it is applied).
  void poll_finished(PollProblem problem);

 private:
  void start_poll(LotteryCode lottery);
  void start_ledger_load();
  void receive_poll(LotteryCode lottery, const PollResult& poll);

  ServiceContext service_;
  PlanStore& store_;
  PlansTab& plans_;
  SettingsTab& settings_;
  MessageBox& messages_;
  FeedState state_;
  QTimer* timer_ = nullptr;
  bool current_poll_running_ = false;  // a poll of the current selection runs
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
