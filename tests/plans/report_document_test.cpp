// The plan text area's lines come from the ledger the store keeps in memory
// and from the rows on screen. Whatever happens to the store (steps, hits,
// misses, prunes, day ends, clears, reopenings, clock changes, failures),
// the lines must be exactly the report rebuilt from the whole table.
#include "plans/report_document.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "plans/plan_step.h"
#include "store_fixture.h"
#include "support/engine/plan_report.h"

namespace plandesk::testing {
namespace {

struct Kind {
  int type;
  std::int64_t count;
  std::int64_t cycle;
};

// Short and long predictions, hits showing the draw and hits showing the
// prediction (pk10), a day game, and running-issue games.
const Kind kinds[] = {
    {1001, 5, 3},                 // cqssc single digit
    {1002, 0, 2},                 // big / small
    {1003, 7, 3},                 // seven pairs: the prediction stands between rules
    {1004, 30, 2}, {4001, 5, 3},  // pk10: a hit shows the prediction
    {5002, 3, 4},                 // 11x5
};

std::string cqssc_issue(long serial) {
  using namespace std::chrono;
  const year_month_day day{sys_days{2026y / December / 1} + days{serial / 120}};
  char text[20];
  std::snprintf(text, sizeof text, "%04d%02u%02u-%03ld", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()), serial % 120 + 1);
  return text;
}

std::string digits(std::mt19937& random, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += static_cast<char>('0' + random() % 10);
  return text;
}

std::string places(std::mt19937& random, int n, int top) {
  std::vector<int> numbers(static_cast<std::size_t>(top));
  for (int i = 0; i < top; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
  std::shuffle(numbers.begin(), numbers.end(), random);
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i) text += ',';
    text += static_cast<char>('0' + numbers[static_cast<std::size_t>(i)] / 10);
    text += static_cast<char>('0' + numbers[static_cast<std::size_t>(i)] % 10);
  }
  return text;
}

class ReportDocumentTest : public StoreTest {
 protected:
  // One draw of every lottery the kinds play, each kind stepped once.
  StoreStatus draw(std::mt19937& random) {
    serial_ += 1 + (random() % 10 == 0 ? static_cast<long>(random() % 300) : 0);  // now and then a gap
    const std::string five = digits(random, 5);
    const std::string race = places(random, 10, 10);
    const std::string pick = places(random, 5, 11);
    for (const Kind& kind : kinds) {
      const PlanType type = type_of(kind.type);
      std::string issue;
      std::string numbers;
      switch (type.lottery()) {
        case LotteryCode::pk10:
          issue = std::to_string(733000 + serial_);
          numbers = race;
          break;
        case LotteryCode::x11x5:
          issue = std::to_string(26120100 + serial_);
          numbers = pick;
          break;
        default:
          issue = cqssc_issue(serial_);
          numbers = five;
      }
      const auto step = plan_step(*store_, {issue, numbers, kind.cycle, type, kind.count});
      if (!step.ok) return {false, step.error};
    }
    return {};
  }

  ReportDocument document(std::string& expected) {
    ReportDocument shown;
    expected.clear();
    for (const Kind& kind : kinds) {
      const PlanType type = type_of(kind.type);
      const std::string name = plan_kind_name(type);
      if (name.empty()) continue;
      EXPECT_TRUE(shown.add_kind(*store_, type, name).ok);
      expected += plan_report(*store_, type, name).text;
    }
    return shown;
  }

  void reopen() {
    store_.reset();
    store_ = open_store(dir_.path(), clock_.clock()).store;
    ASSERT_TRUE(store_);
  }

  long serial_ = 0;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

// The first line of an open plan's entry as the report writes it: a short
// prediction in brackets on the line, a long one between rules below it.
std::optional<std::size_t> first_open_entry(const std::vector<std::string>& lines) {
  const std::string rule(28, '-');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool long_prediction =
        lines[i].find("期  ") != std::string::npos && i + 1 < lines.size() && lines[i + 1] == rule;
    const bool short_prediction = lines[i].ends_with("】") && lines[i].find("  预测【") != std::string::npos;
    if (long_prediction || short_prediction) return i;
  }
  return std::nullopt;
}

