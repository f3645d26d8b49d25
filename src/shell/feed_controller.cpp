/*
 * Drives the feed's polls and applies their replies on the user-interface thread. The timer and
 * selections start polls in polls_ on pool_. Each reply goes through receive_poll, which holds it
 * while the plan ledger is still being read, and otherwise applies it and emits cycle_applied.
 * apply_poll turns a reply into a decision from decide_feed_cycle and acts on it: the notice, the
 * display, then dispatch and reports. The ledger is read in the background from construction,
 * unless the store already has it.
 */
#include "shell/feed_controller.h"

#include <QTimer>

#include "feed/plan_dispatch.h"
#include "feed/poll_draws.h"
#include "plans/plan_store.h"
#include "settings/settings_tab.h"
#include "shell/plans_tab.h"
#include "ui/message_box.h"

namespace plandesk {

namespace {
constexpr int tick_interval_ms = 5000;
}

FeedController::FeedController(ServiceContext service, PlanStore& store, PlansTab& plans,
                               SettingsTab& settings, MessageBox& messages, QObject* parent)
    : QObject(parent),
      service_(std::move(service)),
      store_(store),
      plans_(plans),
      settings_(settings),
      messages_(messages),
      polls_(this, &pool_),
      ledger_load_(this, &pool_) {
  // A selection superseding a poll that hangs must not wait behind it.
  pool_.setMaxThreadCount(4);
  // The timer runs from construction, but tick does nothing until a lottery is selected.
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("时钟1"));
  timer_->setInterval(tick_interval_ms);
  connect(timer_, &QTimer::timeout, this, &FeedController::tick);
  timer_->start();
  // Until this load completes, ledger_loading_ makes receive_poll hold replies instead of applying
  // them.
  start_ledger_load();
}

void FeedController::start_ledger_load() {
  // When the store already has its ledger, ledger_loading_ stays false and replies are applied at
  // once.
  if (store_.has_ledger()) return;
  ledger_loading_ = true;
  // Only the path is copied into the background read. The completion carries the store generation
  // taken now, so adopt_ledger can compare it with the store's generation at adoption.
  ledger_load_.run([path = store_.path()] { return load_plan_ledger(path); },
                   [this, generation = store_.generation()](LedgerLoadResult loaded) {
                     // A ledger that could not be read, or that a change of the
                     // store has outdated meanwhile, is read again when needed.
                     if (loaded.ok) store_.adopt_ledger(std::move(loaded.ledger), generation);
                     ledger_loading_ = false;
                     if (held_poll_) {
                       auto [lottery, poll] = std::move(*held_poll_);
                       // The slot is emptied before the reply is applied, so the held reply is
                       // applied once.
                       held_poll_.reset();
                       receive_poll(lottery, poll);
                     }
                   });
}

void FeedController::receive_poll(LotteryCode lottery, const PollResult& poll) {
  if (ledger_loading_) {
    // Only one reply is held: a later one replaces the earlier one.
    held_poll_.emplace(lottery, poll);
    return;
  }
  apply_poll(lottery, poll);
  emit cycle_applied();
}

FeedController::~FeedController() = default;

void FeedController::select_lottery(LotteryCode lottery) {
  note_selection(state_, lottery);
  // Earlier polls' results are dropped and a held reply is discarded before the new poll starts,
  // so a reply for the previous selection is not applied after it.
  polls_.drop_results();
  held_poll_.reset();
  plans_.check_lottery(lottery);
  plans_.clear_plan_text();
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
  // service_ is copied into the job, so set_service_context during a poll affects only later
  // polls.
  polls_.run([service = service_, lottery] { return poll_draws(service, lottery); },
             [this, lottery](const PollResult& poll) {
               // Cleared before receive_poll, so the next tick may poll again even while this
               // reply waits for the ledger.
               current_poll_running_ = false;
               emit poll_finished(poll.problem);
               receive_poll(lottery, poll);
             },
             [this] { emit poll_dropped(); });
}

void FeedController::apply_poll(LotteryCode lottery, const PollResult& poll) {
  notice_store_changes(store_, state_);
  const auto decision = decide_feed_cycle(state_, lottery, poll, settings_.settings());
  if (decision.show_notice) plans_.set_plan_text(no_data_notice);
  if (decision.display) plans_.show_draws(*decision.display);
  // report_only reads reports without dispatching. plans_dispatched is emitted only for a dispatch
  // whose outcome did not fail, while reports_shown follows either.
  if (decision.dispatch || decision.report_only) {
    const auto outcome = run_dispatch(store_, state_, lottery, decision);
    plans_.show_reports(outcome.reports);
    if (decision.dispatch && !outcome.failed) emit plans_dispatched(lottery, decision.steps);
    emit reports_shown(lottery, QString::fromStdString(decision.issue));
  }
}

void FeedController::clear_all_plans() {
  // Years of plans go with one click: say how many, from the ledger in
  // memory (no scan of the store), and delete only when the user agrees.
  // While the ledger is still being read the counts are not known yet.
  QString question = QStringLiteral("将删除所有彩种的全部计划，删除后无法恢复。确定清空吗？");
  // Counts come only from a ledger already in memory whose status is ok; otherwise the question
  // without numbers is asked.
  if (store_.has_ledger()) {
    if (const auto ledger = store_.ledger(); ledger.status.ok) {
      const auto counts = count_plans(*ledger.ledger);
      question = QStringLiteral("将删除 %1 个彩种的 %2 个计划，删除后无法恢复。确定清空吗？")
                     .arg(counts.lotteries)
                     .arg(counts.plans);
    }
  }
  messages_.confirm(&plans_, question, [this](bool accepted) {
    if (!accepted) return;
    const auto cleared = clear_plans(store_);
    // On failure the plan text is left as it is and plans_cleared is not emitted.
    if (!cleared.ok) {
      messages_.show(
          &plans_, MessageIcon::warning,
          QStringLiteral("清空计划失败，计划保持不变。\n%1").arg(QString::fromStdString(cleared.error)));
      return;
    }
    plans_.clear_plan_text();
    emit plans_cleared();
  });
}

}  // namespace plandesk
