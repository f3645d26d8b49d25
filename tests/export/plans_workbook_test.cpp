// The plans as an Excel workbook, written from a real store into a
// temporary folder and read back from the file: its cells hold the CSV's
// rows as texts (issues and numbers as typed), its header stays in view,
// its columns fit their content, and a failure or a stop leaves an earlier
// file as it was.
#include "export/plans_workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <stop_token>
#include <string>
#include <vector>

#include "plans/file_size_limit.h"
#include "plans/plan_csv.h"
#include "store_fixture.h"
#include "support/csv_rows.h"
#include "support/xlsx_reader.h"

namespace plandesk::testing {
namespace {

// The spreadsheet's name of a cell: column letter and row number.
std::string reference(std::size_t column, std::size_t row) {
  return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1);
}

class PlansWorkbook : public StoreTest {
 protected:
  std::filesystem::path target() const { return dir_.path() / "计划_全部_2026-12-14.xlsx"; }
  PlanExportResult write(std::initializer_list<int> codes, const PlanExportProgress& progress = {}) {
    std::vector<PlanType> types;
    for (int code : codes) types.push_back(type_of(code));
    return write_plans_workbook(*store_, types, target(), "全部", progress);
  }
  std::string csv(std::initializer_list<int> codes) {
    std::vector<PlanType> types;
    for (int code : codes) types.push_back(type_of(code));
    std::string text;
    EXPECT_TRUE(write_plans_csv(*store_, types, [&](std::string_view piece) {
                  text += piece;
                  return true;
                }).status.ok);
    return text;
  }
  XlsxSheet read_back() {
    std::string error;
    auto sheet = read_xlsx_sheet(target(), error);
    EXPECT_TRUE(sheet) << error;
    return sheet ? *sheet : XlsxSheet{};
  }
  static std::string utf8_name(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return {name.begin(), name.end()};
  }
  // A day game's plan of the 14th of December 2026 that hit at issue 046
  // with a prediction and a draw that start with a zero.
  void add_day_game_hit() {
    ASSERT_TRUE(store_->open_plan(NewPlan{type_of(1004), 45, 47, "036 079 ", "20261214"}).ok);
    ASSERT_TRUE(store_->settle_hit(plans(1004).front().id, "046", "03679").ok);
  }
  // Everything in the folder but the store: what an export left there.
  std::vector<std::string> files_beside_store() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = utf8_name(entry.path());
      if (!name.starts_with("mcmcsjk.mdb")) names.push_back(name);
    }
    return names;
  }
};

TEST_F(PlansWorkbook, HoldsTheCsvRowsWithIssuesAndNumbersAsTextCells) {
  add_day_game_hit();
  add_miss(3001, 1503010, 1503012, "0 1 2 ");
  add_pending(5001, 2015030124, 2015030126, "01,02,\"03\"");
  add_pending(4003, 512346, 512348, "03 07 10");

  const auto result = write({1004, 3001, 5001, 4003});
  ASSERT_TRUE(result.status.ok) << result.status.error;
  EXPECT_EQ(result.rows, 4);

  const XlsxSheet sheet = read_back();
  const auto rows = csv_rows(csv({1004, 3001, 5001, 4003}));
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    ASSERT_EQ(rows[row].size(), 10u);
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      const std::string at = reference(column, row);
      EXPECT_EQ(sheet.cell_text(at), rows[row][column]) << at;
      // Every field a string but the plan type's code below the header.
      const bool number = row > 0 && column == plan_export_type_column;
      const std::string type = sheet.cell_type(at);
      if (number) {
        EXPECT_EQ(type, "") << at;
      } else if (!rows[row][column].empty()) {
        EXPECT_TRUE(type == "s" || type == "inlineStr") << at << " " << sheet.cell(at);
      }
    }
  }
  // As the user hit them: the long issue and the leading zeros.
  EXPECT_EQ(sheet.cell_text("G2"), "20261214046");
  EXPECT_EQ(sheet.cell_text("D2"), "20261214045");
  EXPECT_EQ(sheet.cell_text("H2"), "03679");
  EXPECT_EQ(sheet.cell_text("I2"), "036 079");
  EXPECT_EQ(sheet.cell_text("C2"), "1004");
}

TEST_F(PlansWorkbook, TheHeaderIsBoldAndFrozenAndTheColumnsFitTheirContent) {
  add_day_game_hit();
  std::string many;
  for (int i = 0; i < 80; ++i) many += "0123 ";
  add_pending(1004, 48, 50, many);

  ASSERT_TRUE(write({1004}).status.ok);
  const XlsxSheet sheet = read_back();

  EXPECT_NE(sheet.sheet.find("state=\"frozen\""), std::string::npos) << sheet.sheet.substr(0, 1500);
  EXPECT_NE(sheet.sheet.find("<pane ySplit=\"1\""), std::string::npos) << sheet.sheet.substr(0, 1500);
  EXPECT_NE(sheet.sheet.find("<autoFilter ref=\"A1:J3\"/>"), std::string::npos);

  // The header's style is bold, the rows' another one.
  std::string error;
  const auto styles = read_zip_member(target(), "xl/styles.xml", error);
  ASSERT_TRUE(styles) << error;
  const std::string header_style =
      std::regex_replace(sheet.cell("A1"), std::regex(".* s=\"(\\d+)\".*"), "$1");
  EXPECT_NE(header_style, sheet.cell("A1"));
  EXPECT_NE(sheet.cell("A2").find(" s=\""), std::string::npos);
  EXPECT_EQ(sheet.cell("A2").find(" s=\"" + header_style + "\""), std::string::npos);
  EXPECT_NE(styles->find("<b/>"), std::string::npos);

  // Widths in characters: CJK counts two, a margin for the filter button,
  // the long prediction cut to the limit.
  struct Case {
    int column;
    const char* width;  // as the library writes it, rounded to its pixels
  };
  std::smatch found;
  const Case cases[] = {
      {1, "13."},   // 重庆时时彩
      {2, "15."},   // 后三直选单式
      {4, "14."},   // 20261214045
      {9, "40."},   // the prediction, at the limit
      {10, "22."},  // 2026-12-14 10:15:00
  };
  ASSERT_NE(sheet.sheet.find("<cols>"), std::string::npos);
  for (const auto& c : cases) {
    const std::regex col("<col min=\"" + std::to_string(c.column) + "\" max=\"" + std::to_string(c.column) +
                         "\" width=\"([0-9.]+)\"");
    ASSERT_TRUE(std::regex_search(sheet.sheet, found, col)) << c.column;
    EXPECT_TRUE(found[1].str().starts_with(c.width)) << c.column << ": " << found[1].str();
  }
}

