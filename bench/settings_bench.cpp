// Reading the settings from files near the size bound: the look-ups of all
// 29 keys should cost about one pass over the file, however it is filled.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/plan_settings.h"

namespace {

namespace fs = std::filesystem;

// A data folder holding a settings file of `filler` (repeated to 1 MB)
// followed by the default keys.
class SettingsFolder {
 public:
  explicit SettingsFolder(const std::string& filler) {
    std::string name = (fs::temp_directory_path() / "plandesk-bench-XXXXXX").string();
    if (::mkdtemp(name.data())) path_ = name;
    std::string bytes;
    const auto& keys = plandesk::default_settings_file();
    while (bytes.size() + filler.size() + keys.size() <= 1024 * 1024) bytes += filler;
    bytes += keys;
    std::ofstream(path_ / std::string(plandesk::settings_file_name), std::ios::binary) << bytes;
  }
  ~SettingsFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void load_settings_of_1mb(benchmark::State& state, const std::string& filler) {
  const SettingsFolder folder(filler);
  for (auto _ : state) benchmark::DoNotOptimize(plandesk::load_settings(folder.path()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1024 * 1024);
}

void save_settings_into_1mb(benchmark::State& state) {
  const SettingsFolder folder("\n");
  const auto settings = plandesk::default_plan_settings();
  for (auto _ : state) benchmark::DoNotOptimize(plandesk::save_settings(folder.path(), settings));
}

BENCHMARK_CAPTURE(load_settings_of_1mb, newlines, std::string("\n"));
BENCHMARK_CAPTURE(load_settings_of_1mb, keys, std::string("[x]\r\nkey=value\r\n"));
BENCHMARK(save_settings_into_1mb);

}  // namespace

BENCHMARK_MAIN();
