// The CSV form of the stored plans: fields, quoting, local times, issues in
// the feed's form, and the streaming of several kinds from a real store,
// with its progress and its stop.
#include "plans/plan_csv.h"

#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "support/environment_variable.h"

namespace plandesk::testing {
namespace {

// Local times are written for a fixed zone (UTC+8, no daylight saving),
// whatever zone the machine running the tests is in.
class ChinaTimeZone {
 public:
  // Members are built before this body runs, so tzset here reads the TZ that zone_ has already
  // set.
  ChinaTimeZone() { tzset(); }

 private:
  // Destroyed last, once the zone is put back, so the library reads it.
  struct ReadZoneAgain {
    ~ReadZoneAgain() { tzset(); }
  } read_zone_again_;
  // Declared after read_zone_again_, so it is built later and destroyed earlier; in the other
  // order the destructor's tzset would still see the test zone.
  ScopedEnvironmentVariable zone_{"TZ", "CST-8"};
};

TEST(PlanCsvField, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::string field;
    std::string expected;
  };
  // Blanks and non-ASCII text stay bare, while a comma, a quote, CR LF or a lone LF make the whole
  // field quoted, with each inner quote doubled: say "hi" becomes "say ""hi""".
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
    // append_csv_field appends to its target, so each case starts from an empty string to see its
    // own field alone.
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
  // 10:15 UTC plus eight hours is 18:15; 20:00:59.999999 on the year's last day becomes 04:00:59
  // of the next year, so the date rolls over and the fraction is dropped, not rounded. Text that
  // is not a full stored time, even a bare date, comes back unchanged.
  const Case cases[] = {
      {"2026-12-11T10:15:00.000000Z", "2026-12-11 18:15:00"},
      {"2026-12-31T20:00:59.999999Z", "2027-01-01 04:00:59"},
      {"not a time", "not a time"},
      {"", ""},
      {"2026-12-11", "2026-12-11"},
  };
  for (const auto& c : cases) EXPECT_EQ(local_time_text(c.yctime), c.expected) << c.yctime;
}

// Export tests over a real store: export_text joins every piece handed to the callback and keeps
// the result in last_ so a test can check its row count.
class PlanCsv : public StoreTest {
 protected:
  std::string export_text(std::initializer_list<int> codes) {
    std::vector<PlanType> types;
    for (int code : codes) types.push_back(type_of(code));
    std::string text;
    // Returning true accepts each piece; a false return ends the export, as the refused-piece test
    // shows.
    last_ = write_plans_csv(*store_, types, [&](std::string_view piece) {
      text += piece;
      return true;
    });
    EXPECT_TRUE(last_.status.ok) << last_.status.error;
    return text;
  }
  PlanExportResult last_;
};

TEST_F(PlanCsv, WritesTheHeadThenOneRowPerPlanInTheGivenKindOrder) {
  ChinaTimeZone zone;
  // The times in these comments come from the fixture's clock, one second apart; the last CSV
  // column shows them eight hours later.
  add_hit(1001, 80, 82, "1 3 5", "081", "12345");  // 10:15:00 UTC
  add_miss(1001, 83, 85, "2 4");                   // 10:15:01
  add_pending(1001, 86, 88, "6,7");                // 10:15:02
  add_pending(4002, 9, 11, "01 02 ");              // 10:15:03
  add_pending(2001, 86, 88, "other lottery");      // 10:15:04

  // Only kinds 1001 and 4002 are asked for, so the 2001 plan is left out and 4002's row follows
  // 1001's. 1001 issues are padded to three digits while 4002 writes 9 and 11 as stored; "6,7" is
  // quoted for its comma and "01 02 " loses its trailing blank.
  const std::string text = export_text({1001, 4002});
  EXPECT_EQ(last_.rows, 4);
  EXPECT_EQ(text,
            "\xEF\xBB\xBF"
            "彩种,计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n"
            "重庆时时彩,后一定位,1001,080,082,中,081,12345,1 3 5,2026-12-11 18:15:00\r\n"
            "重庆时时彩,后一定位,1001,083,085,挂,,,2 4,2026-12-11 18:15:01\r\n"
            "重庆时时彩,后一定位,1001,086,088,等开,,,\"6,7\",2026-12-11 18:15:02\r\n"
            "北京PK10,第2名定位,4002,9,11,等开,,,01 02,2026-12-11 18:15:03\r\n");
}

// Every issue column of a row in one form, the feed's, whatever short form
// the store keeps it in.
TEST_F(PlanCsv, EveryIssueColumnHoldsTheIssueAsTheFeedServesIt) {
  struct Case {
    const char* what;
    int type;
    std::int64_t first, last;
    std::optional<std::string> day;
    std::string stored_hit;  // as the plan step stores it
    std::string expected;    // 起始期号,结束期号,结果,中奖期号
  };
  // Each case settles one plan in a cleared store and searches for the type code, the four issue
  // columns, the draw 12345 and the prediction 1 side by side. A kept "083" in
  // 1000000082..1000000084 becomes 1000000083; "000" in 1503998..1504001 becomes 1504000, the only
  // issue of that range ending in 000.
  const Case cases[] = {
      {"day game with its day", 1003, 70, 72, "20150301", "071", "20150301070,20150301072,中,20150301071"},
      {"day game, other day game", 2004, 118, 120, "20150302", "120",
       "20150302118,20150302120,中,20150302120"},
      {"day game stored without a day", 1001, 5, 7, std::nullopt, "006", "005,007,中,006"},
      {"running game, last three kept", 3003, 1000000082, 1000000084, std::nullopt, "083",
       "1000000082,1000000084,中,1000000083"},
      {"running game, across a thousand", 3004, 1503998, 1504001, std::nullopt, "000",
       "1503998,1504001,中,1504000"},
      {"running game, whole issue kept", 3001, 1000000082, 1000000084, std::nullopt, "1000000084",
       "1000000082,1000000084,中,1000000084"},
      {"race game, six digits", 4001, 512346, 512348, std::nullopt, "512347", "512346,512348,中,512347"},
      {"pick five", 5002, 2015030124, 2015030126, std::nullopt, "2015030125",
       "2015030124,2015030126,中,2015030125"},
      {"a hit outside the range stays as stored", 3002, 1000000082, 1000000084, std::nullopt, "999",
       "1000000082,1000000084,中,999"},
  };
  for (const auto& c : cases) {
    // Clearing per case makes plans(c.type).front() this case's plan.
    ASSERT_TRUE(store_->clear().ok);
    std::optional<std::string_view> day;
    if (c.day) day = *c.day;
    ASSERT_TRUE(store_->open_plan(NewPlan{type_of(c.type), c.first, c.last, "1", day}).ok) << c.what;
    ASSERT_TRUE(store_->settle_hit(plans(c.type).front().id, c.stored_hit, "12345").ok) << c.what;
    const std::string text = export_text({c.type});
    EXPECT_NE(text.find("," + std::to_string(c.type) + "," + c.expected + ",12345,1,"), std::string::npos)
        << c.what << "\n"
        << text;
  }
}

// "01 23 45 " ends after 45, while " 012  345  " keeps its leading blank and the double blank
// inside.
TEST_F(PlanCsv, PredictionsLoseTheirTrailingBlanksOnly) {
  add_pending(1003, 1, 3, "01 23 45 ");
  add_pending(1004, 1, 3, " 012  345  ");
  const std::string text = export_text({1003, 1004});
  EXPECT_NE(text.find(",01 23 45,"), std::string::npos) << text;
  EXPECT_NE(text.find(", 012  345,"), std::string::npos) << text;
}

TEST_F(PlanCsv, AnEmptyStoreGivesTheHeadAlone) {
  EXPECT_EQ(export_text({1001, 5003}),
            "\xEF\xBB\xBF彩种,计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n");
  EXPECT_EQ(last_.rows, 0);
}

// The test only needs more than one piece; the row count and sizes are chosen to pass that point.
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
  // export_text runs a second, whole export of the same store, so the joined pieces must match it
  // byte for byte.
  EXPECT_EQ(joined, export_text({3003}));
}

