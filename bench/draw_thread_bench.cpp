// The window thread's share of one cqssc draw, before and after the feed
// moved its store work to a thread of its own: the draw applied on the
// calling thread as the window applied it (four plan steps, each its own
// durable commit, then the reports, the statistics rows, the open plans and
// the alerts), against `FeedController::apply_poll` with the window's
// thread then only waiting for the published cycle. Each on an ordinary
// disk and on one whose every sync takes 50 ms: a SQLite VFS of the bench's
// own, registered as the default, wraps the system's and sleeps in xSync.
//
// Counters per draw: window_cpu_ms (the CPU time of the window's thread),
// window_busy_ms (the wall time that thread spent working, not waiting),
// draw_ms (from the reply to the published cycle) and draw_cpu_ms (the
// CPU time of every thread of the process meanwhile, but for the waiting
// thread's looks at its empty queue, which stand for an idle event loop).
//
//   draw_thread_bench [--plandesk_plans=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "cqssc_polls.h"
#include "feed/dispatch_table.h"
#include "feed/feed_cycle.h"
#include "lottery/plan_type.h"
#include "plans/plan_step.h"
#include "plans/plan_store.h"
#include "plans/report_document.h"
#include "session/alert_collection.h"
#include "session/feed_controller.h"
#include "settings/live_plan_settings.h"
#include "settings/plan_settings.h"
#include "settings/preferences.h"
#include "size_flag.h"
#include "statistics/open_plans.h"
#include "statistics/statistics_rows.h"

namespace plandesk {
namespace {

using bench::cqssc_types;
using bench::poll_of;

// ---- A disk whose syncs take as long as the case says.

std::atomic<int> sync_delay_ms{0};
sqlite3_vfs* system_vfs = nullptr;

struct SlowFile {
  sqlite3_file base;
  sqlite3_file* real;  // the system VFS's file, allocated after this one
};

sqlite3_file* real_of(sqlite3_file* file) {
  return reinterpret_cast<SlowFile*>(file)->real;
}

int slow_close(sqlite3_file* f) {
  const int rc = real_of(f)->pMethods ? real_of(f)->pMethods->xClose(real_of(f)) : SQLITE_OK;
  return rc;
}
int slow_read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
  return real_of(f)->pMethods->xRead(real_of(f), p, n, o);
}
int slow_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  return real_of(f)->pMethods->xWrite(real_of(f), p, n, o);
}
int slow_truncate(sqlite3_file* f, sqlite3_int64 n) {
  return real_of(f)->pMethods->xTruncate(real_of(f), n);
}
int slow_sync(sqlite3_file* f, int flags) {
  if (const int delay = sync_delay_ms.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  return real_of(f)->pMethods->xSync(real_of(f), flags);
}
int slow_size(sqlite3_file* f, sqlite3_int64* n) {
  return real_of(f)->pMethods->xFileSize(real_of(f), n);
}
int slow_lock(sqlite3_file* f, int l) {
  return real_of(f)->pMethods->xLock(real_of(f), l);
}
int slow_unlock(sqlite3_file* f, int l) {
  return real_of(f)->pMethods->xUnlock(real_of(f), l);
}
int slow_check(sqlite3_file* f, int* out) {
  return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int slow_control(sqlite3_file* f, int op, void* arg) {
  return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int slow_sector(sqlite3_file* f) {
  return real_of(f)->pMethods->xSectorSize(real_of(f));
}
int slow_device(sqlite3_file* f) {
  return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
}
int slow_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real_of(f)->pMethods->xShmMap(real_of(f), region, size, extend, out);
}
int slow_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void slow_shm_barrier(sqlite3_file* f) {
  real_of(f)->pMethods->xShmBarrier(real_of(f));
}
int slow_shm_unmap(sqlite3_file* f, int remove) {
  return real_of(f)->pMethods->xShmUnmap(real_of(f), remove);
}
int slow_fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
  return real_of(f)->pMethods->xFetch(real_of(f), o, n, p);
}
int slow_unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  return real_of(f)->pMethods->xUnfetch(real_of(f), o, p);
}

const sqlite3_io_methods slow_methods = {
    3,           slow_close,   slow_read,     slow_write,       slow_truncate,  slow_sync,
    slow_size,   slow_lock,    slow_unlock,   slow_check,       slow_control,   slow_sector,
    slow_device, slow_shm_map, slow_shm_lock, slow_shm_barrier, slow_shm_unmap, slow_fetch,
    slow_unfetch};

