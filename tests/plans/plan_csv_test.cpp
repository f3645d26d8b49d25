// The CSV form of the stored plans: fields, quoting, local times and the
// streaming of several kinds from a real store.
#include "plans/plan_csv.h"

#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

#include "store_fixture.h"

namespace plandesk::testing {
namespace {

// Local times are written for a fixed zone (UTC+8, no daylight saving),
// whatever zone the machine running the tests is in.
class ChinaTimeZone {
 public:
  ChinaTimeZone() {
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  ~ChinaTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(PlanCsvField, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::string field;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"01 02 03", "01 02 03"},
      {"01,02,03", "\"01,02,03\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"line\nfeed", "\"line\nfeed\""},
      {"后一定位", "后一定位"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_csv_field(out, c.field);
    EXPECT_EQ(out, c.expected) << c.field;
  }
}

TEST(PlanCsvTime, StoredUtcTimesBecomeLocalTimes) {
  ChinaTimeZone zone;
  struct Case {
    std::string yctime;
    std::string expected;
  };
  const Case cases[] = {
      {"2026-12-11T10:15:00.000000Z", "2026-12-11 18:15:00"},
      {"2026-12-31T20:00:59.999999Z", "2027-01-01 04:00:59"},
      {"not a time", "not a time"},
      {"", ""},
      {"2026-12-11", "2026-12-11"},
  };
  for (const auto& c : cases) EXPECT_EQ(local_time_text(c.yctime), c.expected) << c.yctime;
}

class PlanCsv : public StoreTest {
 protected:
  std::string export_text(std::initializer_list<int> codes) {
    std::vector<PlanType> types;
    for (int code : codes) types.push_back(type_of(code));
    std::string text;
    last_ = write_plans_csv(*store_, types, [&](std::string_view piece) {
      text += piece;
      return true;
    });
    EXPECT_TRUE(last_.status.ok) << last_.status.error;
    return text;
  }
  PlanCsvResult last_;
};

TEST_F(PlanCsv, WritesTheHeadThenOneRowPerPlanInTheGivenKindOrder) {
  ChinaTimeZone zone;
  add_hit(1001, 80, 82, "1 3 5", "20150301081", "12345");  // 10:15:00 UTC
  add_miss(1001, 83, 85, "2 4");                           // 10:15:01
  add_pending(1001, 86, 88, "6,7");                        // 10:15:02
  add_pending(4002, 9, 11, "01 02");                       // 10:15:03
  add_pending(2001, 86, 88, "other lottery");              // 10:15:04

  const std::string text = export_text({1001, 4002});
  EXPECT_EQ(last_.rows, 4);
  EXPECT_EQ(text,
            "\xEF\xBB\xBF"
            "计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n"
            "后一定位,1001,80,82,中,20150301081,12345,1 3 5,2026-12-11 18:15:00\r\n"
            "后一定位,1001,83,85,挂,,,2 4,2026-12-11 18:15:01\r\n"
            "后一定位,1001,86,88,等开,,,\"6,7\",2026-12-11 18:15:02\r\n"
            "第2名定位,4002,9,11,等开,,,01 02,2026-12-11 18:15:03\r\n");
}

TEST_F(PlanCsv, AnEmptyStoreGivesTheHeadAlone) {
  EXPECT_EQ(export_text({1001, 5003}),
            "\xEF\xBB\xBF计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n");
  EXPECT_EQ(last_.rows, 0);
}

TEST_F(PlanCsv, ManyRowsArriveInSeveralPiecesThatJoinToTheWhole) {
  // 300 rows of some 450 bytes: more than one piece.
  for (int i = 0; i < 300; ++i) add_miss(3003, i, i + 2, std::string(400, '7'));
  int pieces = 0;
  std::string joined;
  const auto result = write_plans_csv(*store_, std::vector{type_of(3003)}, [&](std::string_view piece) {
    ++pieces;
    joined += piece;
    return true;
  });
  EXPECT_EQ(result.rows, 300);
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(joined, export_text({3003}));
}

TEST_F(PlanCsv, ARefusedPieceStopsTheExportWithAnError) {
  add_pending(1001, 1, 3, "1");
  int calls = 0;
  const auto result = write_plans_csv(*store_, std::vector{type_of(1001)}, [&](std::string_view) {
    ++calls;
    return false;
  });
  EXPECT_FALSE(result.status.ok);
  EXPECT_FALSE(result.status.error.empty());
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace plandesk::testing
