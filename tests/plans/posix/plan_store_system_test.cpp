// The plan store on POSIX: owner-only files, a full disk made real with a
// file-size limit, and processes killed in the middle of their steps.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "plans/plan_step.h"
#include "plans/plan_store.h"
#include "plans/store_fixture.h"
#include "support/engine/plan_list.h"
#include "support/engine/plan_step_with_report.h"

namespace plandesk::testing {
namespace {

namespace fs = std::filesystem;

using PlanStoreTest = StoreTest;

TEST_F(PlanStoreTest, FirstOpenCreatesAnOwnerOnlyStore) {
  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  add_pending(1001, 1, 3, "1");  // the journal files exist while the store is open
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    struct stat sibling {};
    ASSERT_EQ(::stat(entry.path().c_str(), &sibling), 0);
    EXPECT_EQ(sibling.st_mode & 0777, 0600u) << entry.path();
  }
}

// A full disk, made real with a file-size limit of 0 bytes in a child
// process (it binds root too): the step fails and says so, and the rows of
// the file stay as they were.
TEST(PlanStoreOpen, FullDiskReportsFailedSteps) {
  TempDir dir;
  {
    auto opened = open_store(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(plan_step_with_report(*opened.store, {"20261211-001", "12345", 3, type_of(1001), 5}).ok);
  }
  const fs::path file = dir.path() / "mcmcsjk.mdb";
  const auto before = table_rows(file);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opened = open_store(dir.path());
    if (!opened.store) ::_exit(2);
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(3);
    const auto result = plan_step_with_report(*opened.store, {"20261211-004", "12345", 3, type_of(1001), 5});
    ::_exit(!result.ok && !result.error.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the step did not report the failed write";
  EXPECT_EQ(table_rows(file), before);
  auto reopened = open_store(dir.path());
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_TRUE(plan_step_with_report(*reopened.store, {"20261211-004", "12345", 3, type_of(1001), 5}).ok);
}

// A process killed at any moment of its steps leaves whole steps only: one
// pending plan, the one added last, and never a settled plan without its
// successor.
TEST(PlanStoreCrash, KilledStepsLeaveWholeStepsOnly) {
  TempDir dir;
  for (int round = 0; round < 6; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto opened = open_store(dir.path());
      if (!opened.store) ::_exit(2);
      const std::int64_t first = 1'000'000 * (round + 1);
      for (std::int64_t issue = first; issue < first + 500'000; ++issue)
        plan_step(*opened.store, {std::to_string(issue), "12345", 2, type_of(3001), 5});
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 15 * round));
    ::kill(child, SIGKILL);
    int wait_status = 0;
    ASSERT_EQ(::waitpid(child, &wait_status, 0), child);

    auto opened = open_store(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.set_aside.empty());
    const auto listed = list_plans(*opened.store, type_of(3001));
    ASSERT_TRUE(listed.status.ok) << listed.status.error;
    if (listed.plans.empty()) continue;
    std::int64_t last_id = 0;
    int pending = 0;
    for (const auto& plan : listed.plans) {
      last_id = std::max(last_id, plan.id);
      pending += plan.jieguo == "等开";
    }
    EXPECT_EQ(pending, 1) << "round " << round;
    for (const auto& plan : listed.plans) {
      if (plan.id == last_id) {
        EXPECT_EQ(plan.jieguo, "等开") << "round " << round;
      }
    }
  }
}

// A draw's kinds are one durable commit: a process killed at any moment
// leaves every kind stepped on the same draws. With a cycle of one issue
// each step settles the plan of its issue and opens the next, so each kind
// holds one row per draw it stepped.
TEST(PlanStoreCrash, KilledBatchesLeaveEveryKindOnTheSameDraw) {
  TempDir dir;
  const int kinds[] = {3001, 3002, 3003, 3004};
  for (int round = 0; round < 6; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto opened = open_store(dir.path());
      if (!opened.store) ::_exit(2);
      const std::int64_t first = 1'000'000 * (round + 1);
      for (std::int64_t issue = first; issue < first + 500'000; ++issue)
        opened.store->batch([&] {
          for (const int kind : kinds)
            plan_step(*opened.store, {std::to_string(issue), "12345", 1, type_of(kind), 5});
          return StoreStatus{};
        });
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 15 * round));
    ::kill(child, SIGKILL);
    int wait_status = 0;
    ASSERT_EQ(::waitpid(child, &wait_status, 0), child);

    auto opened = open_store(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    std::vector<std::size_t> rows;
    for (const int kind : kinds) {
      const auto listed = list_plans(*opened.store, type_of(kind));
      ASSERT_TRUE(listed.status.ok) << listed.status.error;
      rows.push_back(listed.plans.size());
    }
    EXPECT_EQ(rows, std::vector<std::size_t>(4, rows[0])) << "round " << round;
  }
}

}  // namespace
}  // namespace plandesk::testing
