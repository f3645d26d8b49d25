/*
 * Checks that request_timeout accepts a whole number of seconds from 1 to 3600 and otherwise falls
 * back to 30 s, naming the variable in its problem text.
 */
#include "program/request_timeout.h"

#include <gtest/gtest.h>

namespace plandesk {
namespace {

using namespace std::chrono_literals;

TEST(RequestTimeout, WholeSecondsWithinBoundsElseTheDefault) {
  struct Case {
    const char* value;
    std::chrono::milliseconds timeout;
    bool told;
  };
  // An unset value is the only fallback with no problem text. A leading space, a unit, a fraction,
  // zero, a negative number or an overlong number each count as a problem.
  const Case cases[] = {
      {nullptr, 30s, false}, {"1", 1s, false},   {"45", 45s, false},  {"3600", 3600s, false},
      {"", 30s, true},       {"0", 30s, true},   {"3601", 30s, true}, {"-5", 30s, true},
      {"1.5", 30s, true},    {"10s", 30s, true}, {" 5", 30s, true},   {"99999999999", 30s, true},
  };
  for (const Case& c : cases) {
    const char* shown = c.value ? c.value : "<unset>";
    const RequestTimeout timeout = request_timeout(c.value);
    EXPECT_EQ(timeout.timeout, c.timeout) << shown;
    EXPECT_EQ(timeout.problem.empty(), !c.told) << shown;
    if (c.told) {
      EXPECT_NE(timeout.problem.find("PLANDESK_REQUEST_TIMEOUT"), std::string::npos) << timeout.problem;
    }
  }
}

}  // namespace
}  // namespace plandesk
