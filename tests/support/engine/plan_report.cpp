#include "support/engine/plan_report.h"

#include <cstdint>
#include <vector>

#include "plans/plan_report.h"
#include "plans/plan_status.h"

namespace plandesk {

PlanReportResult plan_report(PlanStore& store, PlanType type, std::string_view kind_name) {
  PlanReportResult result;
  std::string& text = result.text;
  std::int64_t settled = 0;
  std::int64_t misses = 0;
  // The summary counts every settled row, also those listed after the open
  // plan (its opening time decides where it stands, and a clock set back
  // puts it first); so the summary is put in after the open plan's entry
  // once all rows are read.
  std::vector<std::size_t> summaries;

  const StoreStatus status = store.visit_plans(type, [&](const PlanLine& line) {
    append_plan_entry(text, line, kind_name);
    if (line.jieguo == plan_status::pending) {
      summaries.push_back(text.size());
      return;
    }
    ++settled;
    if (line.jieguo != plan_status::hit) ++misses;
  });
  if (!status.ok) return {false, {}, status.error};

  if (summaries.size() == 1 && summaries.front() == text.size()) {
    append_plan_summary(text, kind_name, settled, misses);
  } else if (!summaries.empty()) {
    std::string spliced;
    spliced.reserve(text.size() + summaries.size() * 128);
    std::size_t from = 0;
    for (const std::size_t at : summaries) {
      spliced.append(text, from, at - from);
      append_plan_summary(spliced, kind_name, settled, misses);
      from = at;
    }
    spliced.append(text, from);
    text = std::move(spliced);
  }
  text += "\r\n\r\n";
  return result;
}

}  // namespace plandesk
