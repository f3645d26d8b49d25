#pragma once
// How work leaves the user-interface thread: a function runs on a thread
// pool (Qt's global one, or one its owner keeps, as FeedController does for
// its polls), and its result comes back on the thread of the object that
// asked, so the program keeps painting and reacting while the service
// answers, without a nested event loop. The caller must run on the thread
// its owner object lives in.

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace plandesk {

// Runs `work` on `pool` (Qt's global pool when none is given), then
// `done(result)` on the thread of `owner`. Nothing is delivered once `owner`
// is gone. `work` must own what it reads (copies), since the window may
// change while it runs.
template <typename Work, typename Done>
void run_off_ui_thread(QObject* owner, Work work, Done done, QThreadPool* pool = nullptr) {
  using Result = std::invoke_result_t<Work>;
  auto* watcher = new QFutureWatcher<Result>(owner);
  QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                   [watcher, done = std::move(done)]() mutable {
                     watcher->deleteLater();
                     done(watcher->result());
                   });
  watcher->setFuture(QtConcurrent::run(pool ? pool : QThreadPool::globalInstance(), std::move(work)));
}

// Runs of one kind whose older results may go stale: after drop_results(),
// the runs started before it deliver nothing (their `dropped` runs
// instead), so a reply to a superseded question never reaches the screen.
class BackgroundWork {
 public:
  explicit BackgroundWork(QObject* owner, QThreadPool* pool = nullptr) : owner_(owner), pool_(pool) {}

  template <typename Work, typename Done, typename Dropped>
  void run(Work work, Done done, Dropped dropped) {
    ++running_;
    run_off_ui_thread(
        owner_, std::move(work),
        [this, generation = generation_, done = std::move(done),
         dropped = std::move(dropped)](auto result) mutable {
          --running_;
          if (generation == generation_)
            done(std::move(result));
          else
            dropped();
        },
        pool_);
  }
  template <typename Work, typename Done>
  void run(Work work, Done done) {
    run(std::move(work), std::move(done), [] {});
  }

  // Results of every run started so far are dropped when they come.
  void drop_results() { ++generation_; }
  // Runs started whose result, delivered or dropped, has not come yet.
  int running() const { return running_; }

 private:
  QObject* owner_;
  QThreadPool* pool_;
  std::uint64_t generation_ = 0;
  int running_ = 0;
};

}  // namespace plandesk
