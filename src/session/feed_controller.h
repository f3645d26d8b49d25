#pragma once
// The feed of the selected lottery, below the windows: every 5000 ms and at
// once on a selection it polls on a worker thread (the window never waits on
// the network), then, on the feed's one store thread, decides the cycle,
// runs the plan steps (one durable commit a draw), lays out the reports,
// builds the statistics rows and collects the alerts, and publishes all of
// it as one `PublishedCycle` once it is committed. The windows subscribe
// and only show; the plan settings come from `LivePlanSettings`, never from
// a window's controls.
//
// Threads: the controller lives on the user-interface thread, and so do
// its timers, its signals and every call to it. The store it is given is
// used from then on by the store thread alone (a pool of one thread, whose
// work runs in the order it was asked for): the window thread never waits
// for the disk, and never touches the store or the feed states the cycles
// change, only the values they publish. The store must outlive the
// controller, which waits for the store thread's work when it goes.
//
// With "后台跟踪全部彩种" on, every other lottery with a kind switched on is
// followed too, every 30 s: each runs its own decisions and plan steps
// exactly as a selection of it would, and its cycles are published as
// background ones (nothing on screen moves).
//
// Each lottery has at most one poll in flight, whether it was started for
// the selection or in the background, and a reply is applied as what its
// lottery is when it comes (selected, followed, or no longer wanted and
// dropped). So a lottery whose service hangs holds one thread and no other
// lottery's cycles, however often it is selected or followed again.

#include <QObject>
#include <QThreadPool>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

  // Forces a refresh and polls the lottery at once (or takes the reply of
  // its poll in flight); `lottery_selected` tells the views to empty what
  // they show of the previous one. The reply of a poll of the previous
  // lottery is dropped, unless that lottery is followed in the background.
  void select_lottery(LotteryCode lottery);

  // What 时钟1 runs: a cycle of the selected lottery, unless none is
  // selected yet or its poll is still in flight (cycles never overlap). A
  // superseded poll of another lottery that still runs does not hold the
  // ticks up.
  void tick();

  // Deletes every plan of every lottery on the store thread; on success
  // `plans_cleared` carries the statistics as they now stand, and `done`
  // (if any) is told how it went. Asking the user first is the window's.
  void clear_all_plans(std::function<void(const StoreStatus&)> done = {});
  // How many plans of how many lotteries clearing would delete, as the
  // last published cycle counted them from the ledger (none before).
  std::optional<PlanCounts> plan_counts() const;

  // Applies a poll of `lottery` as what the lottery is now (selected,
  // followed in the background, or neither and dropped) and publishes the
  // cycle: what runs when the poll's reply is in.
  void apply_poll(LotteryCode lottery, const PollResult& poll);

  // Later polls use this record (a changed password, for instance).
  void set_service_context(ServiceContext service);

  // Follows every lottery with a kind switched on, or only the selected one.
  // Switched on, the others are polled at once; switched off, the replies
  // of their polls in flight are dropped.
  void set_follow_all(bool on);
  bool follow_all() const { return follow_all_; }
  // The lotteries followed besides the selected one (none unless following
  // all), in lottery order.
  std::vector<LotteryCode> background_lotteries() const;
  // What 后台时钟 runs: a poll of each background lottery whose previous one
  // has come back.
  void background_tick();

  std::optional<LotteryCode> selected_lottery() const { return selected_; }
  // The feed state of `lottery` as its last published cycle left it.
  const FeedState& state_of(LotteryCode lottery) const {
    return published_states_[static_cast<std::size_t>(lottery)];
  }
  // The newest issue `lottery`'s plan kinds took ("" before the first).
  const std::string& newest_issue(LotteryCode lottery) const {
    return state_of(lottery).newest_dispatched_of(lottery);
  }
  // Any poll still running, superseded ones included.
  bool poll_in_flight() const;
  // A reply handed to the store thread whose cycle is not published yet.
  bool cycle_in_flight() const { return cycles_in_flight_ > 0; }
  // The store's ledger is in memory: the store thread read it first, and
  // the cycles asked for meanwhile waited behind it there.
  bool ledger_ready() const { return !ledger_loading_; }

 signals:
  void lottery_selected(plandesk::LotteryCode lottery);
  // A poll's reply has been applied; everything the views show of it.
  void cycle_applied(const plandesk::PublishedCycle& cycle);
  // Every plan was deleted; the statistics of the followed lotteries as
  // they now stand, the selected one first.
  void plans_cleared(const std::vector<plandesk::LotteryStatistics>& statistics);
  // A superseded poll's reply came in and was dropped.
  void poll_dropped();

 private:
  struct StoreSide;
  struct CycleWork;
  // Polls `lottery` unless its poll is in flight.
  void start_poll(LotteryCode lottery);
  void start_ledger_load();
  // A reply goes where its lottery now is: the selection, the background,
  // or nowhere.
  void route_poll(LotteryCode lottery, const PollResult& poll);
  bool followed_in_background(LotteryCode lottery) const;
  // The one way a poll is applied, selected or followed: `apply_feed_cycle`
  // on the lottery's own state, on the store thread; only what is
  // published differs.
  void apply_cycle(LotteryCode lottery, const PollResult& poll);
  void publish(CycleWork work);

  ServiceContext service_;
  PlanStore& store_;
  const LivePlanSettings& settings_;
  Preferences& preferences_;
  std::optional<LotteryCode> selected_;
  QTimer* timer_ = nullptr;
  QTimer* background_timer_ = nullptr;
  bool follow_all_ = false;
  // Per lottery: whether its poll is in flight, whether a selection waits
  // to be noted in its state by its next cycle, its state as its last
  // cycle left it, and its last usable draws (applied again at a selection).
  std::array<bool, all_lotteries.size()> polling_{};
  std::array<bool, all_lotteries.size()> selection_pending_{};
  std::array<FeedState, all_lotteries.size()> published_states_{};
  std::array<std::optional<PollResult>, all_lotteries.size()> last_polls_{};
  // The draw the selected lottery's reports were last laid out for: the
  // statistics rows after a clear name the cycle position from it.
  std::string shown_issue_;
  bool ledger_loading_ = false;
  int cycles_in_flight_ = 0;
  std::optional<StoredPlans> stored_plans_;
  // What the store thread alone touches: the store's use and the feed
  // states. Destroyed after the store thread has ended.
  std::unique_ptr<StoreSide> store_side_;
  // Polls block in the network call; a pool of our own, with a thread for
  // each lottery's poll, keeps them from queueing behind unrelated work or
  // behind each other. Destroyed first, after it has waited for any poll
  // still running (the service record's token ends them when the program
  // closes).
  QThreadPool pool_;
  // The store thread: one thread, its work in the order it was asked for.
  // Destroyed before the polls' pool and the store side, after it has
  // finished the work asked of it (a draw's steps always end whole).
  QThreadPool store_thread_;
};

}  // namespace plandesk
