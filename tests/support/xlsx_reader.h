#pragma once
// Reads back what an .xlsx file holds, without any program of the system:
// a zip file's members by its central directory, inflated with zlib, and
// the worksheet's cells by their references ("D2"), enough for tests to
// check each cell's type and text.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plandesk::testing {

// The member `name` of the zip file `zip` (stored or deflated), or nullopt
// with `error` set when the file or the member cannot be read.
std::optional<std::string> read_zip_member(const std::filesystem::path& zip, std::string_view name,
                                           std::string& error);

struct XlsxSheet {
  std::string sheet;           // xl/worksheets/sheet1.xml
  std::string shared_strings;  // xl/sharedStrings.xml, empty when there is none

  // The whole <c .../> or <c ...>...</c> element of the cell `reference`,
  // empty when the sheet holds none.
  std::string cell(std::string_view reference) const;
  // Its t attribute: "s", "inlineStr", "str", or "" for a number.
  std::string cell_type(std::string_view reference) const;
  // Its text: an inline or shared string's (entities undone), or the
  // number's <v> as written.
  std::string cell_text(std::string_view reference) const;
};

// The first worksheet of `file` and its shared strings; nullopt with
// `error` set when the file is no readable workbook.
std::optional<XlsxSheet> read_xlsx_sheet(const std::filesystem::path& file, std::string& error);

}  // namespace plandesk::testing
