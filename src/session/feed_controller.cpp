#include "session/feed_controller.h"

#include <QTimer>

#include "feed/plan_dispatch.h"
#include "feed/poll_draws.h"
#include "settings/live_plan_settings.h"

namespace plandesk {

FeedController::FeedController(ServiceContext service, PlanStore& store, const LivePlanSettings& settings,
                               Preferences& preferences, QObject* parent)
    : QObject(parent),
      service_(std::move(service)),
      store_(store),
      settings_(settings),
      preferences_(preferences),
      polls_(this, &pool_),
      ledger_load_(this, &pool_) {
  // A selection superseding a poll that hangs must not wait behind it.
  pool_.setMaxThreadCount(4);
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("时钟1"));
  timer_->setInterval(feed_cycle_interval);
  connect(timer_, &QTimer::timeout, this, &FeedController::tick);
  timer_->start();
  start_ledger_load();
}

FeedController::~FeedController() = default;

void FeedController::start_ledger_load() {
  if (store_.has_ledger()) return;
  ledger_loading_ = true;
  ledger_load_.run([path = store_.path()] { return load_plan_ledger(path); },
                   [this, generation = store_.generation()](LedgerLoadResult loaded) {
                     // A ledger that could not be read, or that a change of the
                     // store has outdated meanwhile, is read again when needed.
                     if (loaded.ok) store_.adopt_ledger(std::move(loaded.ledger), generation);
                     ledger_loading_ = false;
                     if (held_poll_) {
                       auto [lottery, poll] = std::move(*held_poll_);
                       held_poll_.reset();
                       receive_poll(lottery, poll);
                     }
                   });
}

void FeedController::receive_poll(LotteryCode lottery, const PollResult& poll) {
  if (ledger_loading_) {
    held_poll_.emplace(lottery, poll);
    return;
  }
  apply_poll(lottery, poll);
}

void FeedController::select_lottery(LotteryCode lottery) {
  note_selection(state_, lottery);
  polls_.drop_results();
  held_poll_.reset();
  shown_issue_.clear();
  emit lottery_selected(lottery);
  start_poll(lottery);
}

void FeedController::tick() {
  if (!state_.selected_lottery || current_poll_running_) return;
  start_poll(*state_.selected_lottery);
}

void FeedController::set_service_context(ServiceContext service) {
  service_ = std::move(service);
}

void FeedController::start_poll(LotteryCode lottery) {
  current_poll_running_ = true;
  polls_.run([service = service_, lottery] { return poll_draws(service, lottery); },
             [this, lottery](const PollResult& poll) {
               current_poll_running_ = false;
               receive_poll(lottery, poll);
             },
             [this] { emit poll_dropped(); });
}

void FeedController::apply_poll(LotteryCode lottery, const PollResult& poll) {
  const PlanSettings& settings = settings_.current();
  auto [decision, outcome] = apply_feed_cycle(store_, state_, lottery, poll, settings);

  PublishedCycle cycle;
  cycle.lottery = lottery;
  cycle.problem = poll.problem;
  cycle.show_notice = decision.show_notice;
  cycle.display = std::move(decision.display);
  if (decision.dispatch || decision.report_only) {
    cycle.reports = std::move(outcome.reports);
    cycle.issue = decision.issue;
    cycle.steps = decision.steps;
    cycle.dispatched = decision.dispatch && !outcome.failed;
    shown_issue_ = decision.issue;
    cycle.statistics = statistics_rows(store_, lottery, settings, decision.issue);
    if (cycle.dispatched) {
      // Each event is recorded as raised before it is published, so it is
      // raised once only, whatever becomes of its delivery.
      cycle.alerts = collect_alerts(store_, lottery, decision.steps, preferences_);
      cycle.newest_predictions = newest_predictions(store_, lottery, decision.steps);
    }
  }
  emit cycle_applied(cycle);
}

std::optional<PlanCounts> FeedController::plan_counts() {
  if (!store_.has_ledger()) return std::nullopt;
  const LedgerAccess ledger = store_.ledger();
  if (!ledger.status.ok) return std::nullopt;
  return count_plans(*ledger.ledger);
}

StoreStatus FeedController::clear_all_plans() {
  const StoreStatus cleared = clear_plans(store_);
  if (!cleared.ok) return cleared;
  std::optional<StatisticsRowsResult> statistics;
  if (state_.selected_lottery)
    statistics = statistics_rows(store_, *state_.selected_lottery, settings_.current(), shown_issue_);
  emit plans_cleared(statistics);
  return cleared;
}

}  // namespace plandesk
