// The report lines of the plan text area, written out literally: both forms
// of an open plan's prediction, hits showing a short draw or the prediction
// beside a long one, a miss, a day-end range, the summary, pk10 and 11x5.
// The lines are read the two ways the text area reads them: one by one as
// they are painted, and as a run as they are copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plans/report_document.h"
#include "store_fixture.h"

namespace plandesk::testing {
namespace {

// One plan row that a case writes through the fixture. The state picks add_pending, add_hit or
// add_miss, and zjqihao and kjh reach only add_hit. qihao1 and qihao2 print as the range, so 51
// and 53 show as 051→053期.
struct Row {
  enum State { pending, hit, miss } state;
  std::int64_t qihao1, qihao2;
  std::string ych, zjqihao, kjh;
};

// name becomes the suffix of the instantiated test. lines are the exact expected lines, checked
// once one by one and once joined into a copied run.
struct TextCase {
  const char* name;
  int type;
  const char* kind_name;
  std::vector<Row> rows;  // in the order they are opened
  std::vector<std::string> lines;
};

// Four empty lines follow the summary line at the end of every case's expected lines.
const std::vector<std::string> closing = {"", "", "", ""};

std::vector<std::string> with_closing(std::vector<std::string> lines) {
  lines.insert(lines.end(), closing.begin(), closing.end());
  return lines;
}

// The summary counts settled plans only. In the first case a hit and a miss give
// 共执行计划2个，中1个，挂1个，成功率：50%, while the open plan is left out. With nothing settled, the rate shows —
// instead of a percentage.
std::vector<TextCase> text_cases() {
  // The draw of the pk10 hit. Its expected line shows the prediction 【03,05】 and the hit issue,
  // never these ten places.
  const std::string race_draw = "03,07,01,10,05,02,09,04,08,06";
  return {
      {"SingleDigitHitMissAndOpenPlan",
       1001,
       "后一定位",
       {{Row::hit, 51, 53, "05", "052", "12345"},
        {Row::miss, 54, 56, "0", "", ""},
        {Row::pending, 57, 59, "0123456789", "", ""}},
       with_closing({"051→053期  后一定位  第052期 开奖号码<12345> → 中", "054→056期  后一定位  挂",
                     "057→059期  后一定位  预测【0123456789】", "",
                     "后一定位共执行计划2个，中1个，挂1个，成功率：50%"})},
      {"NothingSettledYet",
       1002,
       "后一（个位）大小",
       {{Row::pending, 24, 26, "大", "", ""}},
       with_closing({"024→026期  后一（个位）大小  预测【大】", "",
                     "后一（个位）大小共执行计划0个，中0个，挂0个，成功率：—"})},
      {"LongPredictionStandsBetweenRules",
       1004,
       "后三直选单式",
       {{Row::miss, 1, 3, "123 ", "", ""}, {Row::pending, 4, 6, "123 456 789 012 345 ", "", ""}},
       with_closing({"001→003期  后三直选单式  挂", "004→006期  后三直选单式", "----------------------------",
                     "123 456 789 012 345 ", "----------------------------", "",
                     "后三直选单式共执行计划1个，中0个，挂1个，成功率：0%"})},
      {"DayEndRangeAndTheNextDaysPlan",
       2001,
       "后一定位",
       {{Row::hit, 118, 120, "9", "120", "12349"}, {Row::pending, 1, 3, "9", "", ""}},
       with_closing({"118→120期  后一定位  第120期 开奖号码<12349> → 中", "001→003期  后一定位  预测【9】",
                     "", "后一定位共执行计划1个，中1个，挂0个，成功率：100%"})},
      {"RaceHitShowsThePredictionBesideTheLongDraw",
       4001,
       "第1名定位",
       {{Row::hit, 733001, 733003, "03,05", "733002", race_draw},
        {Row::miss, 733004, 733006, "09", "", ""},
        {Row::miss, 733007, 733009, "09", "", ""},
        {Row::pending, 733010, 733012, "01,02,03,04,05,06,07", "", ""}},
       with_closing({"733001→733003期  第1名定位  预测【03,05】  第733002期 → 中",
                     "733004→733006期  第1名定位  挂", "733007→733009期  第1名定位  挂",
                     "733010→733012期  第1名定位", "----------------------------", "01,02,03,04,05,06,07",
                     "----------------------------", "",
                     "第1名定位共执行计划3个，中1个，挂2个，成功率：33%"})},
      {"PickFiveHitShowsItsDraw",
       5002,
       "千位定位",
       {{Row::hit, 26121101, 26121103, "02,07,09", "26121102", "03,07,01,11,05"},
        {Row::pending, 26121103, 26121105, "01,04", "", ""}},
       with_closing({"26121101→26121103期  千位定位  第26121102期 开奖号码<03,07,01,11,05> → 中",
                     "26121103→26121105期  千位定位  预测【01,04】", "",
                     "千位定位共执行计划1个，中1个，挂0个，成功率：100%"})},
  };
}

// gtest builds a new fixture for each parameter, so each case's rows are written into their own
// store.
class ReportTextTest : public StoreTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ReportTextTest, LinesAreExactlyTheReportsText) {
  const TextCase& c = GetParam();
  // Rows are written in list order, so the pending plan of each case is the last one added.
  for (const Row& row : c.rows) {
    switch (row.state) {
      case Row::pending:
        add_pending(c.type, row.qihao1, row.qihao2, row.ych);
        break;
      case Row::hit:
        add_hit(c.type, row.qihao1, row.qihao2, row.ych, row.zjqihao, row.kjh);
        break;
      case Row::miss:
        add_miss(c.type, row.qihao1, row.qihao2, row.ych);
        break;
    }
  }
  ReportDocument document;
  ASSERT_TRUE(document.add_kind(*store_, type_of(c.type), c.kind_name).ok);

  std::vector<std::string> painted;
  // The paint path: each line is fetched by index, up to line_count.
  for (std::size_t i = 0; i < document.line_count(); ++i) painted.push_back(document.line(i));
  EXPECT_EQ(painted, c.lines);

  std::string expected;
  for (const auto& line : c.lines) expected += line + "\n";
  std::string copied;
  // The copy path: the whole range [0, line_count) in one call. Every line is followed by "\n",
  // the last one included, as expected is built.
  document.append_lines(0, document.line_count(), copied, "\n");
  EXPECT_EQ(copied, expected);
}

// The name generator turns each case's name into the test suffix, for example
// Kinds/ReportTextTest.LinesAreExactlyTheReportsText/NothingSettledYet.
INSTANTIATE_TEST_SUITE_P(Kinds, ReportTextTest, ::testing::ValuesIn(text_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace plandesk::testing
