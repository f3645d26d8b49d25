/*
 * Runs the HTTP server's connection tasks, starting a thread in enqueue only when no idle one can
 * take the task. Threads loop in work, taking tasks from the shared deque under mutex_, and
 * running_ counts tasks in progress. shutdown sets the flag, wakes every thread and joins them;
 * work returns only when the queue is empty.
 */
#include "plandesk-service/growing_thread_pool.h"

#include <algorithm>

namespace plandesk::stand_in {

// A bound of zero still gives one thread.
GrowingThreadPool::GrowingThreadPool(std::size_t max_threads)
    : max_threads_(std::max<std::size_t>(1, max_threads)) {}

GrowingThreadPool::~GrowingThreadPool() {
  shutdown();
}

void GrowingThreadPool::enqueue(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    // With 3 threads, 2 running and this task alone queued, 3 < 2 + 1 fails, so the idle thread
    // takes it.
    tasks_.push_back(std::move(task));
    // A thread of its own unless an idle one will take it.
    if (threads_.size() < max_threads_ && threads_.size() < running_ + tasks_.size())
      threads_.emplace_back([this] { work(); });
  }
  work_ready_.notify_one();
}

void GrowingThreadPool::shutdown() {
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(mutex_);
    shutting_down_ = true;
    // Joining outside the lock lets workers retake mutex_ to finish the queue.
    threads.swap(threads_);
  }
  work_ready_.notify_all();
  for (auto& thread : threads) thread.join();
}

void GrowingThreadPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    work_ready_.wait(lock, [this] { return !tasks_.empty() || shutting_down_; });
    if (tasks_.empty()) return;  // shutting down with nothing left
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    // Unlocked while the task runs, so enqueue and other workers are not blocked by a long
    // connection.
    lock.unlock();
    task();
    lock.lock();
    --running_;
  }
}

}  // namespace plandesk::stand_in
