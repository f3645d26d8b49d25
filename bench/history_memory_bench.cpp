// Memory of the plans tab's history list for a feed reply at the client's
// body cap (16 MiB): about 880,000 cqssc draws of 19 bytes each. The list
// over its packed model is measured next to the widget-item list it
// replaced. Counters (MiB): `reply`, `held` (resident growth once the poll
// and display are gone and freed memory is given back: what the list
// keeps) and `peak` (highest resident size of the process so far). Run one
// benchmark per process for a clean peak:
//   build/bench/history_memory_bench --benchmark_filter=packed_model
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QStringList>
#include <QTreeWidget>
#include <cstdio>
#include <fstream>
#include <string>

#include "feed/feed_cycle.h"
#include "feed/parse_draws.h"
#include "shell/plans_tab.h"

namespace plandesk {
namespace {

constexpr std::size_t body_cap = std::size_t{16} << 20;

std::string reply_at_cap() {
  std::string reply;
  reply.reserve(body_cap);
  char record[32];
  for (long long n = 0;; ++n) {
    const int size = std::snprintf(record, sizeof record, "[2015%04lld%03lld-%05lld]", 101 + n / 120 % 9000,
                                   n % 120 + 1, n * 7919 % 100000);
    if (reply.size() + static_cast<std::size_t>(size) > body_cap) break;
    reply.append(record, static_cast<std::size_t>(size));
  }
  return reply;
}

// A field of /proc/self/status in MiB.
double status_mib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0;
}

double resident_mib() {
  malloc_trim(0);
  return status_mib("VmRSS");
}

template <typename Show>
void measure(benchmark::State& state, Show show) {
  for (auto _ : state) {
    const double before = resident_mib();
    std::size_t reply_size = 0;
    std::size_t draws = 0;
    {
      const std::string reply = reply_at_cap();
      reply_size = reply.size();
      const PollResult poll = parse_draws(reply, LotteryCode::cqssc);
      draws = poll.draws.size();
      show(draw_display(LotteryCode::cqssc, poll));
    }
    QApplication::processEvents();
    state.counters["held"] = resident_mib() - before;
    state.counters["reply"] = static_cast<double>(reply_size) / (1 << 20);
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["peak"] = status_mib("VmHWM");
  }
}

void packed_model(benchmark::State& state) {
  PlansTab tab;
  tab.resize(800, 420);
  tab.show();
  measure(state, [&](const DrawDisplay& display) { tab.show_draws(display); });
}
BENCHMARK(packed_model)->Iterations(1)->Unit(benchmark::kMillisecond);

// The list as it was: one widget item per draw.
void widget_items(benchmark::State& state) {
  QTreeWidget list;
  list.setColumnCount(3);
  list.setUniformRowHeights(true);
  list.resize(440, 258);
  list.show();
  measure(state, [&](const DrawDisplay& display) {
    QList<QTreeWidgetItem*> rows;
    for (const auto& row : display.history)
      rows.append(
          new QTreeWidgetItem(QStringList{QString::fromStdString(row.num), QString::fromStdString(row.issue),
                                          QString::fromStdString(row.numbers)}));
    list.addTopLevelItems(rows);
  });
}
BENCHMARK(widget_items)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plandesk

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