TEST_F(PlansWorkbook, TheSheetIsNamedAsAsked) {
  add_pending(3001, 1, 3, "1");
  ASSERT_TRUE(write_plans_workbook(*store_, std::vector{type_of(3001)}, target(), "和盛时时彩").status.ok);
  std::string error;
  const auto workbook = read_zip_member(target(), "xl/workbook.xml", error);
  ASSERT_TRUE(workbook) << error;
  EXPECT_NE(workbook->find("<sheet name=\"和盛时时彩\""), std::string::npos) << *workbook;
}

TEST_F(PlansWorkbook, AnEmptyStoreGivesTheHeaderAlone) {
  ASSERT_TRUE(write({1001, 5003}).status.ok);
  const XlsxSheet sheet = read_back();
  EXPECT_EQ(sheet.cell_text("A1"), "彩种");
  EXPECT_EQ(sheet.cell_text("J1"), "预测时间");
  EXPECT_EQ(sheet.cell("A2"), "");
}

TEST_F(PlansWorkbook, ProgressCountsTheRowsAndAStopLeavesTheEarlierFile) {
  ASSERT_TRUE(store_
                  ->transaction([&] {
                    for (int i = 0; i < 2500; ++i)
                      if (!store_->open_plan(NewPlan{type_of(5001), i, i + 2, "01,02,03", std::nullopt}).ok)
                        return StoreStatus{false, "open failed"};
                    return StoreStatus{};
                  })
                  .ok);
  std::ofstream(target(), std::ios::binary) << "an earlier export";

  std::vector<std::int64_t> counted;
  ASSERT_TRUE(write({5001}, {{}, [&](std::int64_t rows) { counted.push_back(rows); }}).status.ok);
  EXPECT_EQ(counted, (std::vector<std::int64_t>{1000, 2000, 2500}));
  EXPECT_EQ(read_back().cell_text("D2501"), "2499");

  struct Case {
    const char* what;
    std::int64_t stop_at;  // rows told before the stop is asked for
  };
  const Case cases[] = {{"halfway", 1000}, {"once every row is written", 2500}};
  for (const auto& c : cases) {
    std::ofstream(target(), std::ios::binary | std::ios::trunc) << "an earlier export";
    std::stop_source stop;
    const auto stopped = write({5001}, {stop.get_token(), [&](std::int64_t rows) {
                                          if (rows == c.stop_at) stop.request_stop();
                                        }});
    EXPECT_TRUE(stopped.stopped) << c.what;
    EXPECT_FALSE(stopped.status.ok) << c.what;
    EXPECT_TRUE(read_bytes(target()) == "an earlier export") << c.what;
    EXPECT_EQ(files_beside_store(), std::vector<std::string>{utf8_name(target())}) << c.what;
  }
}

TEST_F(PlansWorkbook, AFailedWriteSaysWhyAndLeavesTheEarlierFile) {
  if (!FileSizeLimit::available()) GTEST_SKIP() << "no file size limit to set here";
  for (int i = 0; i < 300; ++i) add_miss(3003, i, i + 2, "0123456789 9876543210 " + std::to_string(i));
  std::ofstream(target(), std::ios::binary) << "an earlier export";
  PlanExportResult result;
  {
    // A disk that fills up while the workbook is written.
    FileSizeLimit full(4096);
    result = write({3003});
  }
  EXPECT_FALSE(result.status.ok);
  EXPECT_FALSE(result.stopped);
  EXPECT_TRUE(result.status.error.starts_with("写入文件失败：")) << result.status.error;
  EXPECT_TRUE(read_bytes(target()) == "an earlier export");
  EXPECT_EQ(files_beside_store(), std::vector<std::string>{utf8_name(target())});
}

TEST_F(PlansWorkbook, AFolderThatCannotBeWrittenInSaysWhy) {
  // Its parent is a file, whoever runs the test.
  std::ofstream(dir_.path() / "not-a-folder") << "x";
  const auto result = write_plans_workbook(*store_, std::vector{type_of(1001)},
                                           dir_.path() / "not-a-folder" / "plans.xlsx", "全部");
  EXPECT_FALSE(result.status.ok);
  EXPECT_FALSE(result.status.error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "not-a-folder" / "plans.xlsx"));
}

}  // namespace
}  // namespace plandesk::testing
