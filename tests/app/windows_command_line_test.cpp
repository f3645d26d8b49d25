// The command line the launcher gives the window program on Windows: each
// argument must come back from the C runtime's parsing as it was given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_start.h"

namespace plandesk {
namespace {

TEST(WindowsCommandLine, QuotesOnlyWhatTheParsingWouldSplitOrChange) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {"plain words stay bare", {"plandesk", "--headless"}, "plandesk --headless"},
      {"an empty argument is kept", {"plandesk", "--user", ""}, R"(plandesk --user "")"},
      {"a space or a tab is quoted", {"a b", "c\td"}, "\"a b\" \"c\td\""},
      {"a quote is escaped", {R"(say "hi")"}, R"("say \"hi\"")"},
      {"a bare quote alone", {R"(")"}, R"("\"")"},
      {"backslashes inside are literal", {R"(C:\data\plandesk)"}, R"(C:\data\plandesk)"},
      {"backslashes in a quoted argument stay single", {R"(C:\My Data\plans)"}, R"("C:\My Data\plans")"},
      {"backslashes before the closing quote double", {R"(C:\My Data\)"}, R"("C:\My Data\\")"},
      {"backslashes before a quote double, the quote escaped", {R"(a\"b)"}, R"("a\\\"b")"},
      {"two backslashes before a quote", {R"(a\\"b)"}, R"("a\\\\\"b")"},
      {"UTF-8 passes unchanged", {"--data-dir", "D:\\计划 数据"}, "--data-dir \"D:\\计划 数据\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windows_command_line(c.arguments), c.line);
  }
}

}  // namespace
}  // namespace plandesk
