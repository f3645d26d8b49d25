#include "alert_rules/alert_rules.h"

#include "plans/plan_report.h"

namespace plandesk {
namespace {

// The position of the newest settled row before `end`, stepping over
// pending rows (usually just the open plan at the end).
std::optional<std::size_t> settled_before(const KindLedger& ledger, std::size_t end) {
  while (end > 0) {
    --end;
    if (ledger.state_at(end) != RowState::pending) return end;
  }
  return std::nullopt;
}

}  // namespace

std::optional<AlertEvent> find_alert(const KindLedger& ledger, const AlertPolicy& policy) {
  const auto newest = settled_before(ledger, ledger.size());
  if (!newest) return std::nullopt;
  const auto plan_id = ledger.id_at(*newest);
  if (policy.last_alerted_plan == plan_id) return std::nullopt;

  if (ledger.state_at(*newest) == RowState::hit) {
    if (!policy.hit_alerts) return std::nullopt;
    return AlertEvent{AlertReason::hit, plan_id, 0};
  }
  if (policy.miss_threshold <= 0) return std::nullopt;
  // Only a run exactly as long as the threshold alerts, so the run is
  // counted no further than one row past it.
  std::int64_t run = 1;
  auto position = newest;
  while (run <= policy.miss_threshold) {
    position = settled_before(ledger, *position);
    if (!position || ledger.state_at(*position) != RowState::miss) break;
    ++run;
  }
  if (run != policy.miss_threshold) return std::nullopt;
  return AlertEvent{AlertReason::miss_run, plan_id, run};
}

std::string miss_run_alert_text(std::string_view kind_name, std::int64_t miss_run) {
  std::string text(kind_name);
  text += " 已连续 ";
  text += std::to_string(miss_run);
  text += " 个计划未中";
  return text;
}

std::string hit_alert_text(std::string_view kind_name, std::string_view winning_issue,
                           const std::optional<FollowingPlan>& next) {
  std::string text(kind_name);
  text += " 中了：第";
  text += winning_issue;
  text += "期";
  if (!next) return text;
  text += "\n下一计划 ";
  text += pad_issue(next->qihao1);
  text += "→";
  text += pad_issue(next->qihao2);
  text += "期 预测【";
  text += next->prediction;
  text += "】";
  return text;
}

}  // namespace plandesk
