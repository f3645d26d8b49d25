#pragma once
// A fresh data folder for each test of its lock; shared by the files of
// every platform, whose cases are one suite.

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace plandesk {

class DataFolderLockTest : public ::testing::Test {
 protected:
  testing::TempDir folder;
};

}  // namespace plandesk
