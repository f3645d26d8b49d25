#pragma once
// The task queue of the stand-in's HTTP server: one connection per task, and
// a thread for every connection up to a bound. A fixed pool let a handful of
// clients that send their requests slowly hold every thread while the
// others' requests queued behind them.

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plandesk::stand_in {

class GrowingThreadPool : public httplib::TaskQueue {
 public:
  // Threads are started as tasks arrive, never more than `max_threads`;
  // beyond that tasks wait for a thread to come free.
  explicit GrowingThreadPool(std::size_t max_threads);
  ~GrowingThreadPool() override;
  GrowingThreadPool(const GrowingThreadPool&) = delete;
  GrowingThreadPool& operator=(const GrowingThreadPool&) = delete;

  void enqueue(std::function<void()> task) override;
  // Runs the tasks already queued, then joins every thread.
  void shutdown() override;

 private:
  void work();

  const std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  std::size_t running_ = 0;  // tasks being run now
  bool shutting_down_ = false;
};

}  // namespace plandesk::stand_in
