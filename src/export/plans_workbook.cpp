#include "export/plans_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string>
#include <system_error>

#include "platform/atomic_replace.h"
#include "platform/c_runtime_path.h"
#include "platform/error_text.h"
#include "text/display_width.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t progress_every_rows = 1000;
// Beside the file, in ASCII whatever the file's own name: the library
// opens it by a narrow name.
constexpr std::string_view temporary_base = "plandesk-export.xlsx";
// Room beside the longest entry, for the filter button of the header.
constexpr double column_margin = 3;

std::string library_failure(lxw_error error) {
  return std::string("写入文件失败：") + lxw_strerror(error);
}

// The library writes nothing to the file before it is closed, and a
// workbook abandoned halfway must be closed too, to free what it holds.
struct ClosedWorkbook {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, ClosedWorkbook>;

// The temporary file, removed unless it took the file's name.
struct Temporary {
  fs::path path;
  bool kept = false;
  ~Temporary() {
    std::error_code ignored;
    if (!kept) fs::remove(path, ignored);
  }
};

}  // namespace

PlanExportResult write_plans_workbook(PlanStore& store, std::span<const PlanType> types, const fs::path& file,
                                      std::string_view sheet_name, const PlanExportProgress& progress) {
  PlanExportResult result;
  const auto failed = [&result](std::string reason) {
    result.status = {false, std::move(reason)};
    return result;
  };

  const TemporaryFile made = make_temporary_beside(file.parent_path() / temporary_base);
  if (!made.ok) return failed(error_text(made.error));
  Temporary temporary{made.path};
  const auto name = c_runtime_path(temporary.path);
  if (!name) return failed("文件夹的名称含有系统无法转换的字符");

  // Rows go to the library's temporary file as they come, so a store of
  // years of plans takes no more memory than a few rows; their texts are
  // then inline strings rather than shared ones.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The library does not check its writes to those temporaries, only to
  // the workbook. Beside the workbook, on the same disk, a disk that fills
  // up while they grow also fails the workbook's write, so a cut-short
  // workbook is never reported as saved.
  const fs::path beside = temporary.path.parent_path().empty() ? fs::path(".") : temporary.path.parent_path();
  const auto folder = c_runtime_path(beside);
  if (!folder) return failed("文件夹的名称含有系统无法转换的字符");
  std::string temporaries_folder = *folder;
  options.tmpdir = temporaries_folder.data();
  WorkbookHandle workbook(workbook_new_opt(name->c_str(), &options));
  if (!workbook) return failed(library_failure(LXW_ERROR_MEMORY_MALLOC_FAILED));
  const std::string sheet_title(sheet_name);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheet_title.c_str());
  if (!sheet) return failed(library_failure(LXW_ERROR_CREATING_TMPFILE));

  // Text cells whose columns are formatted as text too, so that a number
  // typed over one in the spreadsheet stays as typed.
  lxw_format* text = workbook_add_format(workbook.get());
  lxw_format* header = workbook_add_format(workbook.get());
  if (!text || !header) return failed(library_failure(LXW_ERROR_MEMORY_MALLOC_FAILED));
  format_set_num_format(text, "@");
  format_set_num_format(header, "@");
  format_set_bold(header);

  std::array<std::size_t, plan_export_columns.size()> widths{};
  lxw_error error = LXW_NO_ERROR;
  for (std::size_t column = 0; column < plan_export_columns.size() && !error; ++column) {
    const std::string title(plan_export_columns[column]);
    error = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), title.c_str(), header);
    widths[column] = display_width(title);
  }
  if (error) return failed(library_failure(error));
  worksheet_freeze_panes(sheet, 1, 0);

  bool too_many = false;
  std::int64_t rows = 0;
  const PlanExportResult visited =
      visit_plan_rows(store, types, progress.stop, [&](const PlanExportRow& row) {
        // The header takes the first of the sheet's rows.
        if (rows + 1 >= LXW_ROW_MAX) {
          too_many = true;
          return false;
        }
        const auto at = static_cast<lxw_row_t>(rows + 1);
        for (std::size_t column = 0; column < row.size() && !error; ++column) {
          const std::string& field = row[column];
          const auto col = static_cast<lxw_col_t>(column);
          double code = 0;
          if (column == plan_export_type_column &&
              std::from_chars(field.data(), field.data() + field.size(), code).ec == std::errc{})
            error = worksheet_write_number(sheet, at, col, code, nullptr);
          else
            error = worksheet_write_string(sheet, at, col, field.c_str(), text);
          widths[column] = std::max(widths[column], display_width(field));
        }
        if (error) return false;
        if (++rows % progress_every_rows == 0 && progress.written) progress.written(rows);
        return true;
      });
  if (!visited.status.ok) {
    result = visited;
    return result;
  }
  if (too_many)
    return failed("计划超过一张工作表能容纳的 " + std::to_string(LXW_ROW_MAX - 1) +
                  " 行，请分彩种导出或导出为 CSV");
  if (error) return failed(library_failure(error));

  for (std::size_t column = 0; column < widths.size() && !error; ++column) {
    const double width = std::min(static_cast<double>(widths[column]) + column_margin, workbook_column_limit);
    error = worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                                 column == plan_export_type_column ? nullptr : text);
  }
  if (!error)
    error = worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows),
                                 static_cast<lxw_col_t>(plan_export_columns.size() - 1));
  if (error) return failed(library_failure(error));

  if (progress.written) progress.written(rows);
  // Only the close writes the file: its answer is the export's, and what
  // the system said of a failed write (a full disk) tells the user why.
  errno = 0;
  error = workbook_close(workbook.release());
  const int system_error = errno;
  if (error && system_error != 0)
    return failed(library_failure(error) + "（" + error_text({system_error, std::generic_category()}) + "）");
  if (error) return failed(library_failure(error));
  // A stop that came once every row was written still keeps the file out.
  if (progress.stop.stop_requested()) {
    result.stopped = true;
    return failed("导出已取消");
  }
  // A workbook written over an earlier one keeps its permissions, as the
  // CSV does; a new one keeps the temporary's, its owner's alone.
  std::error_code ignored;
  if (const auto earlier = fs::status(file, ignored); fs::exists(earlier))
    fs::permissions(temporary.path, earlier.permissions(), ignored);
  if (const auto moved = move_over(temporary.path, file)) return failed(error_text(moved));
  temporary.kept = true;
  result.rows = rows;
  return result;
}

}  // namespace plandesk
