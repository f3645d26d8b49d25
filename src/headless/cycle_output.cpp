#include "headless/cycle_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "headless/output_channel.h"
#include "lottery/plan_type.h"
#include "plans/issue_math.h"
#include "plans/plan_report.h"
#include "platform/calendar_time.h"
#include "statistics/open_plans.h"
#include "text/display_width.h"

namespace plandesk {
namespace {

// A prediction of hundreds of entries is cut to two lines of an 80-column
// terminal, with a column to spare for a terminal that draws "…" wide.
constexpr std::size_t prediction_columns = 159;

QString utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// `text` with "\n" for "\r\n" and without blank lines: the window's
// spacing means nothing in a log.
void append_compact(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    if (!line.empty()) {
      out += line;
      out += '\n';
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
}

// The service's issue and numbers, made visible.
std::string header_line(LotteryCode lottery, const DrawRecord& newest) {
  return std::string(lottery_text(lottery)) + ' ' + visible_text(newest.issue, false) + ' ' +
         visible_text(newest.numbers, false) + '\n';
}

std::string failure_line(std::string_view kind_name, const StoreStatus& status) {
  return "【" + std::string(kind_name) + "】计划数据库出错，下一轮将重试：" + status.error + "\n";
}

}  // namespace

PendingBefore pending_before(PlanStore& store, std::span<const DispatchStep> steps) {
  PendingBefore before;
  for (const auto& step : steps) {
    std::vector<std::int64_t>& ids = before.ids.emplace_back();
    const PendingListResult pending = store.list_pending(step.plan_type);
    if (!pending.status.ok) continue;  // the step fails the same way and says so
    for (const PendingRange& range : pending.plans) ids.push_back(range.plan.id);
  }
  return before;
}

DrawTextOutput draw_text_output(PlanStore& store, LotteryCode lottery, const DrawRecord& newest,
                                std::span<const DispatchStep> steps, std::span<const StoreStatus> kind_status,
                                const PendingBefore& before, bool with_open_plan) {
  DrawTextOutput output;
  std::string& out = output.text;
  out = header_line(lottery, newest);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const DispatchStep& step = steps[i];
    const std::string name = plan_kind_name(step.plan_type);
    if (!step.settings_problem.empty()) {
      out += settings_problem_line(step) + "\n";
      continue;
    }
    if (i < kind_status.size() && !kind_status[i].ok) {
      out += failure_line(name, kind_status[i]);
      continue;
    }
    // From the store's indexes, not the ledger: a start with years of plans
    // prints its first report without reading them all.
    const PendingListResult pending = store.list_pending(step.plan_type);
    if (!pending.status.ok) return {pending.status, {}};
    const SettledCounts counts = store.count_settled(step.plan_type);
    if (!counts.status.ok) return {counts.status, {}};
    // Settled since (was pending, is no more, and still there), opened
    // since (is pending, was not), and the open plan when asked for; ids
    // grow with the opening, so their order is the report's.
    const std::vector<std::int64_t> none;
    const std::vector<std::int64_t>& was = i < before.ids.size() ? before.ids[i] : none;
    std::vector<std::int64_t> is;
    for (const PendingRange& range : pending.plans) is.push_back(range.plan.id);
    const auto holds = [](const std::vector<std::int64_t>& ids, std::int64_t id) {
      return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<std::int64_t> shown;
    for (const std::int64_t id : was)
      if (!holds(is, id)) shown.push_back(id);
    for (const std::int64_t id : is)
      if (!holds(was, id)) shown.push_back(id);
    // The open plan is the pending row added last; ids only grow.
    const std::int64_t open_id = is.empty() ? 0 : *std::max_element(is.begin(), is.end());
    if (with_open_plan && open_id != 0 && !holds(shown, open_id)) shown.push_back(open_id);
    std::sort(shown.begin(), shown.end());

    std::string entries;
    for (const std::int64_t id : shown) {
      // A pending plan the step pruned is gone: it has nothing to report.
      const PlanRowResult read = store.find_row(id);
      if (!read.status.ok) return {read.status, {}};
      if (!read.row) continue;
      // Texts of the service (the drawn issue and numbers) made visible
      // before they are put in lines.
      PlanRow row = std::move(*read.row);
      row.zjqihao = visible_text(row.zjqihao, false);
      row.kjh = visible_text(row.kjh, false);
      row.ych = shorten_entries(visible_text(row.ych, false), prediction_columns);
      append_plan_entry(entries, row.line(), name);
    }
    // As in the window, the summary follows the open plan: a kind without
    // one (an issue that holds no number opens none) has none, and a kind
    // with nothing to show prints nothing.
    if (!is.empty()) append_plan_summary(entries, name, counts.settled, counts.misses);
    append_compact(out, entries);
  }
  return output;
}

std::string block_separator(std::chrono::system_clock::time_point now) {
  const auto local = local_calendar_time(std::chrono::system_clock::to_time_t(now));
  if (!local) return "\n";
  char shown[16];
  std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", local->tm_hour, local->tm_min, local->tm_sec);
  return "\n" + std::string(shown) + "\n";
}

std::string text_output(LotteryCode lottery, const DrawRecord& newest, const ReportDocument& reports) {
  // The document's lines joined with a byte no stored text holds (a reply is
  // cut at its first zero byte), so that each line is made visible on its own.
  std::string lines;
  reports.append_lines(0, reports.line_count(), lines, std::string_view("\0", 1));
  std::string out = header_line(lottery, newest);
  std::string_view rest = lines;
  while (!rest.empty()) {
    const auto end = rest.find('\0');
    out += visible_text(rest.substr(0, end), false);
    out += '\n';
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

JsonOutput json_output(PlanStore& store, LotteryCode lottery, const DrawRecord& newest,
                       std::span<const DispatchStep> steps, std::span<const StoreStatus> kind_status) {
  QJsonArray kinds;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const DispatchStep& step = steps[i];
    const std::string name = plan_kind_name(step.plan_type);
    const bool failed = i < kind_status.size() && !kind_status[i].ok;
    if (!step.settings_problem.empty() || failed) {
      const std::string& error = failed ? kind_status[i].error : step.settings_problem;
      kinds.append(
          QJsonObject{{"type", step.plan_type.code()}, {"name", utf8(name)}, {"error", utf8(error)}});
      continue;
    }
    // From the counts table and the pending index, as the text output: the
    // figures of a start cost the same whatever the history.
    const SettledCounts counts = store.count_settled(step.plan_type);
    if (!counts.status.ok) return {counts.status, {}};
    const PendingListResult pending = store.list_pending(step.plan_type);
    if (!pending.status.ok) return {pending.status, {}};
    // The open plan is the pending row added last; ids only grow.
    const PendingRange* open_range = nullptr;
    for (const PendingRange& range : pending.plans)
      if (!open_range || range.plan.id > open_range->plan.id) open_range = &range;
    PlanRowResult open;
    if (open_range) open = store.read_row(open_range->plan.id);
    if (!open.status.ok) return {open.status, {}};
    QJsonValue open_plan = QJsonValue::Null;
    if (open.row) {
      // The numbers as the plan counts them, and the issues as the feed
      // serves them, which a script can match with "issue".
      const LotteryCode of = step.plan_type.lottery();
      open_plan = QJsonObject{{"first", static_cast<qint64>(open.row->qihao1)},
                              {"last", static_cast<qint64>(open.row->qihao2)},
                              {"first_issue", utf8(feed_issue_text(of, open_range->day, open.row->qihao1))},
                              {"last_issue", utf8(feed_issue_text(of, open_range->day, open.row->qihao2))},
                              {"prediction", utf8(open.row->ych)}};
    }
    const std::int64_t run = counts.settled;
    const std::int64_t misses = counts.misses;
    const std::int64_t hits = run - misses;
    kinds.append(QJsonObject{{"type", step.plan_type.code()},
                             {"name", utf8(name)},
                             {"open_plan", open_plan},
                             {"plans_run", static_cast<qint64>(run)},
                             {"hits", static_cast<qint64>(hits)},
                             {"misses", static_cast<qint64>(misses)},
                             // No rate before a plan is settled, rather than the report's 100.
                             {"success_rate", run == 0 ? QJsonValue(QJsonValue::Null)
                                                       : QJsonValue(static_cast<qint64>(hits * 100 / run))}});
  }
  const QJsonObject object{{"lottery", utf8(lottery_text(lottery))},
                           {"issue", utf8(newest.issue)},
                           {"numbers", utf8(newest.numbers)},
                           {"kinds", kinds}};
  return {{}, QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n"};
}

}  // namespace plandesk
