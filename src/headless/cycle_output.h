#pragma once
// What a headless run prints for one dispatch: the reports as the window
// shows them, or one JSON object per dispatch for scripts.

#include <span>
#include <string>

#include "feed/dispatch_table.h"
#include "feed/draw_record.h"
#include "lottery/lottery.h"
#include "plans/plan_store.h"
#include "plans/report_document.h"

namespace plandesk {

// "<lottery> <issue> <numbers>", then the reports, every line ended with
// "\n" (UTF-8).
std::string text_output(LotteryCode lottery, const DrawRecord& newest, const ReportDocument& reports);

struct JsonOutput {
  StoreStatus status;
  std::string line;  // one compact JSON object and "\n"; empty when the store failed
};

// {"lottery","issue","numbers","kinds":[...]}: per kind of `steps` that has
// a report, its type code, name, open plan ({"first","last","prediction"}
// or null) and its figures as the report sums them up (plans run, hits,
// misses, success rate in whole percent rounded down; null while none is
// settled, where the report says 100). A kind whose step failed has its
// type, name and `error` only.
JsonOutput json_output(PlanStore& store, LotteryCode lottery, const DrawRecord& newest,
                       std::span<const DispatchStep> steps, std::span<const StoreStatus> kind_status);

}  // namespace plandesk
