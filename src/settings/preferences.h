#pragma once
// The user's own preferences that "mcmpz.ini" has no keys for: the alerts
// of every plan type and whether they sound, and where the main window was
// left. They live in
// "plandesk-preferences.ini" in the data folder (UTF-8), so the plan
// settings file keeps its bytes. A missing, unreadable or hand-spoiled file
// gives the defaults and never stops the program.
//
// The file is read once, into memory; each real change writes it again
// (a value set to what it already is writes nothing), atomically and
// readable by the owner only, like every file of the data folder. A file
// over the ini files' size limit (1 MB) is not read: the defaults hold, and
// the first change keeps its bytes as "plandesk-preferences.ini.too-large"
// before a new file takes its name. A file that exists but cannot be read
// is never replaced. A write that fails is reported once; the values stay
// in force for the rest of the run.

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "lottery/plan_type.h"

namespace plandesk {

inline constexpr std::string_view preferences_file_name = "plandesk-preferences.ini";

// The miss run that alerts until the user chooses another: the one default
// of the program, the alert rules take whatever the preferences say.
inline constexpr int default_miss_threshold = 3;

// Where the main window opens until the user has moved it.
inline constexpr QPoint default_main_window_position{50, 50};

struct KindAlertPreferences {
  int miss_threshold = default_miss_threshold;  // misses in a row that alert; 0: off
  bool hit_alerts = false;
};

class Preferences : public QObject {
  Q_OBJECT
 public:
  static constexpr int largest_miss_threshold = 99;

  explicit Preferences(const std::filesystem::path& data_dir, QObject* parent = nullptr);

  // Why the file was not read, for the user; empty when it was read or
  // there was none.
  const QString& load_problem() const { return load_problem_; }

  KindAlertPreferences kind_alerts(PlanType type) const;
  void set_miss_threshold(PlanType type, int threshold);
  void set_hit_alerts(PlanType type, bool on);

  bool sound_enabled() const;
  void set_sound_enabled(bool on);
  // "后台跟踪全部彩种": every lottery with a kind switched on is followed,
  // not only the one on screen. Off unless the user switches it on.
  bool follow_all_lotteries() const;
  void set_follow_all_lotteries(bool on);

  // The top-left corner the main window was left at, on the desktop's
  // coordinates (which a second screen can make negative).
  QPoint main_window_position() const;
  void set_main_window_position(QPoint position);

  // The newest plan an alert was raised for, so that no plan alerts twice,
  // not even after a restart.
  std::optional<std::int64_t> last_alerted_plan(PlanType type) const;
  void set_last_alerted_plan(PlanType type, std::int64_t plan_id);

 signals:
  // A change could not be saved. Sent for the first failure only, and again
  // only after a save has worked in between, so a file that stays
  // unwritable is one report however many changes follow.
  void write_failed(const QString& reason);
  // The first change replaced a file too large to read; its bytes are kept
  // under `path`.
  void kept_aside(const QString& path);

 private:
  QString text(const QString& key) const;
  void write(const QString& key, const QString& value);
  // Writes every value to the file; the reason for the user when it fails.
  std::optional<QString> save();

  std::filesystem::path file_;
  QMap<QString, QVariant> values_;  // the file's keys, with the changes made since
  QString load_problem_;
  bool too_large_ = false;   // not read; kept aside before the first save
  bool unreadable_ = false;  // exists but could not be read: never replaced
  bool failure_reported_ = false;
};

}  // namespace plandesk
