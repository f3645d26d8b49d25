#pragma once
// What a headless run prints for one dispatch: the reports as the window
// shows them, or one JSON object per dispatch for scripts.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "feed/dispatch_table.h"
#include "feed/draw_record.h"
#include "lottery/lottery.h"
#include "plans/plan_store.h"
#include "plans/report_document.h"

namespace plandesk {

// "<lottery> <issue> <numbers>", then the whole reports, every line ended
// with "\n" (UTF-8): --full-report.
std::string text_output(LotteryCode lottery, const DrawRecord& newest, const ReportDocument& reports);

// The pending plans of each step's kind before a dispatch, so that the
// draw's output can tell which plans the draw settled or opened.
struct PendingBefore {
  std::vector<std::vector<std::int64_t>> ids;  // per step
};
PendingBefore pending_before(PlanStore& store, std::span<const DispatchStep> steps);

struct DrawTextOutput {
  StoreStatus status;
  std::string text;  // empty when the store failed
};

// What one draw changed, a few lines whatever the history: "<lottery>
// <issue> <numbers>", then per kind of `steps` that has a report the entries
// of the plans this draw settled or opened (with `with_open_plan` its open
// plan as well) and, while it has an open plan, its summary line; or the
// line of a kind that failed or whose settings cannot work. A prediction
// wider than two 80-column lines is cut short, ending with its count of
// entries ("…共500注").
// Every line is ended with "\n" (UTF-8).
DrawTextOutput draw_text_output(PlanStore& store, LotteryCode lottery, const DrawRecord& newest,
                                std::span<const DispatchStep> steps, std::span<const StoreStatus> kind_status,
                                const PendingBefore& before, bool with_open_plan);

// What stands between two blocks of text output: a blank line and the local
// time of `now` as HH:MM:SS, each ended with "\n".
std::string block_separator(std::chrono::system_clock::time_point now);

struct JsonOutput {
  StoreStatus status;
  std::string line;  // one compact JSON object and "\n"; empty when the store failed
};

// {"lottery","issue","numbers","kinds":[...]}: per kind of `steps` that has
// a report, its type code, name, open plan ({"first","last","first_issue",
// "last_issue","prediction"} or null: the range as the numbers the plan
// counts and as issues in the feed's form, and the whole prediction) and
// its figures as the report sums them up (plans run, hits, misses, success
// rate in whole percent rounded down; null while none is settled, where the
// report says "—"). A kind whose step failed, or whose settings cannot
// work, has its type, name and `error` only.
JsonOutput json_output(PlanStore& store, LotteryCode lottery, const DrawRecord& newest,
                       std::span<const DispatchStep> steps, std::span<const StoreStatus> kind_status);

}  // namespace plandesk
