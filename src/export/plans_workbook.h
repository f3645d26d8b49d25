#pragma once
// The plans as an Excel workbook (.xlsx) for those whose spreadsheet reads
// a CSV's issues as numbers (20261214046 shown as 2.026E+10) and drops the
// leading zeros of draws and predictions (03679 as 3679). The workbook
// holds the CSV's rows and columns, every field a text cell but the plan
// type's code, under a bold header row that stays in view, its columns as
// wide as their content (up to a limit).

#include <filesystem>
#include <span>
#include <string_view>

#include "lottery/plan_type.h"
#include "plans/plan_rows.h"
#include "plans/plan_store.h"

namespace plandesk {

// Widest a column gets, in characters: a prediction of many entries is
// read in its cell rather than spreading the sheet.
inline constexpr double workbook_column_limit = 40;

// Writes the plans of `types` (each type's plans in report order) to
// `file`, on one sheet named `sheet_name`. The workbook is written to a
// temporary file beside `file` and renamed over it once whole, so a failure
// or a stop leaves `file` as it was and no temporary behind. `progress`
// is told every thousand rows and once all are in, before the file is
// written out.
PlanExportResult write_plans_workbook(PlanStore& store, std::span<const PlanType> types,
                                      const std::filesystem::path& file, std::string_view sheet_name,
                                      const PlanExportProgress& progress = {});

}  // namespace plandesk
