/*
 * Lays the 29 file keys out from kind_keys, builds the default file from them, and turns a
 * PrivateProfile into PlanSettings and back. Loading writes the default file when none exists and
 * otherwise only reads. Saving loads the current file, writes every key into it and saves it
 * whole, so its other lines stay. A file too large to load is linked aside first and replaced by
 * one holding only the keys.
 */
#include "settings/plan_settings.h"

#include <algorithm>
#include <system_error>

#include "settings/private_profile.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

using F = SettingField;

// Each section line followed by its keys, in table order, every line ended
// by "\r\n".
std::string default_file_utf8() {
  std::string text;
  std::string_view section;
  for (const auto& key : setting_keys) {
    // The section starts empty, so the first key opens with its header; a new header follows each
    // change of section, one per section because kind_keys groups its rows.
    if (key.section != section) {
      section = key.section;
      text.append("[").append(section).append("]\r\n");
    }
    text.append(key.key).append("=").append(key.default_value).append("\r\n");
  }
  return text;
}

PlanSettings read_all(const PrivateProfile& profile) {
  PlanSettings settings;
  for (const auto& key : setting_keys) {
    auto value = profile.read(key.section, key.key);
    auto& kind = settings[key.kind];
    switch (key.field) {
      case F::enabled:
        // Any other text leaves the kind off, including the empty text an absent key reads as.
        kind.enabled = value == switch_on;
        break;
      case F::cycle:
        kind.cycle = std::move(value);
        break;
      case F::count:
        kind.count = std::move(value);
        break;
    }
  }
  return settings;
}

// The save failed: the old file is still under its own name, and the second
// name is not needed.
void drop_aside(const fs::path& aside) {
  std::error_code ec;
  if (!aside.empty()) fs::remove(aside, ec);
}

}  // namespace

const std::array<SettingKey, 29> setting_keys = [] {
  std::array<SettingKey, 29> keys{};
  // Three keys per kind, or two without a count: 10 kinds give 20 switch and cycle keys, plus 9
  // counts (not the big/small kind), so 29.
  std::size_t at = 0;
  for (const KindKeys& row : kind_keys) {
    keys[at++] = {row.section, row.switch_key, row.kind, F::enabled, switch_on};
    keys[at++] = {row.section, row.cycle_key, row.kind, F::cycle, "3"};
    if (!row.count_key.empty())
      keys[at++] = {row.section, row.count_key, row.kind, F::count, row.count_default};
  }
  return keys;
}();

const std::string& default_settings_file() {
  static const std::string bytes = utf8_to_gbk(default_file_utf8());
  return bytes;
}

PlanSettings default_plan_settings() {
  // The default file is parsed in memory under an empty path, so the defaults come from the very
  // bytes the file gets.
  return read_all(PrivateProfile({}, default_settings_file()));
}

SettingsLoad load_settings(const fs::path& data_dir) {
  const auto file = data_dir / settings_file_name;
  std::error_code ec;
  // With symlink_status, a link counts as existing even when it is dangling, and it is not written
  // over.
  if (!fs::exists(fs::symlink_status(file, ec))) {
    fs::create_directories(data_dir, ec);
    const auto written = write_file_atomically(file, default_settings_file());
    return {default_plan_settings(), written.error};
  }
  auto loaded = PrivateProfile::load(file);
  if (!loaded.profile) return {default_plan_settings(), loaded.error};
  // Checked with find, since read cannot tell an absent key from an empty value.
  const bool no_plan_settings = std::none_of(
      setting_keys.begin(), setting_keys.end(),
      [&](const SettingKey& key) { return loaded.profile->find(key.section, key.key).has_value(); });
  return {read_all(*loaded.profile), {}, no_plan_settings};
}

SettingsSave save_settings(const fs::path& data_dir, const PlanSettings& settings) {
  const auto file = data_dir / settings_file_name;
  auto loaded = PrivateProfile::load(file);
  fs::path aside;
  if (!loaded.profile && loaded.too_large) {
    auto kept = keep_aside(file);
    if (!kept.ok) return {false, kept.error, {}};
    aside = std::move(kept.path);
    // An empty profile under the same path: the save writes only the 29 keys, in place of the file
    // kept aside.
    loaded.profile.emplace(file, std::string());
  }
  if (!loaded.profile) return {false, loaded.error, {}};
  auto& profile = *loaded.profile;
  for (const auto& key : setting_keys) {
    const auto& kind = settings[key.kind];
    std::string_view value;
    switch (key.field) {
      case F::enabled:
        value = kind.enabled ? switch_on : switch_off;
        break;
      case F::cycle:
        value = kind.cycle;
        break;
      case F::count:
        value = kind.count;
        break;
    }
    if (auto written = profile.write(key.section, key.key, value); !written.ok) {
      drop_aside(aside);
      return {false, written.error, {}};
    }
  }
  const auto saved = profile.save();
  if (!saved.ok) {
    drop_aside(aside);
    return {false, saved.error, {}};
  }
  return {true, {}, aside};
}

}  // namespace plandesk
