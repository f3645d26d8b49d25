// Where the workbook library keeps the rows while it writes: beside the
// workbook, on the disk it is written to, never in the system's temporary
// folder. The library does not check its writes there, so only a disk it
// shares with the workbook makes a full disk fail the export rather than
// cut it short. The library removes its files' names at once; an open
// file's link in /proc still names its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/plans_workbook.h"
#include "store_fixture.h"

namespace plandesk::testing {
namespace {

namespace fs = std::filesystem;

// The folders of this process's open files whose names are gone.
std::vector<fs::path> folders_of_removed_open_files() {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    const std::string removed = " (deleted)";
    if (error || !target.ends_with(removed)) continue;
    folders.push_back(fs::path(target.substr(0, target.size() - removed.size())).parent_path());
  }
  return folders;
}

class WorkbookTemporaries : public StoreTest {};

TEST_F(WorkbookTemporaries, LieBesideTheWorkbook) {
  ASSERT_TRUE(store_
                  ->transaction([&] {
                    for (int i = 0; i < 1500; ++i)
                      if (!store_->open_plan(NewPlan{type_of(5001), i, i + 2, "01,02,03", std::nullopt}).ok)
                        return StoreStatus{false, "open failed"};
                    return StoreStatus{};
                  })
                  .ok);
  const fs::path folder = dir_.path() / "exports";
  fs::create_directory(folder);
  const std::vector<PlanType> types{type_of(5001)};

  std::vector<fs::path> seen;
  const auto written =
      write_plans_workbook(*store_, types, folder / "plans.xlsx", "全部",
                           {{}, [&](std::int64_t) { seen = folders_of_removed_open_files(); }});
  ASSERT_TRUE(written.status.ok) << written.status.error;
  ASSERT_FALSE(seen.empty()) << "the library kept no file of its own while writing";
  for (const auto& f : seen) EXPECT_TRUE(fs::equivalent(f, folder)) << f;
}

}  // namespace
}  // namespace plandesk::testing
