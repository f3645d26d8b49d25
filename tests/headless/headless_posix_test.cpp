// plandesk --headless end to end where only POSIX has the means: the
// program's signal mask and environment in /proc, a child's memory, a
// standard output closed or full from the start, a file size limit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <thread>

#include "account/saved_credentials.h"
#include "headless_fixture.h"
#include "headless_program.h"
#include "lottery/lottery.h"
#include "plans/plan_store.h"
#include "process_memory.h"
#include "service/endpoints.h"
#include "service/query.h"
#include "support/service_process.h"
#include "support/temp_dir.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

using testing::HeadlessProgram;
using testing::ServiceProcess;

// A store that cannot be opened for a cause that may pass ends the run as a
// failed store write does, so that a service manager starts it again; the
// folder is left as it was.
TEST_F(HeadlessTest, AStoreThatMayOpenLaterEndsWithSix) {
  ASSERT_TRUE(service.running());
  service.draw("cqssc");
  {
    HeadlessProgram first(as_demo() + QStringList{"--once"}, demo_password);
    ASSERT_EQ(first.finish(), 0) << first.err();
  }
  const auto file = data / "mcmcsjk.mdb";
  struct Case {
    const char* name;
    const char* lock_sql;  // run and held by the test while the program runs
    std::function<void()> in_child;
  } cases[] = {
      {"another program holds the store locked",
       "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;",
       {}},
      {"a full disk", nullptr,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
         const rlimit none{0, 0};
         ::setrlimit(RLIMIT_FSIZE, &none);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = std::filesystem::last_write_time(file);
    sqlite3* db = nullptr;
    if (c.lock_sql) {
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, c.lock_sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    HeadlessProgram program(as_demo() + QStringList{"--once"}, demo_password, c.in_child);
    EXPECT_EQ(program.finish(), 6) << program.err();
    sqlite3_close(db);
    EXPECT_EQ(program.out(), "");
    EXPECT_NE(program.err().find("无法打开计划数据库"), std::string::npos) << program.err();
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
  }
  expect_intact_store(data);
}

TEST_F(HeadlessTest, OutputThatCannotBeWrittenFailsTheRun) {
  ASSERT_TRUE(service.running());
  service.draw("cqssc");
  struct Case {
    const char* name;
    std::function<void()> in_child;
  } cases[] = {
      {"standard output closed", [] { ::close(STDOUT_FILENO); }},
      {"standard output full",
       [] {
         const int full = ::open("/dev/full", O_WRONLY);
         ::dup2(full, STDOUT_FILENO);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessProgram program(as_demo() + QStringList{"--once"}, demo_password, c.in_child);
    EXPECT_EQ(program.finish(), 7);
    const std::string err = program.err();
    EXPECT_NE(err.find("standard output"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  expect_intact_store(data);
}

TEST_F(HeadlessTest, StopEndsTheRunWhileNobodyReadsItsOutput) {
  ASSERT_TRUE(service.running());
  service.draw("cqssc");
  // A pipe already full, whose reader never reads: the first report cannot
  // be written.
  int pipe_ends[2];
  ASSERT_EQ(::pipe2(pipe_ends, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (::write(pipe_ends[1], block.data(), block.size()) > 0) {
  }
  ::fcntl(pipe_ends[1], F_SETFL, 0);
  const int full_pipe = pipe_ends[1];
  HeadlessProgram program(as_demo(), demo_password, [full_pipe] { ::dup2(full_pipe, STDOUT_FILENO); });
  ::close(pipe_ends[1]);
  // The plans are stored before the report is printed.
  for (int i = 0; i < 60000 && plan_rows(data / "mcmcsjk.mdb") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(plan_rows(data / "mcmcsjk.mdb"), 0) << program.err();
  program.request_stop();
  EXPECT_EQ(program.finish(), 0) << program.err();
  ::close(pipe_ends[0]);
  expect_intact_store(data);
}

// The environment a running process shows to others of its user.
std::string environment_of(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST_F(HeadlessTest, ThePasswordLeavesTheEnvironmentOnceRead) {
  ASSERT_TRUE(service.running());
  service.draw("cqssc");
  std::filesystem::create_directories(data);
  ASSERT_TRUE(save_credentials(data / "hydwdsys.sht", {"demo", "demo123"}).ok);
  const std::string secret = "not-demo-but-secret";
  struct Case {
    const char* name;
    QStringList args;
    std::map<QString, QString> env;
    std::string password;
  } cases[] = {
      {"--user with PLANDESK_PASSWORD", as_demo(), demo_password, "demo123"},
      {"the saved login, PLANDESK_PASSWORD set but unused",
       folder_and_service(data),
       {{"PLANDESK_PASSWORD", QString::fromStdString(secret)}},
       secret},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessProgram program(c.args, c.env);
    ASSERT_TRUE(program.wait_for_output("共执行计划")) << program.err();
    const std::string environment = environment_of(program.pid());
    EXPECT_NE(environment.find("PATH="), std::string::npos) << "the environment was read";
    EXPECT_EQ(environment.find(c.password), std::string::npos);
    program.request_stop();
    EXPECT_EQ(program.finish(), 0) << program.err();
  }
}

// After a few polls the password is only where the run keeps it for the
// next one: its one UTF-8 copy. No request URL (the percent-encoded GBK
// form), no GBK conversion, no buffer of libcurl is left holding it. The
// password differs in each form, and its UTF-8 form fits a string's own
// room (no heap block), as short passwords do.
TEST_F(HeadlessTest, AfterPollsThePasswordIsOnlyInTheRunsOwnCopy) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  // AddressSanitizer's shadow memory makes the child's mappings terabytes
  // large, too much to read whole; the plain build reads them.
  GTEST_SKIP() << "not under AddressSanitizer";
#endif
#endif
  ASSERT_TRUE(service.running());
  const std::string password = "Kq7密码Zx&#9w";
  ServiceContext account;
  account.base_url = service.base_url();
  ASSERT_TRUE(register_account(account, {"copies", password, "12345", ""}).succeeded);
  service.draw("cqssc");
  HeadlessProgram program(folder_and_service(data) + QStringList{"--user", "copies"},
                          {{"PLANDESK_PASSWORD", QString::fromStdString(password)}});
  ASSERT_TRUE(program.wait_for_output("共执行计划")) << program.err();
  for (int draw = 0; draw < 2; ++draw) {
    const std::size_t from = program.out().size();
    const std::string record = service.draw("cqssc");
    ASSERT_TRUE(program.wait_for_output("cqssc " + ServiceProcess::issue_of(record) + " ", from));
    ASSERT_TRUE(program.wait_for_output("共执行计划", from));
  }

  const std::string gbk = utf8_to_gbk(password);
  ASSERT_NE(gbk, password);
  ASSERT_NE(query_escape(gbk), gbk);
  // Held still while it is read: the next poll is seconds away, but a
  // moving process could show a form twice or not at all.
  ::kill(static_cast<pid_t>(program.pid()), SIGSTOP);
  const auto counts =
      testing::count_in_memory(static_cast<pid_t>(program.pid()), {password, gbk, query_escape(gbk)});
  ::kill(static_cast<pid_t>(program.pid()), SIGCONT);
  if (!counts) GTEST_SKIP() << "the kernel does not let this process read its child's memory";
  EXPECT_GE((*counts)[0], 1u) << "the run's own copy is found: the memory was read";
  EXPECT_LE((*counts)[0], 1u) << "UTF-8 copies";
  EXPECT_EQ((*counts)[1], 0u) << "GBK copies";
  EXPECT_EQ((*counts)[2], 0u) << "percent-encoded copies (request URLs)";

  program.request_stop();
  EXPECT_EQ(program.finish(), 0) << program.err();
}

TEST(Launcher, TheWindowProgramNeverSeesThePassword) {
  testing::TempDir files;
  QProcess program;
  QProcessEnvironment environment;
  environment.insert("PLANDESK_PASSWORD", "demo123");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", QString::fromStdString(files.path().string()));
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (qEnvironmentVariableIsSet(name)) environment.insert(name, qEnvironmentVariable(name));
  program.setProcessEnvironment(environment);
  program.start(PLANDESK_BINARY, {"--data-dir", QString::fromStdString((files.path() / "data").string()),
                                  "--service-url", "http://127.0.0.1:1"});
  ASSERT_TRUE(program.waitForStarted(60000));
  const std::string exe = "/proc/" + std::to_string(program.processId()) + "/exe";
  // The same process id once the launcher has handed over (and the new
  // program's environment is in place: exec sets it up after the switch).
  const auto handed_over = [&] {
    std::error_code error;
    return std::filesystem::read_symlink(exe, error).filename() == "plandesk-window" &&
           !environment_of(program.processId()).empty();
  };
  for (int i = 0; i < 60000 && !handed_over() && program.state() == QProcess::Running; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(handed_over()) << program.readAllStandardError().toStdString();
  const std::string shown = environment_of(program.processId());
  EXPECT_NE(shown.find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
  EXPECT_EQ(shown.find("PLANDESK_PASSWORD"), std::string::npos);
  EXPECT_EQ(shown.find("demo123"), std::string::npos);
  program.kill();
  program.waitForFinished(60000);
}

}  // namespace
}  // namespace plandesk
