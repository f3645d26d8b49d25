#pragma once
// What the headless tests share: plandesk-service on a free port with its
// own files, a data folder for the run, and the checks of the plan store a
// run left behind.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "support/service_process.h"
#include "support/temp_dir.h"

namespace plandesk {

inline const std::map<QString, QString> demo_password{{"PLANDESK_PASSWORD", "demo123"}};

// The numbers of a "[issue-numbers]" record.
std::string numbers_of(const std::string& record);

// A port of 127.0.0.1 that nothing listens on: bound, then given back.
int closed_port();

// `file` as SQLite takes a file name: UTF-8 on every platform.
std::string sqlite_name(const std::filesystem::path& file);

// The answer of PRAGMA integrity_check, "ok" for a whole store.
std::string integrity_of(const std::filesystem::path& file);

// The plans stored in `file`, 0 when it cannot be read.
std::int64_t plan_rows(const std::filesystem::path& file);

// The store a stopped program left: whole, usable, and no kind with more
// than its one open plan.
void expect_intact_store(const std::filesystem::path& data);

class HeadlessTest : public ::testing::Test {
 protected:
  QStringList folder_and_service(const std::filesystem::path& folder) const {
    return {"--service-url", QString::fromStdString(service.base_url()), "--data-dir",
            QString::fromStdString(folder.string())};
  }
  QStringList as_demo() const { return folder_and_service(data) + QStringList{"--user", "demo"}; }

  testing::TempDir service_files;
  testing::TempDir files;
  testing::ServiceProcess service{PLANDESK_SERVICE_BINARY, service_files.path()};
  std::filesystem::path data = files.path() / "data";
};

}  // namespace plandesk
