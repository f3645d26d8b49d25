// The ini reader and writer fed arbitrary file bytes. After a write that is
// accepted, the written key reads back as written and every other key reads
// as before, both from the profile that made the write and from a fresh one
// over the bytes it would save, as the next start reads them; a refused
// write leaves the bytes alone. The first input byte chooses the write, the
// rest is the file.

#include "settings/private_profile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "text/gbk.h"

namespace {

using namespace plandesk;
using namespace plandesk::fuzz;

struct Name {
  std::string section;  // UTF-8
  std::string key;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Every section and key name the file might hold, however its lines are
// read: lines end at CR or LF, a section name ends at "]" or at the line's
// end. Names that do not exist only read as absent before and after.
std::vector<Name> names_in(std::string_view file) {
  std::vector<Name> names;
  std::vector<std::string> sections = {""};
  std::size_t at = 0;
  while (at < file.size() && names.size() < 256) {
    std::size_t end = file.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view line = trim(file.substr(at, end - at));
    at = end + 1;
    if (line.starts_with('[')) {
      const std::string_view inner = line.substr(1);
      sections = {gbk_to_utf8(trim(inner)), gbk_to_utf8(trim(inner.substr(0, inner.find(']'))))};
    } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
      for (const auto& section : sections) names.push_back({section, gbk_to_utf8(trim(line.substr(0, eq)))});
    }
  }
  return names;
}

bool same_name(std::string_view a, std::string_view b) {
  return lower(trim(a)) == lower(trim(b));
}

struct Write {
  std::string section;
  std::string key;
  std::string value;
};

// Writes the program makes, with values that need quoting or are Chinese.
const std::array<Write, 8> fixed_writes = {{
    {"配置", "user", "demo"},
    {"配置", "upwd", " secret 1 "},
    {"ssc", "后一定位开关", "假"},
    {"ssc", "后一定位周期", "5"},
    {"pk10", "PK第一名注数", "\"3\""},
    {"11x5", "11x5百位开关", "真"},
    {"新段", "新键", ""},
    {"ssc", "new key", "'x'"},
}};

const std::array<std::string_view, 5> values = {"", "真", " padded ", "\"quoted\"", "a=b;c"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t selector = in.byte();
  const std::string file(in.rest());
  const std::vector<Name> names = names_in(file);

  Write write;
  if (selector < fixed_writes.size() || names.empty()) {
    write = fixed_writes[selector % fixed_writes.size()];
  } else {
    const Name& name = names[(selector - fixed_writes.size()) % names.size()];
    write = {name.section, name.key, std::string(values[selector % values.size()])};
  }

  PrivateProfile profile("/nonexistent/fuzz.ini", file);
  std::vector<std::optional<std::string>> before;
  for (const Name& name : names) before.push_back(profile.find(name.section, name.key));

  const ProfileStatus status = profile.write(write.section, write.key, write.value);
  if (!status.ok) {
    check(profile.bytes() == file, "a refused write leaves the file as it was");
    return 0;
  }
  const std::string saved = profile.bytes();
  const PrivateProfile reread("/nonexistent/fuzz.ini", saved);
  for (const PrivateProfile* reader : {static_cast<const PrivateProfile*>(&profile), &reread}) {
    const char* const where = reader == &profile ? "in memory: " : "in the saved bytes: ";
    const auto written = reader->find(write.section, write.key);
    check(written.has_value() && *written == write.value, "a written value reads back as written",
          where + written.value_or("(absent)") + "\nfile: " + saved);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const Name& name = names[i];
      if (same_name(name.section, write.section) && same_name(name.key, write.key)) continue;
      const auto now = reader->find(name.section, name.key);
      check(now == before[i], "a write leaves every other key as it was",
            where + name.section + "/" + name.key + ": " + before[i].value_or("(absent)") + " -> " +
                now.value_or("(absent)") + "\nfile: " + saved);
    }
  }
  return 0;
}
