#pragma once
// The user's own preferences that "mcmpz.ini" has no keys for: the alerts
// of every plan type and whether they sound. They live in
// "plandesk-preferences.ini" in the data folder (UTF-8), so the plan
// settings file keeps its bytes. A missing, unreadable or hand-spoiled file
// gives the defaults and never stops the program.

#include <QSettings>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace plandesk {

inline constexpr std::string_view preferences_file_name = "plandesk-preferences.ini";

struct KindAlertPreferences {
  int miss_threshold = 3;  // misses in a row that alert; 0: off
  bool hit_alerts = false;
};

class Preferences {
 public:
  static constexpr int largest_miss_threshold = 99;

  explicit Preferences(const std::filesystem::path& data_dir);

  KindAlertPreferences kind_alerts(int type_code) const;
  void set_miss_threshold(int type_code, int threshold);
  void set_hit_alerts(int type_code, bool on);

  bool sound_enabled() const;
  void set_sound_enabled(bool on);

  // The newest plan an alert was raised for, so that no plan alerts twice,
  // not even after a restart.
  std::optional<std::int64_t> last_alerted_plan(int type_code) const;
  void set_last_alerted_plan(int type_code, std::int64_t plan_id);

 private:
  void write(const QString& key, const QVariant& value);

  mutable QSettings file_;
};

}  // namespace plandesk
