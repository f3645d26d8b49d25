// One feed cycle of cqssc on the user-interface side: the display of a
// 50-draw poll, the four plan steps with their commits, the reports and the
// plan text area updated, with 0 to 1,000,000 plans in the store. The window
// is shown off screen and its events are processed after every cycle, so
// layout and painting count too. Beside it, the same cycle with today's
// reports rebuilt in full from all rows into a text document, as the client
// did before it kept a ledger: the reference the ratio is taken against.
// The engine part alone is measured as well, and so is the statistics tab's
// update after a draw: its rows from the ledgers and open plans, alone and
// shown in the tab with the chart painted.
//
//   feed_cycle_bench [--plandesk_max_plans=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "cqssc_polls.h"
#include "feed/dispatch_table.h"
#include "feed/draw_record.h"
#include "lottery/plan_type.h"
#include "plans/plan_step.h"
#include "plans/plan_store.h"
#include "plans/report_document.h"
#include "session/alert_collection.h"
#include "session/feed_controller.h"
#include "session/session.h"
#include "settings/plan_settings.h"
#include "settings/preferences.h"
#include "shell/main_window.h"
#include "shell/statistics_tab.h"
#include "size_flag.h"
#include "statistics/statistics_rows.h"
#include "support/engine/plan_report.h"
#include "ui/message_box.h"

namespace plandesk {
namespace {

using bench::cqssc_types;
using bench::poll_of;

class SilentMessageBox final : public MessageBox {
 public:
  void show(QWidget*, MessageIcon, const QString&) override {}
  void confirm(QWidget*, const QString&, std::function<void(bool)> answered) override { answered(false); }
};

// A store in a fresh folder with `count` settled plans spread over the four
// cqssc kinds, each as its plan step would have left it.
struct FilledStore {
  std::filesystem::path dir;
  std::unique_ptr<PlanStore> store;

