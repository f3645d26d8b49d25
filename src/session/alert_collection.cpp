/*
 * Turns the kind ledgers of one dispatch into alert messages, at most one per step. The user's
 * alert preferences and the last plan alerted per kind decide which events count. Also builds the
 * tooltip text that lists each kind's open plan. The Preferences overload copies the preferences
 * into wishes, runs the wish-based collection, then writes each alert's plan back.
 */
#include "session/alert_collection.h"

#include <optional>

#include "alert_rules/alert_rules.h"
#include "lottery/plan_type.h"
#include "plans/plan_store.h"
#include "settings/preferences.h"
#include "statistics/open_plans.h"
#include "text/gbk_cut.h"

namespace plandesk {
namespace {

// The tooltip is a glance, not the report: long predictions end in "…".
constexpr std::size_t longest_tooltip_prediction = 40;  // GBK bytes
// An alert shows a few lines: a longer prediction ends in "…" and is read
// whole in the report.
constexpr std::size_t longest_alert_prediction = 120;  // GBK bytes

std::string issue_span(std::int64_t first, std::int64_t last) {
  // Issues 1001 and 1003 give "1001-1003" followed by the issue suffix.
  return std::to_string(first) + "-" + std::to_string(last) + "期";
}

}  // namespace

AlertWishes alert_wishes(const Preferences& preferences) {
  AlertWishes wishes;
  // One wish per plan type, stored at type.index().
  for (const PlanType type : all_plan_types)
    wishes[type.index()] = {preferences.kind_alerts(type), preferences.last_alerted_plan(type)};
  return wishes;
}

std::vector<AlertMessage> collect_alerts(PlanStore& store, LotteryCode lottery,
                                         std::span<const DispatchStep> steps, Preferences& preferences) {
  AlertWishes wishes = alert_wishes(preferences);
  std::vector<AlertMessage> alerts = collect_alerts(store, lottery, steps, wishes);
  // Every returned alert is recorded here, before the caller delivers any of them.
  for (const AlertMessage& alert : alerts) preferences.set_last_alerted_plan(alert.plan_type, alert.plan_id);
  return alerts;
}

std::vector<AlertMessage> collect_alerts(PlanStore& store, LotteryCode lottery,
                                         std::span<const DispatchStep> steps, AlertWishes& wishes) {
  std::vector<AlertMessage> alerts;
  for (const auto& step : steps) {
    const PlanType type = step.plan_type;
    KindAlertWish& wish = wishes[type.index()];
    const auto wanted = wish.wanted;
    // A kind with no miss threshold and no hit alerts is skipped without reading the store.
    if (wanted.miss_threshold == 0 && !wanted.hit_alerts) continue;
    const auto access = store.kind_ledger(step.plan_type);
    // A kind ledger that cannot be read just gives no alert for that step.
    if (!access.status.ok || !access.kind) continue;
    const AlertPolicy policy{wanted.miss_threshold, wanted.hit_alerts, wish.last_alerted};
    const auto event = find_alert(*access.kind, policy);
    if (!event) continue;
    const auto kind_name = plan_kind_name(step.plan_type);
    std::string body;
    if (event->reason == AlertReason::miss_run) {
      body = miss_run_alert_text(kind_name, event->miss_run);
    } else {
      const auto row = store.read_row(event->plan_id);
      // The plan opened by the draw that hit, unless it failed to open.
      const std::int64_t next_id = access.kind->open_plan_id();
      // The next plan is read only when the open plan is newer than the one that hit; otherwise
      // the result is empty and the message names no following plan.
      const auto next = next_id > event->plan_id ? store.read_row(next_id) : PlanRowResult{};
      std::string prediction;
      std::optional<FollowingPlan> following;
      if (next.row) {
        prediction = gbk_shortened(next.row->ych, longest_alert_prediction);
        following = FollowingPlan{next.row->qihao1, next.row->qihao2, prediction};
      }
      // "?" stands in for the hit issue when the hit plan's row cannot be read.
      body = hit_alert_text(kind_name, row.row ? row.row->zjqihao : std::string("?"), following);
    }
    // The wish is updated at once, so a later step of the same kind in this call starts from this
    // plan.
    wish.last_alerted = event->plan_id;
    alerts.push_back(
        {type, std::string(lottery_name(lottery)) + " 计划提醒", std::move(body), event->plan_id});
  }
  return alerts;
}

std::string newest_predictions(PlanStore& store, LotteryCode lottery, std::span<const DispatchStep> steps) {
  std::string text(lottery_name(lottery));
  for (const auto& step : steps) {
    // A kind without a readable open plan row adds no line to the tooltip.
    const auto row = open_plan_row(store, step.plan_type);
    if (!row.row) continue;
    text += "\n" + plan_kind_name(step.plan_type) + " " + issue_span(row.row->qihao1, row.row->qihao2) +
            " 【" + gbk_shortened(row.row->ych, longest_tooltip_prediction) + "】";
  }
  return text;
}

}  // namespace plandesk
