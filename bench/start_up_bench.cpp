// What a start reads of the plan store before its first report, against
// the size of the store: the headless text run (each cqssc kind's pending
// rows and settled counts, from the indexes and the counts table) next to
// the full ledger read that --full-report makes over the store's own
// connection, and the one the window makes off its user-interface thread. Stores of 0, 100,000
// and 1,000,000 plans are made once per run with fill_store.
//   build/bench/start_up_bench [--plandesk_max_rows=N]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "lottery/plan_type.h"
#include "plans/plan_ledger.h"
#include "plans/plan_store.h"
#include "size_flag.h"

namespace plandesk {
namespace {

constexpr PlanType cqssc_kinds[] = {PlanType::cqssc_single, PlanType::cqssc_big_small,
                                    PlanType::cqssc_two_digit, PlanType::cqssc_three_digit};

// A data folder holding `plans` settled plans, made once.
std::filesystem::path store_of(std::int64_t plans) {
  static std::map<std::int64_t, std::filesystem::path> made;
  if (const auto found = made.find(plans); found != made.end()) return found->second;
  const auto folder =
      std::filesystem::temp_directory_path() /
      ("plandesk-start-up-bench-" + std::to_string(std::random_device{}()) + "-" + std::to_string(plans));
  std::filesystem::create_directories(folder);
  const std::string command = std::string(FILL_STORE_BINARY) + " " + folder.string() + " " +
                              std::to_string(plans) + " > \"" + (folder / "filled.txt").string() + "\"";
  if (plans > 0 && std::system(command.c_str()) != 0) std::abort();
  return made[plans] = folder;
}

void first_report_figures(benchmark::State& state) {
  const auto folder = store_of(state.range(0));
  for (auto _ : state) {
    OpenStoreResult opened = open_store(folder);
    if (!opened.store) std::abort();
    std::int64_t settled = 0;
    for (const PlanType type : cqssc_kinds) {
      benchmark::DoNotOptimize(opened.store->list_pending(type));
      settled += opened.store->count_settled(type).settled;
    }
    benchmark::DoNotOptimize(settled);
  }
}

void full_ledger_read(benchmark::State& state) {
  const auto folder = store_of(state.range(0));
  for (auto _ : state) {
    OpenStoreResult opened = open_store(folder);
    if (!opened.store) std::abort();
    benchmark::DoNotOptimize(opened.store->ledger().ledger);
  }
}

// What the window waits for before its first report: the ledger read off
// the user-interface thread, its types side by side.
void window_ledger_read(benchmark::State& state) {
  const auto folder = store_of(state.range(0));
  {
    OpenStoreResult opened = open_store(folder);  // made as the window makes it
    if (!opened.store) std::abort();
  }
  for (auto _ : state) {
    LedgerLoadResult loaded = load_plan_ledger(folder / store_file_name);
    if (!loaded.ok) std::abort();
    benchmark::DoNotOptimize(loaded.ledger);
  }
}

}  // namespace
}  // namespace plandesk

int main(int argc, char** argv) {
  const std::int64_t max_rows = plandesk::bench::take_size_flag(argc, argv, "--plandesk_max_rows=", 1000000);
  for (const std::int64_t plans : {std::int64_t{0}, std::int64_t{100000}, std::int64_t{1000000}}) {
    if (plans > max_rows) continue;
    benchmark::RegisterBenchmark("first_report_figures", plandesk::first_report_figures)
        ->Arg(plans)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("full_ledger_read", plandesk::full_ledger_read)
        ->Arg(plans)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window_ledger_read", plandesk::window_ledger_read)
        ->Arg(plans)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    if (entry.path().filename().string().rfind("plandesk-start-up-bench-" + std::to_string(::getpid()) + "-",
                                               0) == 0)
      std::filesystem::remove_all(entry.path());
  return 0;
}
