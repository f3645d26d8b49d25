#include "session/feed_controller.h"

#include <QTimer>
#include <algorithm>

#include "feed/poll_draws.h"
#include "settings/live_plan_settings.h"

namespace plandesk {
namespace {

// The lotteries not on screen are polled less often: following all five
// costs the service little more than following one.
constexpr std::chrono::milliseconds background_interval{30000};

std::size_t index_of(LotteryCode lottery) {
  return static_cast<std::size_t>(lottery);
}

}  // namespace

FeedController::FeedController(ServiceContext service, PlanStore& store, const LivePlanSettings& settings,
                               Preferences& preferences, QObject* parent)
    : QObject(parent),
      service_(std::move(service)),
      store_(store),
      settings_(settings),
      preferences_(preferences),
      ledger_load_(this, &pool_) {
  // One poll per lottery and the ledger's load: nothing ever waits for a
  // thread behind a poll that hangs.
  pool_.setMaxThreadCount(static_cast<int>(all_lotteries.size()) + 1);
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("时钟1"));
  timer_->setInterval(feed_cycle_interval);
  connect(timer_, &QTimer::timeout, this, &FeedController::tick);
  timer_->start();
  background_timer_ = new QTimer(this);
  background_timer_->setObjectName(QStringLiteral("后台时钟"));
  background_timer_->setInterval(background_interval);
  connect(background_timer_, &QTimer::timeout, this, &FeedController::background_tick);
  background_timer_->start();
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
                     // Background replies were not waited for: poll again now.
                     if (follow_all_) background_tick();
                   });
}

void FeedController::receive_poll(LotteryCode lottery, const PollResult& poll) {
  if (ledger_loading_) {
    held_poll_.emplace(lottery, poll);
    return;
  }
  apply_poll(lottery, poll);
}

bool FeedController::poll_in_flight() const {
  return std::ranges::any_of(polling_, [](bool polling) { return polling; });
}

void FeedController::select_lottery(LotteryCode lottery) {
  selected_ = lottery;
  note_selection(states_[index_of(lottery)], lottery);
  held_poll_.reset();
  shown_issue_.clear();
  emit lottery_selected(lottery);
  // A lottery followed in the background has its last draws at hand: they
  // are applied at once, as its poll will be.
  if (follow_all_ && last_polls_[index_of(lottery)] && !ledger_loading_)
    apply_cycle(lottery, *last_polls_[index_of(lottery)]);
  start_poll(lottery);
}

void FeedController::set_follow_all(bool on) {
  if (on == follow_all_) return;
  follow_all_ = on;
  if (on) background_tick();
}

std::vector<LotteryCode> FeedController::background_lotteries() const {
  std::vector<LotteryCode> lotteries;
  if (!follow_all_) return lotteries;
  for (const LotteryCode lottery : all_lotteries)
    if (lottery != selected_ && !dispatch_steps(lottery, settings_.current()).empty())
      lotteries.push_back(lottery);
  return lotteries;
}

bool FeedController::followed_in_background(LotteryCode lottery) const {
  const std::vector<LotteryCode> followed = background_lotteries();
  return std::ranges::find(followed, lottery) != followed.end();
}

void FeedController::background_tick() {
  for (const LotteryCode lottery : background_lotteries()) start_poll(lottery);
}

void FeedController::complete_cycle(PublishedCycle& cycle, const PlanSettings& settings) {
  cycle.statistics = statistics_rows(store_, cycle.lottery, settings, cycle.issue);
  if (!cycle.dispatched) return;
  // Each event is recorded as raised before it is published, so it is
  // raised once only, whatever becomes of its delivery.
  cycle.alerts = collect_alerts(store_, cycle.lottery, cycle.steps, preferences_);
  cycle.newest_predictions = newest_predictions(store_, cycle.lottery, cycle.steps);
}

void FeedController::tick() {
  if (selected_) start_poll(*selected_);
}

void FeedController::set_service_context(ServiceContext service) {
  service_ = std::move(service);
}

void FeedController::start_poll(LotteryCode lottery) {
  bool& polling = polling_[index_of(lottery)];
  if (polling) return;
  polling = true;
  run_off_ui_thread(
      this, [service = service_, lottery] { return poll_draws(service, lottery); },
      [this, lottery](const PollResult& poll) {
        polling_[index_of(lottery)] = false;
        route_poll(lottery, poll);
      },
      &pool_);
}

void FeedController::route_poll(LotteryCode lottery, const PollResult& poll) {
  if (lottery == selected_) return receive_poll(lottery, poll);
  // A ledger still being read is not waited for in the background: the
  // next background poll comes soon enough.
  if (followed_in_background(lottery) && !ledger_loading_) return apply_cycle(lottery, poll);
  emit poll_dropped();
}

void FeedController::apply_poll(LotteryCode lottery, const PollResult& poll) {
  if (lottery == selected_ || followed_in_background(lottery)) return apply_cycle(lottery, poll);
  emit poll_dropped();
}

void FeedController::apply_cycle(LotteryCode lottery, const PollResult& poll) {
  const bool on_screen = lottery == selected_;
  const PlanSettings& settings = settings_.current();
  FeedState& state = states_[index_of(lottery)];
  CycleOptions options;
  // No one shows a background lottery's reports: it only steps.
  options.lay_out_reports = on_screen;
  auto [decision, outcome] = apply_feed_cycle(store_, state, lottery, poll, settings, options);
  if (!on_screen) state.reports_missing = false;
  if (poll.usable() && !drawn_before(lottery, poll.draws.front().issue, state.newest_dispatched_of(lottery)))
    last_polls_[index_of(lottery)] = poll;

  PublishedCycle cycle;
  cycle.lottery = lottery;
  cycle.background = !on_screen;
  cycle.problem = poll.problem;
  if (on_screen) {
    cycle.show_notice = decision.show_notice;
    cycle.display = std::move(decision.display);
  }
  if (decision.dispatch || (on_screen && decision.report_only)) {
    if (on_screen) {
      cycle.reports = std::move(outcome.reports);
      shown_issue_ = decision.issue;
    }
    cycle.issue = decision.issue;
    cycle.steps = decision.steps;
    cycle.dispatched = decision.dispatch && !outcome.failed;
    complete_cycle(cycle, settings);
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
  std::vector<LotteryStatistics> statistics;
  const PlanSettings& settings = settings_.current();
  if (selected_)
    statistics.push_back(
        {*selected_, shown_issue_, statistics_rows(store_, *selected_, settings, shown_issue_)});
  for (const LotteryCode lottery : background_lotteries()) {
    const auto& last = last_polls_[index_of(lottery)];
    const std::string issue = last ? last->draws.front().issue : std::string();
    statistics.push_back({lottery, issue, statistics_rows(store_, lottery, settings, issue)});
  }
  emit plans_cleared(statistics);
  return cleared;
}

}  // namespace plandesk
