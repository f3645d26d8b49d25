/*
 * Reads and writes the saved login through PrivateProfile, always loading with Secrecy::secret.
 * Reading copies the two keys out with take and reports an oversized file through unusable.
 * save_credentials and update_saved_password change keys in the loaded profile and call save only
 * when every write succeeded.
 */
#include "account/saved_credentials.h"

#include <optional>

#include "text/secret.h"

namespace plandesk {
namespace {

constexpr std::string_view section = "配置";

// A short value is copied rather than moved out, and the copy it leaves
// is wiped.
std::string take(std::optional<std::string> value) {
  if (!value) return {};
  std::string taken = std::move(*value);
  wipe(*value);
  return taken;
}

}  // namespace

SavedCredentials read_saved_credentials(const std::filesystem::path& file, std::string* unusable) {
  const ProfileLoad load = PrivateProfile::load(file, Secrecy::secret);
  if (load.too_large && unusable)
    *unusable = "保存的登录信息无法使用，请重新输入账号和密码。\n" + load.error +
                "；登录后也不会改写它，删除或移走它之后，下次登录会重新保存。";
  if (!load.profile) return {};
  return {take(load.profile->find(section, "user")), take(load.profile->find(section, "upwd"))};
}

ProfileStatus save_credentials(const std::filesystem::path& file, const SavedCredentials& credentials) {
  ProfileLoad load = PrivateProfile::load(file, Secrecy::secret);
  if (!load.profile) return {false, load.error};
  PrivateProfile& profile = *load.profile;
  ProfileStatus written = profile.write(section, "user", credentials.user_name);
  // upwd is written only if user was written; on any failed write that status is returned and save
  // is never called, so the file on disk is unchanged.
  if (written.ok) written = profile.write(section, "upwd", credentials.password);
  return written.ok ? profile.save() : written;
}

ProfileStatus update_saved_password(const std::filesystem::path& file, std::string_view user_name,
                                    std::string_view new_password) {
  ProfileLoad load = PrivateProfile::load(file, Secrecy::secret);
  if (!load.profile) return {false, load.error};
  PrivateProfile& profile = *load.profile;
  // A missing user key reads as nullopt, which never equals a name, so nothing is written; a file
  // naming "user1" is left alone when "user2" changes the password.
  if (profile.find(section, "user") != std::optional<std::string>(user_name)) return {};
  const ProfileStatus written = profile.write(section, "upwd", new_password);
  return written.ok ? profile.save() : written;
}

}  // namespace plandesk
