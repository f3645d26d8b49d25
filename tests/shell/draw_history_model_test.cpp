// The history list's rows: every cell read back as it was given, after
// the packing the model does to keep large replies small.
#include "shell/draw_history_model.h"

#include <gtest/gtest.h>

namespace plandesk::testing {
namespace {

QString cell(const DrawHistoryModel& model, int row, int column) {
  return model.data(model.index(row, column)).toString();
}

TEST(DrawHistoryModel, ShowsEachCellAsGivenAndReplacesRowsWhole) {
  DrawHistoryModel model;
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 3);

  // Empty cells and multi-byte texts sit between others without shifting
  // them.
  model.set_rows({{"1", "20150301080", "12345"},
                  {"2", "", "03,07,01,10,05,02,09,04,08,06"},
                  {"3", "期号〇", ""},
                  {"", "", ""},
                  {"5", "523450", "01,02,03,04,05"}});
  const struct {
    int row;
    const char* num;
    const char* issue;
    const char* numbers;
  } rows[] = {{0, "1", "20150301080", "12345"},
              {1, "2", "", "03,07,01,10,05,02,09,04,08,06"},
              {2, "3", "期号〇", ""},
              {3, "", "", ""},
              {4, "5", "523450", "01,02,03,04,05"}};
  ASSERT_EQ(model.rowCount(), 5);
  for (const auto& row : rows) {
    EXPECT_EQ(cell(model, row.row, 0), QString::fromUtf8(row.num)) << row.row;
    EXPECT_EQ(cell(model, row.row, 1), QString::fromUtf8(row.issue)) << row.row;
    EXPECT_EQ(cell(model, row.row, 2), QString::fromUtf8(row.numbers)) << row.row;
  }
  EXPECT_FALSE(model.data(model.index(5, 0)).isValid()) << "no row past the end";

  model.set_rows({{"1", "1000000060", "54321"}});
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(cell(model, 0, 1), "1000000060");
  EXPECT_EQ(cell(model, 0, 2), "54321");

  model.set_rows({});
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace plandesk::testing
