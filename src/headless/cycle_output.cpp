#include "headless/cycle_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "feed/open_plans.h"
#include "headless/output_channel.h"
#include "lottery/plan_type.h"

namespace plandesk {
namespace {

QString utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The service's issue and numbers, made visible.
std::string header_line(LotteryCode lottery, const DrawRecord& newest) {
  return std::string(lottery_text(lottery)) + ' ' + visible_text(newest.issue, false) + ' ' +
         visible_text(newest.numbers, false) + '\n';
}

}  // namespace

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
    const std::string name = plan_kind_name(step.plan_type, step.position);
    if (name.empty()) continue;  // a place that shows no report
    if (i < kind_status.size() && !kind_status[i].ok) {
      kinds.append(QJsonObject{
          {"type", step.plan_type.code()}, {"name", utf8(name)}, {"error", utf8(kind_status[i].error)}});
      continue;
    }
    const auto ledger = store.kind_ledger(step.plan_type);
    if (!ledger.status.ok) return {ledger.status, {}};
    const auto open = open_plan_row(store, step.plan_type);
    if (!open.status.ok) return {open.status, {}};
    QJsonValue open_plan = QJsonValue::Null;
    if (open.row)
      open_plan = QJsonObject{{"first", static_cast<qint64>(open.row->qihao1)},
                              {"last", static_cast<qint64>(open.row->qihao2)},
                              {"prediction", utf8(open.row->ych)}};
    const std::int64_t run = ledger.kind->settled();
    const std::int64_t misses = ledger.kind->misses();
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
