#pragma once
// What the tests of the built program share: a home and a folder for its
// output, and the environment it runs with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/program_process.h"
#include "support/temp_dir.h"

namespace plandesk {

class ProgramTest : public ::testing::Test {
 protected:
  // `x_display`, when given, is put in DISPLAY.
  std::map<std::string, std::string> env(bool display, const std::string& x_display = {}) const {
    std::map<std::string, std::string> e = testing::program_environment(home.path());
    if (display) e["QT_QPA_PLATFORM"] = "offscreen";
    if (!x_display.empty()) e["DISPLAY"] = x_display;
    // A sanitized build's program writes its reports where the suite's
    // run looks for them.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* value = std::getenv(name)) e[name] = value;
    return e;
  }
  testing::TempDir home;
  testing::TempDir files;
};

}  // namespace plandesk
