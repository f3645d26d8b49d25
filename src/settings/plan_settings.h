#pragma once
// The plan-kind switches, cycles and bet counts of the settings tab, and
// their file "mcmpz.ini" in the data folder.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "lottery/plan_type.h"

namespace plandesk {

// The ten plan kinds that have settings of their own. The three five-digit
// games share the four ssc kinds.
enum class SettingsKind : std::size_t {
  ssc_single,
  ssc_size,
  ssc_two,
  ssc_three,
  pk10_first,
  pk10_second,
  pk10_third,
  x11x5_first,
  x11x5_second,
  x11x5_third,
};
inline constexpr std::size_t plan_kind_count = 10;

// Cycle and count are kept as typed; the dispatch reads their leading number.
struct KindSettings {
  bool enabled = false;
  std::string cycle;
  std::string count;
  bool operator==(const KindSettings&) const = default;
};

struct PlanSettings {
  std::array<KindSettings, plan_kind_count> kinds;

  KindSettings& operator[](SettingsKind kind) { return kinds[static_cast<std::size_t>(kind)]; }
  const KindSettings& operator[](SettingsKind kind) const { return kinds[static_cast<std::size_t>(kind)]; }
  bool operator==(const PlanSettings&) const = default;
};

inline constexpr std::string_view switch_on = "真";
inline constexpr std::string_view switch_off = "假";

// The section of the file whose kinds drive a lottery's plan types: the
// five-digit games share "ssc".
constexpr std::string_view settings_section(LotteryCode lottery) {
  return is_five_digit(lottery) ? std::string_view("ssc") : lottery_text(lottery);
}

// One kind's keys, in file order. Every kind starts switched on with a
// cycle of 3; `slot` is the slot of the plan types of its section that it
// drives.
struct KindKeys {
  SettingsKind kind;
  std::string_view section;
  int slot;
  std::string_view switch_key;
  std::string_view cycle_key;
  std::string_view count_key;  // empty: the kind has no bet count
  std::string_view count_default;
};

// The one table of which settings drive which plan types; the file's keys,
// the dispatch rows and the settings tab all follow it. The second 11x5
// position defaults to 5 bets, the two others to 6.
inline constexpr std::array<KindKeys, plan_kind_count> kind_keys = {{
    {SettingsKind::ssc_single, "ssc", 1, "后一定位开关", "后一定位周期", "后一定位注数", "5"},
    {SettingsKind::ssc_size, "ssc", 2, "后一大小开关", "后一大小周期", {}, {}},
    {SettingsKind::ssc_two, "ssc", 3, "后二开关", "后二周期", "后二注数", "50"},
    {SettingsKind::ssc_three, "ssc", 4, "后三定位开关", "后三周期", "后三注数", "500"},
    {SettingsKind::pk10_first, "pk10", 1, "PK第一名开关", "PK第一名周期", "PK第一名注数", "5"},
    {SettingsKind::pk10_second, "pk10", 2, "PK第二名开关", "PK第二名周期", "PK第二名注数", "5"},
    {SettingsKind::pk10_third, "pk10", 3, "PK第三名开关", "PK第三名周期", "PK第三名注数", "5"},
    {SettingsKind::x11x5_first, "11x5", 1, "11x5万位开关", "11x5万位周期", "11x5万位注数", "6"},
    {SettingsKind::x11x5_second, "11x5", 2, "11x5千位开关", "11x5千位周期", "11x5千位注数", "5"},
    {SettingsKind::x11x5_third, "11x5", 3, "11x5百位开关", "11x5百位周期", "11x5百位注数", "6"},
}};

constexpr const KindKeys& keys_of(SettingsKind kind) {
  return kind_keys[static_cast<std::size_t>(kind)];
}

// The settings kind whose switch, cycle and count drive a plan type.
constexpr SettingsKind settings_kind(PlanType type) {
  for (const KindKeys& row : kind_keys)
    if (row.section == settings_section(type.lottery()) && row.slot == type.slot()) return row.kind;
  return SettingsKind::ssc_single;  // not reached: every type has its row (checked below)
}

static_assert(
    [] {
      for (std::size_t i = 0; i < plan_kind_count; ++i)
        if (static_cast<std::size_t>(kind_keys[i].kind) != i) return false;
      for (const PlanType type : all_plan_types) {
        const KindKeys& row = keys_of(settings_kind(type));
        if (row.section != settings_section(type.lottery()) || row.slot != type.slot()) return false;
      }
      return true;
    }(),
    "kind_keys is in SettingsKind order and drives every plan type");

enum class SettingField { enabled, cycle, count };

struct SettingKey {
  std::string_view section;
  std::string_view key;
  SettingsKind kind;
  SettingField field;
  std::string_view default_value;  // what the default file holds
};

// The keys of the file in the order in which they are read and written, with
// their defaults, laid out from `kind_keys`: the one place the default file
// and the settings tab's initial texts come from.
extern const std::array<SettingKey, 29> setting_keys;

inline constexpr std::string_view settings_file_name = "mcmpz.ini";

// The big/small kind has no bet count.
constexpr bool kind_has_count(SettingsKind kind) {
  return !keys_of(kind).count_key.empty();
}

// The file written on the first start, GBK bytes (480 of them).
const std::string& default_settings_file();
// The settings that file holds.
PlanSettings default_plan_settings();

struct SettingsLoad {
  PlanSettings settings;
  std::string error;  // non-empty: the file could not be read or created; settings hold the defaults
  // The file was read but holds none of the 29 keys (another program's file,
  // random bytes): every kind reads as off, which the user should hear of.
  bool no_plan_settings = false;
};

// Reads the settings from data_dir/mcmpz.ini, writing the default file first
// when none exists (an existing file is never replaced, nor written to). A
// switch is on only for the exact text "真"; an absent key gives an unticked
// box or an empty text. A file larger than profile_size_limit is not read:
// the defaults are used and `error` says why.
SettingsLoad load_settings(const std::filesystem::path& data_dir);

struct SettingsSave {
  bool ok = true;
  std::string error;
  // Where an oversized settings file was kept when this save replaced it.
  std::filesystem::path set_aside;
};

// Writes the 29 keys into data_dir/mcmpz.ini, leaving every other line of the
// file as it is. The file is replaced atomically, so a failed save leaves the
// old file whole; an existing file that cannot be read is not overwritten.
// A file too large to read is kept under another name (`set_aside`) and the
// keys go into a new file: the user asked to save after being told the old
// one is unusable, and nothing of it is lost.
SettingsSave save_settings(const std::filesystem::path& data_dir, const PlanSettings& settings);

}  // namespace plandesk
