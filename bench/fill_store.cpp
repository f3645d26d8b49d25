// fill_store: fills the plan store "mcmcsjk.mdb" of a data folder with
// settled plans of one lottery (cqssc unless named), as years of use would
// leave it, so that the cost of the real client can be measured against the
// size of its store (bench/client_cost). Run once per lottery to fill
// several into one store.
//   fill_store DATA_DIR COUNT [DIGITS PAIRS TRIPLES] [LOTTERY]
//
// jxssc and hsssc store the plans of their four kinds as cqssc does; pk10
// and 11x5 those of their three position kinds, predictions of five
// numbers, every one settled as a miss at its last issue (the random draws
// are five digits, which no position prediction compares).
//
// The plans are those the four cqssc kinds make with a cycle of 3: day by
// day, issue 1 to 120, each kind keeps one plan open, which hits at a draw
// that holds a predicted entry or misses at its last issue, and the next
// plan opens at the following issue. The draws are random; the predictions
// come from the real pickers with the bet counts given (default 5, 50 and
// 500, those of the default settings), taken from a small pool, since
// picking each one anew would cost more than storing it. The history ends
// on the day before today, so the plans of the running client follow it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lottery/lottery.h"
#include "lottery/plan_type.h"
#include "plans/pickers.h"
#include "plans/plan_store.h"

namespace plandesk {
namespace {

using namespace std::chrono;

constexpr int issues_per_day = 120;
constexpr int cycle = 3;
constexpr std::size_t pool_size = 64;

struct Kind {
  PlanType type;
  std::vector<std::string> predictions;
};

struct FillOptions {
  std::filesystem::path data_dir;
  LotteryCode lottery = LotteryCode::cqssc;
  std::int64_t count = 0;
  std::int64_t digits = 5;
  std::int64_t pairs = 50;
  std::int64_t triples = 500;
};

// A whole number from 0 to `limit`, or -1.
std::int64_t read_count(const char* text, std::int64_t limit) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > limit) return -1;
  return value;
}

std::vector<std::string> pool_of(std::string (*pick)(std::int64_t), std::int64_t count) {
  std::vector<std::string> pool;
  for (std::size_t i = 0; i < pool_size; ++i) pool.push_back(pick(count));
  return pool;
}

std::vector<std::string> number_pool(std::int64_t n) {
  std::vector<std::string> pool;
  for (std::size_t i = 0; i < pool_size; ++i) pool.push_back(pick_numbers(5, n));
  return pool;
}

std::vector<Kind> kinds_of(const FillOptions& options) {
  const auto five_digit = [&](PlanType single, PlanType big_small, PlanType two, PlanType three) {
    return std::vector<Kind>{{single, pool_of(pick_digits, options.digits)},
                             {big_small, {"大", "小"}},
                             {two, pool_of(pick_pairs, options.pairs)},
                             {three, pool_of(pick_triples, options.triples)}};
  };
  switch (options.lottery) {
    case LotteryCode::cqssc:
      return five_digit(PlanType::cqssc_single, PlanType::cqssc_big_small, PlanType::cqssc_two_digit,
                        PlanType::cqssc_three_digit);
    case LotteryCode::jxssc:
      return five_digit(PlanType::jxssc_single, PlanType::jxssc_big_small, PlanType::jxssc_two_digit,
                        PlanType::jxssc_three_digit);
    case LotteryCode::hsssc:
      return five_digit(PlanType::hsssc_single, PlanType::hsssc_big_small, PlanType::hsssc_two_digit,
                        PlanType::hsssc_three_digit);
    case LotteryCode::pk10:
      return {{PlanType::pk10_first, number_pool(10)},
              {PlanType::pk10_second, number_pool(10)},
              {PlanType::pk10_third, number_pool(10)}};
    case LotteryCode::x11x5:
      return {{PlanType::x11x5_first, number_pool(11)},
              {PlanType::x11x5_second, number_pool(11)},
              {PlanType::x11x5_third, number_pool(11)}};
  }
  return {};
}

