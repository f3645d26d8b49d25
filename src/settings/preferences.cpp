#include "settings/preferences.h"

namespace plandesk {
namespace {

QString type_key(int type_code, const char* name) {
  return QStringLiteral("type_%1/%2").arg(type_code).arg(QString::fromLatin1(name));
}

// Only the texts this class writes count; anything else is a hand edit gone
// wrong and reads as the default.
bool read_switch(const QSettings& file, const QString& key, bool fallback) {
  const auto text = file.value(key).toString().trimmed().toLower();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return fallback;
}

}  // namespace

Preferences::Preferences(const std::filesystem::path& data_dir)
    : file_(QString::fromStdString((data_dir / preferences_file_name).string()), QSettings::IniFormat) {}

KindAlertPreferences Preferences::kind_alerts(int type_code) const {
  KindAlertPreferences read;
  bool number = false;
  const int threshold =
      file_.value(type_key(type_code, "miss_threshold")).toString().trimmed().toInt(&number);
  if (number && threshold >= 0 && threshold <= largest_miss_threshold) read.miss_threshold = threshold;
  read.hit_alerts = read_switch(file_, type_key(type_code, "hit_alerts"), read.hit_alerts);
  return read;
}

void Preferences::set_miss_threshold(int type_code, int threshold) {
  if (threshold < 0 || threshold > largest_miss_threshold) return;
  write(type_key(type_code, "miss_threshold"), threshold);
}

void Preferences::set_hit_alerts(int type_code, bool on) {
  write(type_key(type_code, "hit_alerts"), on ? QStringLiteral("true") : QStringLiteral("false"));
}

bool Preferences::sound_enabled() const {
  return read_switch(file_, QStringLiteral("alerts/sound"), true);
}

void Preferences::set_sound_enabled(bool on) {
  write(QStringLiteral("alerts/sound"), on ? QStringLiteral("true") : QStringLiteral("false"));
}

std::optional<std::int64_t> Preferences::last_alerted_plan(int type_code) const {
  bool number = false;
  const auto id =
      file_.value(type_key(type_code, "last_alerted_plan")).toString().trimmed().toLongLong(&number);
  if (!number) return std::nullopt;
  return id;
}

void Preferences::set_last_alerted_plan(int type_code, std::int64_t plan_id) {
  write(type_key(type_code, "last_alerted_plan"), QString::number(plan_id));
}

void Preferences::write(const QString& key, const QVariant& value) {
  file_.setValue(key, value);
  // At once, so that an alert raised just before a crash is not raised again.
  file_.sync();
}

}  // namespace plandesk
