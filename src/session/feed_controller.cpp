#include "session/feed_controller.h"

#include <QTimer>
#include <algorithm>

#include "feed/poll_draws.h"
#include "session/alert_collection.h"
#include "settings/live_plan_settings.h"
#include "settings/preferences.h"
#include "statistics/open_plans.h"

namespace plandesk {
namespace {

// The lotteries not on screen are polled less often: following all five
// costs the service little more than following one.
constexpr std::chrono::milliseconds background_interval{30000};

std::size_t index_of(LotteryCode lottery) {
  return static_cast<std::size_t>(lottery);
}

std::optional<StoredPlans> stored_plans_of(PlanStore& store) {
  if (!store.has_ledger()) return std::nullopt;
  const LedgerAccess ledger = store.ledger();
  if (!ledger.status.ok) return std::nullopt;
  StoredPlans stored{};
  for (const PlanType type : all_plan_types) stored[type.index()] = ledger.ledger->kind(type).size();
  return stored;
}

}  // namespace

// Used on the store thread only.
struct FeedController::StoreSide {
  explicit StoreSide(PlanStore& plan_store) : store(plan_store) {}
  PlanStore& store;
  std::array<FeedState, all_lotteries.size()> states{};
  // The plans alerted here, newer than the preferences may say yet.
  AlertWishes alerted{};
  bool alerted_known = false;
};

// A cycle as the store thread hands it back.
struct FeedController::CycleWork {
  PublishedCycle cycle;
  FeedState state;
  bool on_screen = false;
  bool poll_current = false;  // not drawn before what the lottery took
  PollResult poll;
};

FeedController::FeedController(ServiceContext service, PlanStore& store, const LivePlanSettings& settings,
                               Preferences& preferences, QObject* parent)
    : QObject(parent),
      service_(std::move(service)),
      store_(store),
      settings_(settings),
      preferences_(preferences),
      store_side_(std::make_unique<StoreSide>(store)) {
  // One poll per lottery: nothing ever waits for a thread behind a poll
  // that hangs.
  pool_.setMaxThreadCount(static_cast<int>(all_lotteries.size()));
  store_thread_.setMaxThreadCount(1);
  store_thread_.setExpiryTimeout(-1);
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
  // The first work of the store thread: every cycle asked for meanwhile
  // waits behind it there, not here.
  ledger_loading_ = !store_.has_ledger();
  run_off_ui_thread(
      this,
      [side = store_side_.get()] {
        PlanStore& store = side->store;
        if (!store.has_ledger()) {
          // A ledger that could not be read is read again when needed.
          LedgerLoadResult loaded = load_plan_ledger(store.path());
          if (loaded.ok) store.adopt_ledger(std::move(loaded.ledger), store.generation());
        }
        return stored_plans_of(store);
      },
      [this](const std::optional<StoredPlans>& stored) {
        ledger_loading_ = false;
        if (stored) stored_plans_ = stored;
        // Background replies were not waited for: poll again now.
        if (follow_all_) background_tick();
      },
      &store_thread_);
}

bool FeedController::poll_in_flight() const {
  return std::ranges::any_of(polling_, [](bool polling) { return polling; });
}

void FeedController::select_lottery(LotteryCode lottery) {
  selected_ = lottery;
  // Only the lottery now selected starts afresh at its next cycle.
  selection_pending_.fill(false);
  selection_pending_[index_of(lottery)] = true;
  shown_issue_.clear();
  emit lottery_selected(lottery);
  // A lottery followed in the background has its last draws at hand: they
  // are applied at once, as its poll will be.
  if (follow_all_ && last_polls_[index_of(lottery)]) apply_cycle(lottery, *last_polls_[index_of(lottery)]);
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
  if (lottery == selected_) return apply_cycle(lottery, poll);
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
  const bool selection = std::exchange(selection_pending_[index_of(lottery)], false);
  ++cycles_in_flight_;
  // Everything the store thread needs is copied: the settings and the
  // preferences as they stand now, the reply.
  run_off_ui_thread(
      this,
      [side = store_side_.get(), lottery, poll, on_screen, selection, settings = settings_.current(),
       wishes = alert_wishes(preferences_)] {
        PlanStore& store = side->store;
        FeedState& state = side->states[index_of(lottery)];
        if (selection) note_selection(state, lottery);
        CycleOptions options;
        // No one shows a background lottery's reports: it only steps.
        options.lay_out_reports = on_screen;
        auto [decision, outcome] = apply_feed_cycle(store, state, lottery, poll, settings, options);
        if (!on_screen) state.reports_missing = false;

        CycleWork work;
        work.on_screen = on_screen;
        work.poll_current = poll.usable() && !drawn_before(lottery, poll.draws.front().issue,
                                                           state.newest_dispatched_of(lottery));
        if (work.poll_current) work.poll = poll;
        PublishedCycle& cycle = work.cycle;
        cycle.lottery = lottery;
        cycle.background = !on_screen;
        cycle.problem = poll.problem;
        if (on_screen) {
          cycle.show_notice = decision.show_notice;
          cycle.display = std::move(decision.display);
        }
        if (decision.dispatch || (on_screen && decision.report_only)) {
          if (on_screen) cycle.reports = std::move(outcome.reports);
          cycle.issue = decision.issue;
          cycle.steps = decision.steps;
          cycle.dispatched = decision.dispatch && !outcome.failed;
          cycle.statistics = statistics_rows(store, lottery, settings, cycle.issue);
          cycle.open_plans = open_plans(store, lottery, settings);
          cycle.stored_plans = stored_plans_of(store);
          if (cycle.dispatched) {
            // What this thread alerted may not be in the preferences yet.
            AlertWishes current = wishes;
            if (side->alerted_known)
              for (std::size_t i = 0; i < current.size(); ++i)
                if (side->alerted[i].last_alerted &&
                    (!current[i].last_alerted || *current[i].last_alerted < *side->alerted[i].last_alerted))
                  current[i].last_alerted = side->alerted[i].last_alerted;
            cycle.alerts = collect_alerts(store, lottery, cycle.steps, current);
            side->alerted = current;
            side->alerted_known = true;
            cycle.newest_predictions = newest_predictions(store, lottery, cycle.steps);
          }
        }
        work.state = state;
        return work;
      },
      [this](CycleWork work) { publish(std::move(work)); }, &store_thread_);
}

void FeedController::publish(CycleWork work) {
  --cycles_in_flight_;
  PublishedCycle& cycle = work.cycle;
  const LotteryCode lottery = cycle.lottery;
  published_states_[index_of(lottery)] = work.state;
  if (work.poll_current) last_polls_[index_of(lottery)] = std::move(work.poll);
  if (cycle.stored_plans) stored_plans_ = cycle.stored_plans;
  // Each event is recorded as raised before it is published, so it is
  // raised once only, whatever becomes of its delivery.
  for (const AlertMessage& alert : cycle.alerts)
    preferences_.set_last_alerted_plan(alert.plan_type, alert.plan_id);
  if (work.on_screen && lottery != selected_) {
    // Another lottery was selected while this cycle was applied: it counts
    // as a background one, and nothing of it reaches the screen.
    cycle.background = true;
    cycle.show_notice = false;
    cycle.display.reset();
    cycle.reports.reset();
  }
  if (cycle.reports) shown_issue_ = cycle.issue;
  emit cycle_applied(cycle);
  // The lottery was selected while this cycle stepped it in the background,
  // before any of its draws were at hand: its screen comes from them now,
  // as it would have at the selection, rather than wait for its own poll.
  const std::size_t index = index_of(lottery);
  if (!work.on_screen && lottery == selected_ && selection_pending_[index] && last_polls_[index])
    apply_cycle(lottery, *last_polls_[index]);
}

std::optional<PlanCounts> FeedController::plan_counts() const {
  if (!stored_plans_) return std::nullopt;
  PlanCounts counts;
  std::optional<LotteryCode> counted;
  for (const PlanType type : all_plan_types) {
    const std::size_t plans = (*stored_plans_)[type.index()];
    if (plans == 0) continue;
    counts.plans += plans;
    // The types of a lottery stand next to each other.
    if (counted != type.lottery()) ++counts.lotteries;
    counted = type.lottery();
  }
  return counts;
}

void FeedController::clear_all_plans(std::function<void(const StoreStatus&)> done) {
  // The lotteries followed now, the selected one first, with the draws
  // their figures are for.
  std::vector<std::pair<LotteryCode, std::string>> followed;
  if (selected_) followed.emplace_back(*selected_, shown_issue_);
  for (const LotteryCode lottery : background_lotteries()) {
    const auto& last = last_polls_[index_of(lottery)];
    followed.emplace_back(lottery, last ? last->draws.front().issue : std::string());
  }
  struct Cleared {
    StoreStatus status;
    std::vector<LotteryStatistics> statistics;
  };
  run_off_ui_thread(
      this,
      [side = store_side_.get(), followed, settings = settings_.current()] {
        Cleared cleared;
        cleared.status = clear_plans(side->store);
        if (!cleared.status.ok) return cleared;
        for (const auto& [lottery, issue] : followed)
          cleared.statistics.push_back(
              {lottery, issue, statistics_rows(side->store, lottery, settings, issue)});
        return cleared;
      },
      [this, done = std::move(done)](const Cleared& cleared) {
        if (cleared.status.ok) {
          stored_plans_ = StoredPlans{};
          emit plans_cleared(cleared.statistics);
        }
        if (done) done(cleared.status);
      },
      &store_thread_);
}

}  // namespace plandesk