int slow_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  auto* slow = reinterpret_cast<SlowFile*>(file);
  slow->real = reinterpret_cast<sqlite3_file*>(slow + 1);
  slow->base.pMethods = nullptr;
  const int rc = system_vfs->xOpen(system_vfs, name, slow->real, flags, out_flags);
  if (slow->real->pMethods) slow->base.pMethods = &slow_methods;
  return rc;
}

sqlite3_vfs slow_vfs;

void register_slow_sync_disk() {
  system_vfs = sqlite3_vfs_find(nullptr);
  slow_vfs = *system_vfs;
  slow_vfs.zName = "plandesk-bench-slow-sync";
  slow_vfs.szOsFile = static_cast<int>(sizeof(SlowFile)) + system_vfs->szOsFile;
  slow_vfs.xOpen = slow_open;
  sqlite3_vfs_register(&slow_vfs, 1);
}

// ---- The store and the draws.

struct FilledStore {
  std::filesystem::path dir;
  std::unique_ptr<PlanStore> store;

  explicit FilledStore(std::int64_t count) {
    std::string name = (std::filesystem::temp_directory_path() / "plandesk-bench-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    dir = name;
    store = open_store(dir).store;
    if (!store) std::abort();
    const auto filled = store->transaction([&] {
      for (std::int64_t i = 0; i < count; ++i) {
        const PlanType type = cqssc_types[i % 4];
        const std::int64_t first = (i / 4) % 118 + 1;
        if (auto s = store->open_plan({type, first, first + 2, "02468", std::nullopt}); !s.ok) return s;
        const auto found = store->find_pending_covering(type, first);
        if (!found.status.ok || !found.plan) return StoreStatus{false, "fill"};
        if (auto s = store->settle_miss(found.plan->id); !s.ok) return s;
      }
      return StoreStatus{};
    });
    if (!filled.ok) std::abort();
  }
  ~FilledStore() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

double cpu_ms(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
double thread_cpu_ms() {
  return cpu_ms(CLOCK_THREAD_CPUTIME_ID);
}
double process_cpu_ms() {
  return cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
}

double wall_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void set_counters(benchmark::State& state, double cpu, double busy, double draw, double draw_cpu, int delay) {
  const auto average = benchmark::Counter::kAvgIterations;
  state.counters["draw_cpu_ms"] = benchmark::Counter(draw_cpu, average);
  state.counters["window_cpu_ms"] = benchmark::Counter(cpu, average);
  state.counters["window_busy_ms"] = benchmark::Counter(busy, average);
  state.counters["draw_ms"] = benchmark::Counter(draw, average);
  state.counters["sync_ms"] = delay;
}

// As the window applied a draw before: everything on its own thread.
void on_window_thread(benchmark::State& state, std::int64_t plans, int delay) {
  FilledStore filled(plans);
  if (!filled.store->ledger().status.ok) state.SkipWithError("ledger");
  Preferences preferences(filled.dir);
  const PlanSettings settings = default_plan_settings();
  PlanStore& store = *filled.store;
  FeedState feed;
  note_selection(feed, LotteryCode::cqssc);
  sync_delay_ms = delay;
  long long serial = 1000;
  double cpu = 0, busy = 0, draw_cpu = 0;
  // The report on screen, held as the view holds it.
  std::unique_ptr<ReportDocument> shown;
  for (auto _ : state) {
    const PollResult poll = poll_of(++serial);
    const double cpu_before = thread_cpu_ms(), wall_before = wall_ms(), process_before = process_cpu_ms();
    notice_store_changes(store, feed);
    take_newest_issue(store, feed, LotteryCode::cqssc);
    const CycleDecision decision = decide_feed_cycle(feed, LotteryCode::cqssc, poll, settings);
    std::vector<DrawnIssue> drawn;
    for (const DrawRecord& draw : decision.draws) drawn.push_back({draw.issue, draw.numbers});
    auto reports = std::make_unique<ReportDocument>();
    for (const DispatchStep& step : decision.steps)
      if (!plan_step(store, {decision.issue, decision.numbers, step.cycle, step.plan_type, step.count}, drawn)
               .ok)
        state.SkipWithError("step");
    for (const DispatchStep& step : decision.steps)
      if (!reports->add_kind(store, step.plan_type, plan_kind_name(step.plan_type)).ok)
        state.SkipWithError("report");
    shown = std::move(reports);
    benchmark::DoNotOptimize(
        statistics_rows(store, LotteryCode::cqssc, settings, decision.issue).rows.size());
    benchmark::DoNotOptimize(open_plans(store, LotteryCode::cqssc, settings).plans.size());
    benchmark::DoNotOptimize(collect_alerts(store, LotteryCode::cqssc, decision.steps, preferences).size());
    benchmark::DoNotOptimize(newest_predictions(store, LotteryCode::cqssc, decision.steps).size());
    cpu += thread_cpu_ms() - cpu_before;
    busy += wall_ms() - wall_before;
    draw_cpu += process_cpu_ms() - process_before;
  }
  sync_delay_ms = 0;
  set_counters(state, cpu, busy, busy, draw_cpu, delay);
}

// As the window applies a draw now: the store thread does the work, the
// window's thread hands the reply over and takes the published cycle.
void on_store_thread(benchmark::State& state, std::int64_t plans, int delay) {
  FilledStore filled(plans);
  Preferences preferences(filled.dir);
  LivePlanSettings settings;
  ServiceContext service;
  service.base_url = "http://127.0.0.1:9";  // never answers: the draws are handed over directly
  FeedController feed(service, *filled.store, settings, preferences);
  feed.findChild<QTimer*>(QStringLiteral("时钟1"))->stop();
  feed.findChild<QTimer*>(QStringLiteral("后台时钟"))->stop();
  std::size_t published = 0;
  double busy = 0;
  // The report on screen, held as the view holds it: the store copies a
  // kind's ledger before changing it while a report holds it.
  std::shared_ptr<const ReportDocument> shown;
  QObject::connect(&feed, &FeedController::cycle_applied, [&](const PublishedCycle& cycle) {
    ++published;
    if (cycle.reports) shown = cycle.reports;
  });
  // The selection's own poll fails at once; its cycle is not measured.
  feed.select_lottery(LotteryCode::cqssc);
  while (published == 0 || feed.poll_in_flight() || !feed.ledger_ready())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  sync_delay_ms = delay;
  long long serial = 1000;
  double cpu = 0, draw = 0, draw_cpu = 0;
  for (auto _ : state) {
    const PollResult poll = poll_of(++serial);
    const std::size_t before = published;
    const double draw_before = wall_ms(), process_before = process_cpu_ms(), thread_before = thread_cpu_ms();
    const double counted_before = cpu;
    double cpu_before = thread_cpu_ms(), wall_before = wall_ms();
    feed.apply_poll(LotteryCode::cqssc, poll);
    cpu += thread_cpu_ms() - cpu_before;
    busy += wall_ms() - wall_before;
    // The thread waits as the window's does, idle, and works only while the
    // published cycle is taken in: the looks at an empty queue are not
    // counted, the one that brings the cycle is.
    for (;;) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      cpu_before = thread_cpu_ms();
      wall_before = wall_ms();
      QCoreApplication::processEvents();
      if (published == before) continue;
      cpu += thread_cpu_ms() - cpu_before;
      busy += wall_ms() - wall_before;
      break;
    }
    draw += wall_ms() - draw_before;
    // Every thread's CPU but what this one spent on its empty looks.
    const double waiting = (thread_cpu_ms() - thread_before) - (cpu - counted_before);
    draw_cpu += process_cpu_ms() - process_before - waiting;
  }
  sync_delay_ms = 0;
  set_counters(state, cpu, busy, draw, draw_cpu, delay);
}

}  // namespace
}  // namespace plandesk

int main(int argc, char** argv) {
  const std::int64_t plans = plandesk::bench::take_size_flag(argc, argv, "--plandesk_plans=", 100000);
  QCoreApplication application(argc, argv);
  plandesk::register_slow_sync_disk();
  for (const int delay : {0, 50}) {
    const std::string disk = delay ? "/sync_50ms" : "/ordinary_disk";
    benchmark::RegisterBenchmark(
        ("draw_before/on_window_thread" + disk).c_str(),
        [=](benchmark::State& state) { plandesk::on_window_thread(state, plans, delay); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(delay ? 20 : 200);
    benchmark::RegisterBenchmark(
        ("draw_now/on_store_thread" + disk).c_str(),
        [=](benchmark::State& state) { plandesk::on_store_thread(state, plans, delay); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(delay ? 20 : 200);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
