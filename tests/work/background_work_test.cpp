// run_off_ui_thread and BackgroundWork with real threads: the work runs on
// the pool it is given, its result comes back on the thread the asking
// object lives in, never once that object is gone, and BackgroundWork drops
// the results of runs superseded by drop_results().
#include "work/background_work.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/eventually.h"

namespace plandesk::testing {
namespace {

class BackgroundWorkTest : public ::testing::Test {
 protected:
  // A failed case must not leave held work waiting for ever: the pool
  // waits for it when it goes.
  ~BackgroundWorkTest() override {
    gate_.release(1000);
    pool_.waitForDone();
  }

  // Work that returns `value` once the test opens the gate.
  auto held(int value) {
    return [this, value] {
      gate_.acquire();
      return value;
    };
  }
  void open_gate() { gate_.release(); }

  QSemaphore gate_;
  QThreadPool pool_;
};

TEST_F(BackgroundWorkTest, WorksOnTheGivenPoolAndDeliversOnTheAskingThread) {
  QObject owner;
  std::atomic<QThread*> worked_on{nullptr};
  QThread* delivered_on = nullptr;
  std::optional<int> result;
  run_off_ui_thread(
      &owner,
      [this, &worked_on] {
        worked_on = QThread::currentThread();
        gate_.acquire();
        return 42;
      },
      [&](int value) {
        delivered_on = QThread::currentThread();
        result = value;
      },
      &pool_);
  ASSERT_EVENTUALLY_EQ(pool_.activeThreadCount(), 1);
  EXPECT_FALSE(result) << "not before the work is done";
  open_gate();
  ASSERT_EVENTUALLY_TRUE(result);
  EXPECT_EQ(*result, 42);
  EXPECT_EQ(delivered_on, QThread::currentThread());
  EXPECT_NE(worked_on.load(), QThread::currentThread());
}

// The owner may live on a thread of its own with an event loop: the result
// goes there, not to the application's main thread.
TEST_F(BackgroundWorkTest, DeliversOnTheThreadTheOwnerLivesIn) {
  QThread owner_thread;
  auto* owner = new QObject;
  owner->moveToThread(&owner_thread);
  QObject::connect(&owner_thread, &QThread::finished, owner, &QObject::deleteLater);
  owner_thread.start();

  std::atomic<QThread*> delivered_on{nullptr};
  QMetaObject::invokeMethod(owner, [this, owner, &delivered_on] {
    run_off_ui_thread(
        owner, [] { return 7; }, [&delivered_on](int) { delivered_on = QThread::currentThread(); }, &pool_);
  });
  ASSERT_EVENTUALLY_TRUE(delivered_on.load() != nullptr);
  EXPECT_EQ(delivered_on.load(), &owner_thread);
  owner_thread.quit();
  owner_thread.wait();
}

// A window closed while its request still runs: the late result reaches
// nothing of it.
TEST_F(BackgroundWorkTest, ALateResultAfterTheOwnerIsGoneIsDropped) {
  auto owner = std::make_unique<QObject>();
  bool delivered = false;
  run_off_ui_thread(
      owner.get(), held(1), [&delivered](int) { delivered = true; }, &pool_);
  owner.reset();
  open_gate();
  pool_.waitForDone();

  // A later run's result comes after anything the first could have posted.
  QObject other;
  bool later = false;
  run_off_ui_thread(
      &other, [] { return 2; }, [&later](int) { later = true; }, &pool_);
  ASSERT_EVENTUALLY_TRUE(later);
  EXPECT_FALSE(delivered);
}

TEST_F(BackgroundWorkTest, RunsStartedBeforeADropDeliverNothingButDropped) {
  QObject owner;
  BackgroundWork work(&owner, &pool_);
  std::vector<std::string> seen;
  const auto done = [&seen](int value) { seen.push_back("done " + std::to_string(value)); };
  const auto dropped = [&seen] { seen.push_back("dropped"); };
  work.run(held(1), done, dropped);
  work.drop_results();
  work.run([] { return 2; }, done, dropped);
  EXPECT_EQ(work.running(), 2);

  ASSERT_EVENTUALLY_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "done 2") << "a run after the drop delivers";
  EXPECT_EQ(work.running(), 1);
  open_gate();
  ASSERT_EVENTUALLY_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "dropped");
  EXPECT_EQ(work.running(), 0);

  // The form without `dropped` drops quietly.
  work.run([] { return 3; }, done);
  work.drop_results();
  work.run([] { return 4; }, done);
  ASSERT_EVENTUALLY_EQ(work.running(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"done 2", "dropped", "done 4"}));
}

}  // namespace
}  // namespace plandesk::testing