TEST_F(PlanCsv, ProgressCountsTheRowsWrittenAndAStopEndsTheExportBetweenRows) {
  // 2000 rows of some 100 bytes: a few pieces.
  ASSERT_TRUE(store_
                  ->transaction([&] {
                    for (int i = 0; i < 2000; ++i)
                      if (!store_->open_plan(NewPlan{type_of(5001), i, i + 2, "01,02,03", std::nullopt}).ok)
                        return StoreStatus{false, "open failed"};
                    return StoreStatus{};
                  })
                  .ok);
  const std::vector types{type_of(5001)};

  std::vector<std::int64_t> counted;
  std::string written;
  const auto whole = write_plans_csv(*store_, types,
                                     [&](std::string_view piece) {
                                       written += piece;
                                       return true;
                                     },
                                     {{}, [&](std::int64_t rows) { counted.push_back(rows); }});
  ASSERT_TRUE(whole.status.ok);
  EXPECT_FALSE(whole.stopped);
  // More than two calls, in non-decreasing order, with 2000 last: the counts are running totals
  // that reach every row.
  ASSERT_GT(counted.size(), 2u);
  EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
  EXPECT_EQ(counted.back(), 2000);

  // A stop asked for after the first piece: what was written is a whole
  // number of rows, and no more pieces come.
  std::stop_source stop;
  std::string partial;
  int pieces = 0;
  const auto stopped = write_plans_csv(*store_, types,
                                       [&](std::string_view piece) {
                                         ++pieces;
                                         partial += piece;
                                         return true;
                                       },
                                       {stop.get_token(), [&](std::int64_t) { stop.request_stop(); }});
  EXPECT_TRUE(stopped.stopped);
  EXPECT_FALSE(stopped.status.ok);
  EXPECT_EQ(pieces, 1);
  EXPECT_GT(stopped.rows, 0);
  EXPECT_LT(stopped.rows, 2000);
  EXPECT_TRUE(written.starts_with(partial));
}

// A callback that refuses its first piece is called once and leaves a non-empty error.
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
