// How long the window's thread stops while a plan store of an older version
// (without the ledger index and the counts table) is upgraded at opening,
// and how soon a stop ends the upgrade. A store of COUNT settled cqssc
// plans is filled once with fill_store and made older; each run opens a
// copy of it. The thread's longest pause is the longest gap between two
// turns of its event loop (a 5 ms timer), from the start of the opening
// to its end:
//   inline:  open_store called on the thread, as start-up once did;
//   worker:  StoreOpening, as start-up does now;
//   stop:    StoreOpening stopped 300 ms after the upgrade began, with the
//            time from the stop to `finished` and to the worker's end.
//   build/bench/store_upgrade_bench [COUNT]   (default 400000)
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "plans/plan_store.h"
#include "session/store_opening.h"
#include "sqlite/sqlite_db.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

// Measures the longest gap between turns of the event loop while `run`
// works; `run` gets the function to call once it is done.
double longest_pause_ms(const std::function<void(std::function<void()>)>& run) {
  QElapsedTimer since_last;
  qint64 longest = 0;
  QTimer heartbeat;
  heartbeat.setInterval(5);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    longest = std::max(longest, since_last.nsecsElapsed());
    since_last.restart();
  });
  bool done = false;
  QTimer::singleShot(20, [&] {
    since_last.start();
    heartbeat.start();
    run([&] {
      longest = std::max(longest, since_last.nsecsElapsed());
      done = true;
      QCoreApplication::exit(0);
    });
  });
  QCoreApplication::exec();
  if (!done) std::abort();
  return static_cast<double>(longest) / 1e6;
}

fs::path copy_of(const fs::path& original, const std::string& name) {
  const fs::path folder = original.parent_path().parent_path() / name;
  fs::create_directories(folder);
  fs::copy_file(original, folder / store_file_name, fs::copy_options::overwrite_existing);
  return folder;
}

}  // namespace
}  // namespace plandesk

int main(int argc, char** argv) {
  using namespace plandesk;
  QCoreApplication app(argc, argv);
  const long count = argc > 1 ? std::atol(argv[1]) : 400000;
  const fs::path root = fs::temp_directory_path() / ("plandesk-upgrade-bench-" + std::to_string(::getpid()));
  const fs::path filled = root / "filled";
  fs::create_directories(filled);
  const std::string command =
      std::string(FILL_STORE_BINARY) + " " + filled.string() + " " + std::to_string(count) + " > /dev/null";
  if (std::system(command.c_str()) != 0) return 1;
  {
    sqlite::Database db;
    if (db.open(filled / store_file_name, SQLITE_OPEN_READWRITE) != SQLITE_OK) return 1;
    if (db.exec("DROP TRIGGER jihua_counts_insert; DROP TRIGGER jihua_counts_update; "
                "DROP TRIGGER jihua_counts_delete; DROP TABLE jihua_counts; DROP TABLE IF EXISTS "
                "jihua_counts_check; "
                "DROP INDEX jihua_ledger; CREATE INDEX jihua_time ON jihua(type, yctime); "
                "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE") != SQLITE_OK)
      return 1;
  }
  const fs::path older = filled / store_file_name;
  std::printf("%ld plans, a store of an older version\n", count);

  const double inline_pause = longest_pause_ms([&](std::function<void()> done) {
    const OpenStoreResult opened = open_store(copy_of(older, "inline"));
    if (!opened.store) std::abort();
    done();
  });
  std::printf("inline:  the window's thread stopped for %.0f ms\n", inline_pause);

  auto opening = std::make_unique<StoreOpening>(copy_of(older, "worker"));
  const double worker_pause = longest_pause_ms([&](std::function<void()> done) {
    QObject::connect(opening.get(), &StoreOpening::finished, [&, done] {
      if (!opening->take_result().store) std::abort();
      done();
    });
    opening->start();
  });
  opening.reset();
  std::printf("worker:  the window's thread stopped for %.1f ms at most\n", worker_pause);

  opening = std::make_unique<StoreOpening>(copy_of(older, "stop"));
  QElapsedTimer since_stop;
  double to_finished = 0;
  longest_pause_ms([&](std::function<void()> done) {
    QObject::connect(opening.get(), &StoreOpening::upgrading, [&] {
      QTimer::singleShot(300, [&] {
        since_stop.start();
        opening->stop();
      });
    });
    QObject::connect(opening.get(), &StoreOpening::finished, [&, done] {
      to_finished = static_cast<double>(since_stop.nsecsElapsed()) / 1e6;
      if (!opening->take_result().stopped) std::abort();
      done();
    });
    opening->start();
  });
  opening.reset();
  std::printf("stop:    finished %.0f ms after the stop, the worker gone after %.0f ms\n", to_finished,
              static_cast<double>(since_stop.nsecsElapsed()) / 1e6);
  fs::remove_all(root);
  return 0;
}
