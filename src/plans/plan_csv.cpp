/*
 * Writes plans as CSV: a UTF-8 byte-order mark and header, then one CRLF-ended row per plan. Rows
 * gather into pieces of about 64 KiB for the caller's writer, with progress reported after each
 * piece.
 */
#include "plans/plan_csv.h"

namespace plandesk {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// A piece handed to the writer once it grows past this.
constexpr std::size_t piece_bytes = 64 * 1024;

void append_csv_row(std::string& out, const PlanExportRow& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += ',';
    append_csv_field(out, row[i]);
  }
  out += "\r\n";
}

}  // namespace

std::string plan_csv_head() {
  std::string head(byte_order_mark);
  for (std::size_t i = 0; i < plan_export_columns.size(); ++i) {
    if (i > 0) head += ',';
    head += plan_export_columns[i];
  }
  head += "\r\n";
  return head;
}

void append_csv_field(std::string& out, std::string_view field) {
  // Fields holding a comma, quote, CR or LF are quoted with inner quotes doubled: a"b becomes
  // "a""b".
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_plan_csv_row(std::string& out, const PlanRecord& plan, PlanType type,
                         std::string_view kind_name) {
  append_csv_row(out, plan_export_row(plan, type, kind_name));
}

PlanExportResult write_plans_csv(PlanStore& store, std::span<const PlanType> types,
                                 const std::function<bool(std::string_view)>& write,
                                 const PlanExportProgress& progress) {
  std::string piece = plan_csv_head();
  std::int64_t rows = 0;
  bool refused = false;
  // Once the writer refuses, neither write nor progress is called again and every flush returns
  // false.
  const auto flush = [&] {
    if (!refused && !piece.empty() && !write(piece)) refused = true;
    piece.clear();
    if (!refused && progress.written) progress.written(rows);
    return !refused;
  };
  PlanExportResult result = visit_plan_rows(store, types, progress.stop, [&](const PlanExportRow& row) {
    append_csv_row(piece, row);
    ++rows;
    // Below the piece size the row just stays buffered; past it the visitor returns the flush's
    // result.
    return piece.size() < piece_bytes || flush();
  });
  // A stop or failure from the visit is returned as it stands, leaving the buffered rows
  // unwritten.
  if (!result.status.ok && !refused) return result;
  // Writes the header even when no rows came.
  if (!refused) flush();
  if (refused) result.status = {false, "写入文件失败"};
  return result;
}

}  // namespace plandesk
