#include "headless/cycle_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "lottery/plan_type.h"
#include "statistics/open_plans.h"

namespace plandesk {
namespace {

QString utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string text_output(LotteryCode lottery, const DrawRecord& newest, const ReportDocument& reports) {
  std::string out(lottery_text(lottery));
  out += ' ' + newest.issue + ' ' + newest.numbers + '\n';
  reports.append_lines(0, reports.line_count(), out, "\n");
  return out;
}

JsonOutput json_output(PlanStore& store, LotteryCode lottery, const DrawRecord& newest,
                       std::span<const DispatchStep> steps) {
  QJsonArray kinds;
  for (const auto& step : steps) {
    const std::string name = plan_kind_name(step.plan_type);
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
