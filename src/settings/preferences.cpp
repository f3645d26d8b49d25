#include "settings/preferences.h"

#include <QSettings>
#include <QStringList>
#include <string>

#include "platform/atomic_replace.h"
#include "platform/error_text.h"
#include "platform/path_text.h"
#include "platform/private_files.h"
#include "settings/private_profile.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

// The file keeps a type's values under its stored code.
QString type_key(PlanType type, const char* name) {
  return QStringLiteral("type_%1/%2").arg(type.code()).arg(QString::fromLatin1(name));
}

QString path_text(const fs::path& path) {
  return QString::fromStdString(path_utf8(path));
}

QString quoted(const fs::path& path) {
  return QStringLiteral("“%1”").arg(path_text(path));
}

QString system_error(const std::error_code& error) {
  return QString::fromStdString(error_text(error));
}

// Only the texts this class writes count; anything else is a hand edit gone
// wrong and reads as the default.
bool read_switch(const QString& value, bool fallback) {
  const auto text = value.trimmed().toLower();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return fallback;
}

QString switch_text(bool on) {
  return on ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

Preferences::Preferences(const fs::path& data_dir, QObject* parent)
    : QObject(parent), file_(data_dir / preferences_file_name) {
  std::error_code ec;
  const auto status = fs::status(file_, ec);
  if (!fs::exists(status)) return;
  if (fs::is_directory(status)) {
    load_problem_ = QStringLiteral("无法读取文件%1：这是一个文件夹").arg(quoted(file_));
    return;
  }
  // Its size is known before QSettings sees it, so a file too large is
  // never read at all.
  std::optional<std::uintmax_t> size;
  {
    const FileReader reader(file_);
    if (!reader.is_open()) {
      unreadable_ = true;
      load_problem_ = QStringLiteral("无法读取文件%1：%2。它不会被覆盖。")
                          .arg(quoted(file_), system_error(reader.error()));
      return;
    }
    size = reader.size();
  }
  if (size && *size > profile_size_limit) {
    too_large_ = true;
    load_problem_ = QStringLiteral(
                        "文件%1过大（%2 字节，超过 1 MB），不是本程序写的文件，没有读取。"
                        "第一次保存提醒设置时，它将改名保留，不会丢失。")
                        .arg(quoted(file_))
                        .arg(static_cast<qint64>(*size));
    return;
  }
  const QSettings file(path_text(file_), QSettings::IniFormat);
  for (const QString& key : file.allKeys()) values_.insert(key, file.value(key));
}

QString Preferences::text(const QString& key) const {
  return values_.value(key).toString();
}

KindAlertPreferences Preferences::kind_alerts(PlanType type) const {
  KindAlertPreferences read;
  bool number = false;
  const int threshold = text(type_key(type, "miss_threshold")).trimmed().toInt(&number);
  if (number && threshold >= 0 && threshold <= largest_miss_threshold) read.miss_threshold = threshold;
  read.hit_alerts = read_switch(text(type_key(type, "hit_alerts")), read.hit_alerts);
  return read;
}

void Preferences::set_miss_threshold(PlanType type, int threshold) {
  if (threshold < 0 || threshold > largest_miss_threshold) return;
  write(type_key(type, "miss_threshold"), QString::number(threshold));
}

void Preferences::set_hit_alerts(PlanType type, bool on) {
  write(type_key(type, "hit_alerts"), switch_text(on));
}

bool Preferences::sound_enabled() const {
  return read_switch(text(QStringLiteral("alerts/sound")), true);
}

void Preferences::set_sound_enabled(bool on) {
  write(QStringLiteral("alerts/sound"), switch_text(on));
}

bool Preferences::follow_all_lotteries() const {
  return read_switch(text(QStringLiteral("feed/follow_all")), false);
}

void Preferences::set_follow_all_lotteries(bool on) {
  write(QStringLiteral("feed/follow_all"), switch_text(on));
}

QPoint Preferences::main_window_position() const {
  // QSettings writes "x,y" quoted and reads it back as one text; unquoted,
  // as a hand edit may leave it, it reads as a list of two.
  const QVariant value = values_.value(QStringLiteral("main_window/position"));
  const QStringList parts = value.typeId() == QMetaType::QStringList
                                ? value.toStringList()
                                : value.toString().split(QLatin1Char(','));
  if (parts.size() != 2) return default_main_window_position;
  bool x_number = false;
  bool y_number = false;
  const int x = parts[0].trimmed().toInt(&x_number);
  const int y = parts[1].trimmed().toInt(&y_number);
  if (!x_number || !y_number) return default_main_window_position;
  return {x, y};
}

void Preferences::set_main_window_position(QPoint position) {
  // One key, so a move is one write of the file.
  write(QStringLiteral("main_window/position"), QStringLiteral("%1,%2").arg(position.x()).arg(position.y()));
}

std::optional<std::int64_t> Preferences::last_alerted_plan(PlanType type) const {
  bool number = false;
  const auto id = text(type_key(type, "last_alerted_plan")).trimmed().toLongLong(&number);
  if (!number) return std::nullopt;
  return id;
}

void Preferences::set_last_alerted_plan(PlanType type, std::int64_t plan_id) {
  write(type_key(type, "last_alerted_plan"), QString::number(plan_id));
}

void Preferences::write(const QString& key, const QString& value) {
  const QVariant wanted(value);
  if (values_.value(key) == wanted) return;
  values_.insert(key, wanted);
  // At once, so that an alert raised just before a crash is not raised again.
  if (const auto failure = save()) {
    if (failure_reported_) return;
    failure_reported_ = true;
    emit write_failed(*failure);
    return;
  }
  failure_reported_ = false;
}

std::optional<QString> Preferences::save() {
  if (unreadable_) return QStringLiteral("文件%1无法读取，为免丢失其中的设置，没有覆盖它").arg(quoted(file_));
  fs::path aside;
  if (too_large_) {
    auto kept = keep_aside(file_);
    if (!kept.ok) return QString::fromStdString(kept.error);
    aside = std::move(kept.path);
  }
  const auto failed = [&](const QString& reason) {
    std::error_code ec;
    if (!aside.empty()) fs::remove(aside, ec);
    return std::optional<QString>(QStringLiteral("无法保存文件%1：%2").arg(quoted(file_), reason));
  };
  // A file QSettings creates gets what the umask allows, while one it
  // writes over keeps its permissions: so it writes into a file made
  // owner-only here, which then takes the real name at once, whole.
  const TemporaryFile temporary = make_temporary_beside(file_);
  if (!temporary.ok) return failed(system_error(temporary.error));
  std::error_code ec;
  bool written = false;
  {
    QSettings out(path_text(temporary.path), QSettings::IniFormat);
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) out.setValue(it.key(), it.value());
    out.sync();
    written = out.status() == QSettings::NoError;
  }
  if (!written) {
    fs::remove(temporary.path, ec);
    return failed(QStringLiteral("写入失败"));
  }
  if (const auto error = move_over(temporary.path, file_)) {
    fs::remove(temporary.path, ec);
    return failed(system_error(error));
  }
  if (too_large_) {
    too_large_ = false;
    emit kept_aside(path_text(aside));
  }
  return std::nullopt;
}

}  // namespace plandesk