  explicit FilledStore(int count) {
    std::string name = (std::filesystem::temp_directory_path() / "plandesk-bench-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    dir = name;
    store = open_store(dir).store;
    if (!store) std::abort();
    const char* predictions[] = {"02468", "大", "01 23 45 67 89 ", "012 345 678 901 234 "};
    const auto filled = store->transaction([&] {
      for (int i = 0; i < count; ++i) {
        const auto kind = static_cast<std::size_t>(i % 4);
        const std::int64_t first = (i / 4) % 118 + 1;
        if (auto s = store->open_plan({cqssc_types[kind], first, first + 2, predictions[kind], std::nullopt});
            !s.ok)
          return s;
        const auto found = store->find_pending_covering(cqssc_types[kind], first);
        if (!found.status.ok || !found.plan) return StoreStatus{false, "fill"};
        const auto settled = i % 3 == 0 ? store->settle_miss(found.plan->id)
                                        : store->settle_hit(found.plan->id, std::to_string(first), "13579");
        if (!settled.ok) return settled;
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

// The session takes the filled store over.
struct ShownWindow {
  SilentMessageBox messages;
  ServiceContext service;
  std::unique_ptr<Session> session;
  std::unique_ptr<MainWindow> window;

  explicit ShownWindow(FilledStore& filled) {
    service.base_url = "http://127.0.0.1:9";  // never polled: the cycles are applied directly
    session = std::make_unique<Session>(SessionParts{service, filled.dir, std::move(filled.store)});
    session->feed().findChild<QTimer*>(QStringLiteral("时钟1"))->stop();
    window = std::make_unique<MainWindow>(*session, MainWindowDeps{service, messages});
    window->load_settings();
    window->show();
    QObject::connect(&session->feed(), &FeedController::cycle_applied,
                     [this](const PublishedCycle&) { ++cycles; });
    // The selection's own poll fails at once; the ledger is read at start on
    // the feed's store thread.
    session->feed().select_lottery(LotteryCode::cqssc);
    while (cycles == 0 || session->feed().poll_in_flight() || !session->feed().ledger_ready())
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
  }

  // Hands a reply to the feed and waits for its published cycle.
  void apply(const PollResult& poll) {
    const std::size_t before = cycles;
    session->feed().apply_poll(LotteryCode::cqssc, poll);
    while (cycles == before) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }

  std::size_t cycles = 0;
};

void feed_cycle(benchmark::State& state, int plans, bool full_rebuild) {
  FilledStore filled(plans);
  ShownWindow shown(filled);
  // The plan text area as it was: a text document holding every report.
  QPlainTextEdit* reference = nullptr;
  if (full_rebuild) {
    reference = new QPlainTextEdit(shown.window.get());
    reference->setReadOnly(true);
    reference->setGeometry(456, 96, 316, 302);
    reference->show();
  }
  long long serial = 1000;
  for (auto _ : state) {
    shown.apply(poll_of(++serial));
    if (reference) {
      std::string text;
      for (const PlanType type : cqssc_types)
        text += plan_report(shown.session->store(), type, plan_kind_name(type)).text;
      reference->setPlainText(QString::fromStdString(text));
      reference->verticalScrollBar()->setValue(reference->verticalScrollBar()->maximum());
    }
    QApplication::processEvents();
  }
  state.counters["plans"] = static_cast<double>(plans);
}

void steps_only(benchmark::State& state, int plans) {
  FilledStore filled(plans);
  if (!filled.store->ledger().status.ok) state.SkipWithError("ledger");
  long long serial = 1000;
  for (auto _ : state) {
    const auto poll = poll_of(++serial);
    ReportDocument document;
    for (const PlanType type : cqssc_types) {
      const auto result = plan_step(*filled.store, {poll.draws[0].issue, poll.draws[0].numbers, 3, type, 5});
      if (!result.ok || !document.add_kind(*filled.store, type, plan_kind_name(type)).ok)
        state.SkipWithError("step");
    }
    benchmark::DoNotOptimize(document.line_count());
  }
}

// The statistics rows of cqssc after a draw: every kind's figures and its
// open plan, read while each iteration's steps change the ledgers.
void statistics_rows_only(benchmark::State& state, int plans) {
  FilledStore filled(plans);
  if (!filled.store->ledger().status.ok) state.SkipWithError("ledger");
  const PlanSettings settings = default_plan_settings();
  long long serial = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    const auto poll = poll_of(++serial);
    for (const PlanType type : cqssc_types)
      if (!plan_step(*filled.store, {poll.draws[0].issue, poll.draws[0].numbers, 3, type, 5}).ok)
        state.SkipWithError("step");
    state.ResumeTiming();
    const auto built = statistics_rows(*filled.store, LotteryCode::cqssc, settings, poll.draws[0].issue);
    if (!built.error.empty() || built.rows.size() != 4) state.SkipWithError("rows");
    benchmark::DoNotOptimize(built.rows.data());
  }
  state.counters["plans"] = static_cast<double>(plans);
}

// The alert rules after a draw: each kind's newest settled plan against its
// threshold, hit alerts on, the events recorded in the preferences file.
void alerts_only(benchmark::State& state, int plans) {
  FilledStore filled(plans);
  if (!filled.store->ledger().status.ok) state.SkipWithError("ledger");
  Preferences preferences(filled.dir);
  for (const PlanType type : cqssc_types) preferences.set_hit_alerts(type, true);
  const auto steps = dispatch_steps(LotteryCode::cqssc, default_plan_settings());
  long long serial = 1000;
  std::size_t alerts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto poll = poll_of(++serial);
    for (const PlanType type : cqssc_types)
      if (!plan_step(*filled.store, {poll.draws[0].issue, poll.draws[0].numbers, 3, type, 5}).ok)
        state.SkipWithError("step");
    state.ResumeTiming();
    alerts += collect_alerts(*filled.store, LotteryCode::cqssc, steps, preferences).size();
  }
  state.counters["alerts_per_draw"] = static_cast<double>(alerts) / static_cast<double>(state.iterations());
  state.counters["plans"] = static_cast<double>(plans);
}

// The statistics tab on screen, refreshed as after a draw and painted.
void statistics_tab_refresh(benchmark::State& state, int plans) {
  FilledStore filled(plans);
  ShownWindow shown(filled);
  shown.window->findChild<QTabWidget*>(QStringLiteral("选择夹1"))->setCurrentIndex(4);
  shown.apply(poll_of(1000));
  QApplication::processEvents();
  const std::string issue = poll_of(1000).draws[0].issue;
  const PlanSettings settings = default_plan_settings();
  for (auto _ : state) {
    // What a cycle builds for the tab, and the tab showing it.
    shown.window->statistics_tab().show_statistics(
        {{LotteryCode::cqssc, issue,
          statistics_rows(shown.session->store(), LotteryCode::cqssc, settings, issue)}});
    shown.window->statistics_tab().repaint();
  }
  state.counters["plans"] = static_cast<double>(plans);
}

}  // namespace

void register_benchmarks(std::int64_t max_plans) {
  using Bench = void (*)(benchmark::State&, int);
  struct Entry {
    const char* name;
    Bench run;
    benchmark::TimeUnit unit;
    double min_seconds;
  };
  const Entry entries[] = {
      {"FeedCycleOfCqssc", [](benchmark::State& state, int plans) { feed_cycle(state, plans, false); },
       benchmark::kMillisecond, 2},
      {"FullRebuildReference", [](benchmark::State& state, int plans) { feed_cycle(state, plans, true); },
       benchmark::kMillisecond, 2},
      {"PlanStepsOnly", steps_only, benchmark::kMillisecond, 2},
      {"AlertsOnly", alerts_only, benchmark::kMillisecond, 2},
      {"StatisticsRowsOnly", statistics_rows_only, benchmark::kMicrosecond, 1},
      {"StatisticsTabRefresh", statistics_tab_refresh, benchmark::kMicrosecond, 1},
  };
  for (const int plans : {0, 10'000, 100'000, 1'000'000}) {
    if (plans > max_plans) continue;
    for (const Entry& entry : entries) {
      const std::string name = std::string(entry.name) + "/plans:" + std::to_string(plans);
      benchmark::RegisterBenchmark(name.c_str(),
                                   [run = entry.run, plans](benchmark::State& state) { run(state, plans); })
          ->Unit(entry.unit)
          ->MinTime(entry.min_seconds);
    }
  }
}

}  // namespace plandesk

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  plandesk::register_benchmarks(
      plandesk::bench::take_size_flag(argc, argv, "--plandesk_max_plans=", 1'000'000));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