std::string day_text(sys_days day) {
  const year_month_day ymd{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

std::string issue_text(int issue) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", issue);
  return text;
}

// Whether the draw hits the prediction: the entry the kind compares (last
// digit, its size, last two or last three digits) is one of the predicted.
bool hits(PlanKind kind, const std::string& draw, const std::string& prediction) {
  switch (kind) {
    case PlanKind::single_digit:
      return prediction.find(draw.substr(4, 1)) != std::string::npos;
    case PlanKind::big_small:
      return prediction == (draw[4] < '5' ? "小" : "大");
    case PlanKind::two_digit:
      return prediction.find(draw.substr(3, 2) + " ") != std::string::npos;
    case PlanKind::three_digit:
      return prediction.find(draw.substr(2, 3) + " ") != std::string::npos;
    case PlanKind::position:
      break;
  }
  return false;
}

struct OpenPlan {
  std::int64_t id = 0;
  int first = 0;
  const std::string* prediction = nullptr;
};

int fill(const FillOptions& options) {
  std::vector<Kind> kinds = kinds_of(options);
  // Issues are ten minutes apart from midnight; every plan is opened at the
  // time of the issue before its first, as a step on that draw opens it.
  // The fewest plans a day settles (every plan runs its whole cycle) sets
  // the first day, so the history never reaches today.
  const auto plans_per_day = static_cast<std::int64_t>(kinds.size()) * issues_per_day / cycle;
  const sys_days first_day = floor<days>(system_clock::now()) - days{options.count / plans_per_day + 2};
  sys_days day = first_day;
  int issue = 0;
  system_clock::time_point now = first_day;
  OpenStoreResult opened = open_store(options.data_dir, [&now] { return now; });
  if (!opened.store) {
    std::fprintf(stderr, "fill_store: %s\n", opened.error.c_str());
    return 1;
  }
  PlanStore& store = *opened.store;

  std::mt19937_64 random(20150301);
  std::int64_t settled = 0;
  const StoreStatus filled = store.transaction([&]() -> StoreStatus {
    std::vector<OpenPlan> open(kinds.size());
    std::string plan_day = day_text(day);
    std::int64_t opened_plans = 0;
    const auto open_next = [&](std::size_t k, int first) -> StoreStatus {
      if (first > issues_per_day) return {};  // the next day's first draw opens it
      if (opened_plans == options.count) return {};
      ++opened_plans;
      const std::string& ych = kinds[k].predictions[random() % kinds[k].predictions.size()];
      const int last = std::min(first + cycle - 1, issues_per_day);
      if (StoreStatus s = store.open_plan({kinds[k].type, first, last, ych, plan_day}); !s.ok) return s;
      const FindPendingResult found = store.find_pending_covering(kinds[k].type, first, plan_day);
      if (!found.status.ok) return found.status;
      if (!found.plan) return {false, "the plan just opened is not found"};
      open[k] = {found.plan->id, first, &ych};
      return {};
    };
    while (settled < options.count) {
      if (issue == 0) {
        plan_day = day_text(day);
        for (std::size_t k = 0; k < kinds.size(); ++k)
          if (StoreStatus s = open_next(k, 1); !s.ok) return s;
      }
      ++issue;
      char draw[8];
      std::snprintf(draw, sizeof draw, "%05d", static_cast<int>(random() % 100000));
      now = day + minutes{10 * issue};
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        OpenPlan& plan = open[k];
        if (plan.id == 0) continue;
        StoreStatus s;
        if (hits(kinds[k].type.kind(), draw, *plan.prediction))
          s = store.settle_hit(plan.id, issue_text(issue), draw);
        else if (issue == std::min(plan.first + cycle - 1, issues_per_day))
          s = store.settle_miss(plan.id);
        else
          continue;
        if (!s.ok) return s;
        ++settled;
        plan.id = 0;
        if (s = open_next(k, issue + 1); !s.ok) return s;
      }
      if (issue == issues_per_day) {
        issue = 0;
        day += days{1};
        now = day;
      }
    }
    // No more plans open than are to be settled, and each settles within
    // its day: none is left pending.
    return {};
  });
  if (!filled.ok) {
    std::fprintf(stderr, "fill_store: %s\n", filled.error.c_str());
    return 1;
  }
  std::printf("%lld %s plans in %s\n", static_cast<long long>(options.count),
              std::string(lottery_text(options.lottery)).c_str(), store.path().c_str());
  return 0;
}

}  // namespace
}  // namespace plandesk

int main(int argc, char** argv) {
  constexpr std::int64_t most_plans = 100'000'000;
  plandesk::FillOptions options;
  bool lottery_known = true;
  if (argc >= 3 && argc <= 7 && argc != 5) {
    options.data_dir = argv[1];
    options.count = plandesk::read_count(argv[2], most_plans);
    if (argc == 4 || argc == 7) {
      const auto lottery = plandesk::lottery_from_text(argv[argc - 1]);
      lottery_known = lottery.has_value();
      if (lottery) options.lottery = *lottery;
    }
    if (argc >= 6) {
      options.digits = plandesk::read_count(argv[3], 10);
      options.pairs = plandesk::read_count(argv[4], 100);
      options.triples = plandesk::read_count(argv[5], 1000);
    }
  }
  if (!lottery_known || options.data_dir.empty() || options.count < 0 || options.digits < 0 ||
      options.pairs < 0 || options.triples < 0) {
    std::fprintf(stderr,
                 "usage: fill_store DATA_DIR COUNT [DIGITS PAIRS TRIPLES] [LOTTERY]\n"
                 "  fills DATA_DIR/mcmcsjk.mdb with COUNT settled plans of LOTTERY (default cqssc;\n"
                 "  at most 100000000); the bet counts of the five-digit predictions default\n"
                 "  to 5 50 500\n");
    return 2;
  }
  return plandesk::fill(options);
}
