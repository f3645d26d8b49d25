#pragma once
// The report of one plan type built from every row of the store: the
// reference the client's ReportDocument, which reads only the rows on
// screen, is held against. Line ends are "\r\n".

#include <string>
#include <string_view>

#include "lottery/plan_type.h"
#include "plans/plan_store.h"

namespace plandesk {

struct PlanReportResult {
  bool ok = true;
  std::string text;
  std::string error;
};

// The report of every plan of `type`, titled `kind_name` (such as "后一定位"):
// one entry per plan, oldest first, the open plan with its prediction, and a
// summary of plans run, hits, misses and the success rate. A type without
// plans gives "\r\n\r\n".
PlanReportResult plan_report(PlanStore& store, PlanType type, std::string_view kind_name);

}  // namespace plandesk
