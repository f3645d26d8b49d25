#pragma once
// Waiting in a GoogleTest case for what the event loop brings. Qt's QTRY_
// macros report to Qt Test, which GoogleTest never hears of: a case whose
// QTRY_COMPARE failed returned early and passed. These fail the case.

#include <gtest/gtest.h>

#include <QTest>

namespace plandesk::testing {

// Runs the event loop until `condition` holds, for at most five seconds;
// says whether it held.
template <typename Condition>
bool eventually(Condition condition) {
  return QTest::qWaitFor(condition, 5000);
}

}  // namespace plandesk::testing

// Like ASSERT_EQ and ASSERT_TRUE, once the event loop had time to make them
// hold.
#define ASSERT_EVENTUALLY_EQ(actual, expected)                               \
  do {                                                                       \
    ::plandesk::testing::eventually([&] { return (actual) == (expected); }); \
    ASSERT_EQ(actual, expected);                                             \
  } while (false)
#define ASSERT_EVENTUALLY_TRUE(condition)                             \
  do {                                                                \
    ::plandesk::testing::eventually([&] { return bool(condition); }); \
    ASSERT_TRUE(condition);                                           \
  } while (false)
