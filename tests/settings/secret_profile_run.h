#pragma once
// One run of the saved login's file through a profile under a watch of
// freed memory: reading it, looking the password up, replacing it twice,
// adding a key and saving. Shared by the cases of every platform.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/private_profile.h"
#include "support/freed_memory.h"
#include "text/gbk.h"
#include "text/secret.h"

namespace plandesk {

inline constexpr std::string_view secret_marker = "Qz8mW3xK";

// Values longer than a string holds in itself, so every copy is on the
// heap, with GBK characters, so the conversions run; the password comes
// first, so the buffers a growing read outgrows hold it.
inline std::string secret_profile_bytes() {
  std::string bytes = utf8_to_gbk("[配置]\r\nupwd=旧密码Qz8mW3xK-first\r\n");
  for (int i = 0; i < 200; ++i) bytes += "; a comment to make the file longer than a first guess\r\n";
  return bytes;
}

struct SecretProfileRun {
  bool read_back = false;
  bool saved = false;
  int copies = 0;  // freed blocks that held the marker
  bool new_values_read_back = false;
};

inline SecretProfileRun run_secret_profile(const std::filesystem::path& file, Secrecy secrecy) {
  SecretProfileRun run;
  {
    testing::FreedMemoryWatch watch(secret_marker);
    {
      auto loaded = PrivateProfile::load(file, secrecy);
      if (loaded.profile) {
        PrivateProfile& profile = *loaded.profile;
        std::optional<std::string> found = profile.find("配置", "upwd");
        run.read_back = found == "旧密码Qz8mW3xK-first";
        if (found) wipe(*found);
        run.saved = profile.write("配置", "upwd", "新密码Qz8mW3xK-second").ok &&
                    profile.write("配置", "upwd", "新密码Qz8mW3xK-third").ok &&
                    profile.write("其他", "upwd", "新密码Qz8mW3xK-added").ok && profile.save().ok;
      }
    }
    run.copies = watch.blocks_with_marker();
  }
  const auto after = PrivateProfile::load(file);
  run.new_values_read_back = after.profile && after.profile->find("配置", "upwd") == "新密码Qz8mW3xK-third" &&
                             after.profile->find("其他", "upwd") == "新密码Qz8mW3xK-added";
  return run;
}

}  // namespace plandesk
