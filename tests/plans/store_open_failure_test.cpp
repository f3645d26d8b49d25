// A store that cannot be opened: whether the cause may pass (a full disk, a
// lock held by another program), so that a restart later can succeed, or
// stays until the folder is mended. Nothing of the old store is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "plans/file_size_limit.h"
#include "plans/plan_store.h"
#include "plans/store_fixture.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

namespace fs = std::filesystem;

// A store file as older versions wrote it (no plan_day column), with a
// rollback journal and one plan.
void write_old_store(const fs::path& file) {
  ASSERT_EQ(run_sql(file,
                    "CREATE TABLE jihua (id INTEGER PRIMARY KEY AUTOINCREMENT, qihao1 INTEGER, qihao2 "
                    "INTEGER, zjqihao TEXT, kjh TEXT, ych TEXT, jieguo TEXT, type INTEGER, yctime TEXT);"
                    "INSERT INTO jihua(qihao1, qihao2, ych, jieguo, type, yctime) "
                    "VALUES (51, 53, '01234', '等开', 1001, '2026-03-01 09:30:00');"),
            "");
}

// Holds the exclusive lock of the file, as another program writing to it.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& file) {
    const std::u8string name = file.u8string();
    EXPECT_EQ(sqlite3_open(reinterpret_cast<const char*>(name.c_str()), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~HeldLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

TEST(StoreOpenFailure, TellsWhetherTheCauseMayPass) {
  struct Case {
    const char* what;
    const char* folder;  // the data folder, inside the test's own
    // Prepares the test's folder and returns what must be held while the
    // store is opened.
    std::function<std::shared_ptr<void>(const fs::path& dir, const fs::path& data)> prepare;
    bool may_pass;
    std::size_t rows_kept;  // the plans the store holds once the cause has passed
    bool fills_the_disk = false;
  } cases[] = {
      {"the data folder is a regular file", "data",
       [](const fs::path&, const fs::path& data) {
         std::ofstream(data) << "not a folder";
         return nullptr;
       },
       false, 0},
      {"the data folder lies under a regular file", "file/data",
       [](const fs::path& dir, const fs::path&) {
         std::ofstream(dir / "file") << "not a folder";
         return nullptr;
       },
       false, 0},
      {"another program holds the store locked", "data",
       [](const fs::path&, const fs::path& data) {
         fs::create_directories(data);
         write_old_store(data / "mcmcsjk.mdb");
         return std::make_shared<HeldLock>(data / "mcmcsjk.mdb");
       },
       true, 1},
      {"a full disk when the store is made", "data",
       [](const fs::path&, const fs::path& data) {
         fs::create_directories(data);
         return std::make_shared<FileSizeLimit>(0);
       },
       true, 0, true},
      {"a full disk when an older store takes its new column", "data",
       [](const fs::path&, const fs::path& data) {
         fs::create_directories(data);
         write_old_store(data / "mcmcsjk.mdb");
         return std::make_shared<FileSizeLimit>(0);
       },
       true, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fills_the_disk && !FileSizeLimit::available()) continue;
    TempDir dir;
    const fs::path data = dir.path() / c.folder;
    OpenStoreResult opened;
    {
      const auto held = c.prepare(dir.path(), data);
      opened = open_store(data);
    }
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error, "");
    EXPECT_EQ(opened.may_pass, c.may_pass) << opened.error;
    EXPECT_TRUE(opened.set_aside.empty());
    if (!c.may_pass) continue;
    // Once the cause has passed, the store opens with what it held.
    const OpenStoreResult again = open_store(data);
    ASSERT_TRUE(again.store) << again.error;
    EXPECT_TRUE(again.set_aside.empty()) << "a store that failed for a passing cause is never set aside";
    EXPECT_FALSE(fs::exists(data / "mcmcsjk.mdb.creating")) << "a half-made store was left";
    EXPECT_EQ(table_rows(data / "mcmcsjk.mdb").size(), c.rows_kept);
  }
}

}  // namespace
}  // namespace plandesk::testing