TEST_F(ReportDocumentTest, LinesEqualTheReportRebuiltFromTheTable) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::int64_t clock_seconds = 0;
    for (int round = 0; round < 160; ++round) {
      const auto roll = random() % 100;
      std::string what = "draw";
      if (roll < 5) {
        what = "clock set back";
        clock_seconds -= 1 + static_cast<std::int64_t>(random() % 500);
        clock_.set(clock_seconds);
      } else if (roll < 8) {
        what = "clear";
        ASSERT_TRUE(clear_plans(*store_).ok);
      } else if (roll < 13) {
        what = "reopen";
        reopen();
      } else if (roll < 16) {
        // Inserts and updates refused: a step that settles or opens a plan
        // fails and is rolled back (the predictions are random, so some
        // draws change nothing and succeed).
        what = "failed draw";
        ASSERT_EQ(run_sql(file(),
                          "CREATE TRIGGER refuse_insert BEFORE INSERT ON jihua BEGIN SELECT RAISE(ABORT, "
                          "'disk full'); END;"
                          "CREATE TRIGGER refuse_update BEFORE UPDATE ON jihua BEGIN SELECT RAISE(ABORT, "
                          "'disk full'); END;"),
                  "");
        (void)draw(random);
        ASSERT_EQ(run_sql(file(), "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update"), "");
      } else {
        const bool had_ledger = store_->has_ledger();
        ASSERT_TRUE(draw(random).ok);
        // A change made through the store is followed, not read again.
        EXPECT_EQ(store_->has_ledger(), had_ledger) << "round " << round;
      }
      SCOPED_TRACE("round " + std::to_string(round) + ": " + what);

      std::string expected;
      const ReportDocument shown = document(expected);
      ASSERT_EQ(shown.text(), expected);
      const auto lines = lines_of(expected);
      ASSERT_EQ(shown.line_count(), lines.size());
      for (std::size_t i = 0; i < lines.size(); i += 1 + random() % 7)
        ASSERT_EQ(shown.line(i), lines[i]) << i;
      ASSERT_EQ(shown.first_open_plan_line(), first_open_entry(lines));
      // A run copied from the middle, long enough to be read in one pass.
      const std::size_t first = lines.size() / 3;
      const std::size_t last = lines.size() - lines.size() / 5;
      std::string copied;
      shown.append_lines(first, last, copied, "\n");
      std::string wanted;
      for (std::size_t i = first; i < last; ++i) wanted += lines[i] + "\n";
      ASSERT_EQ(copied, wanted);
    }
  }
}

TEST_F(ReportDocumentTest, AnOutdatedDocumentShowsNothingStale) {
  std::mt19937 random(7);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(draw(random).ok);
  std::string expected;
  const ReportDocument shown = document(expected);
  ASSERT_TRUE(clear_plans(*store_).ok);
  for (std::size_t i = 0; i < shown.line_count(); ++i) EXPECT_EQ(shown.line(i), "") << i;
}

// A document is a value handed to the thread that shows it: the store's
// next draws do not change it, and it reads its rows through its own
// reader, so it outlives the store it was built from.
TEST_F(ReportDocumentTest, ADocumentStaysWholeThroughLaterDrawsAndWithoutItsStore) {
  std::mt19937 random(5);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(draw(random).ok);
  std::string expected;
  const ReportDocument shown = document(expected);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(draw(random).ok);
  EXPECT_EQ(shown.text(), expected) << "the draws after it leave it as it was built";
  store_.reset();
  EXPECT_EQ(shown.text(), expected) << "its rows come through its own reader";
}

// The client reads the ledger on a worker at start; the store takes it only
// if nothing changed meanwhile and no ledger was read on the spot since.
TEST_F(ReportDocumentTest, ALedgerReadElsewhereIsTakenOnlyWhileCurrent) {
  std::mt19937 random(11);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(draw(random).ok);
  reopen();

  struct Case {
    const char* what;
    bool change_meanwhile;
    bool read_here_meanwhile;
    bool taken;
  };
  const Case cases[] = {
      {"nothing happened meanwhile", false, false, true},
      {"a draw changed the store", true, false, false},
      {"a report read the ledger on the spot", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reopen();
    const std::uint64_t generation = store_->generation();
    LedgerLoadResult loaded = load_plan_ledger(file());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    if (c.change_meanwhile) {
      ASSERT_TRUE(draw(random).ok);
    }
    std::string expected;
    const ReportDocument before = c.read_here_meanwhile ? document(expected) : ReportDocument();
    EXPECT_EQ(store_->adopt_ledger(std::move(loaded.ledger), generation), c.taken);
    if (c.read_here_meanwhile) {
      EXPECT_EQ(before.text(), expected) << "the report on screen stays whole";
    }
    EXPECT_EQ(document(expected).text(), expected);
  }
}

TEST_F(ReportDocumentTest, TextLinesStandBetweenTheReports) {
  ReportDocument shown;
  ASSERT_TRUE(shown.add_kind(*store_, type_of(1001), "后一定位").ok);
  shown.add_text("【后二】计划数据库出错，下一轮将重试：磁盘已满\r\n\r\n");
  shown.add_text("no line end");
  EXPECT_EQ(shown.text(), "\r\n\r\n【后二】计划数据库出错，下一轮将重试：磁盘已满\r\n\r\nno line end\r\n");
  EXPECT_EQ(shown.line(2), "【后二】计划数据库出错，下一轮将重试：磁盘已满");
  EXPECT_EQ(shown.line_count(), 5u);
  EXPECT_EQ(shown.first_open_plan_line(), std::nullopt) << "no kind has an open plan";
}

TEST_F(ReportDocumentTest, TheFirstOpenPlanLineCountsTheLinesBeforeIt) {
  std::mt19937 random(5);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(draw(random).ok);
  std::string expected;
  const ReportDocument plain = document(expected);
  ReportDocument behind_text;
  behind_text.add_text("one\r\ntwo\r\n");
  ASSERT_TRUE(behind_text.add_kind(*store_, type_of(2001), "后一定位").ok);  // never stepped: no plans
  for (const Kind& kind : kinds)
    ASSERT_TRUE(behind_text.add_kind(*store_, type_of(kind.type), plan_kind_name(type_of(kind.type))).ok);
  ASSERT_TRUE(plain.first_open_plan_line());
  EXPECT_EQ(behind_text.first_open_plan_line(), *plain.first_open_plan_line() + 2 + 2)
      << "two text lines and the empty kind's closing lines come first";
  EXPECT_EQ(first_open_entry(lines_of(behind_text.text())), behind_text.first_open_plan_line());
}

}  // namespace
}  // namespace plandesk::testing
