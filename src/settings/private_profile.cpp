#include "settings/private_profile.h"

#include <algorithm>
#include <cstring>

#include "platform/atomic_replace.h"
#include "platform/error_text.h"
#include "platform/path_text.h"
#include "platform/private_files.h"
#include "text/gbk.h"
#include "text/secret.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool is_quote(char c) {
  return c == '"' || c == '\'';
}

bool quoted(std::string_view s) {
  return s.size() >= 2 && is_quote(s.front()) && s.front() == s.back();
}

// ASCII letters folded to lower case, stepping over GBK double-byte
// characters, whose second byte may be an ASCII letter.
std::string fold_gbk(std::string_view gbk) {
  std::string out(gbk);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t length = gbk_char_length(std::string_view(out).substr(i));
    if (length == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    i += length;
  }
  return out;
}

// The name a caller asks for, in the file's folded form; nullopt when GBK
// cannot hold it, so no such name can be in the file.
std::optional<std::string> wanted_name(std::string_view utf8) {
  if (!fits_gbk(utf8)) return std::nullopt;
  return fold_gbk(utf8_to_gbk(trim(utf8)));
}

// Position of an ASCII byte in GBK text, stepping over double-byte
// characters, whose second byte may look like "]".
std::size_t find_gbk(std::string_view gbk, char wanted) {
  for (std::size_t i = 0; i < gbk.size(); i += gbk_char_length(gbk.substr(i)))
    if (gbk[i] == wanted) return i;
  return std::string_view::npos;
}

// The name of a section line ("[name]"), nullopt for any other line.
std::optional<std::string_view> section_name(std::string_view content) {
  content = trim(content);
  if (content.empty() || content.front() != '[') return std::nullopt;
  const auto inner = content.substr(1);
  return trim(inner.substr(0, find_gbk(inner, ']')));
}

struct KeyLine {
  std::string_view name;
  std::string_view value;
};

// A key line ("name=value"); nullopt for section, comment and other lines.
// "=" (0x3D) never occurs inside a GBK double-byte character.
std::optional<KeyLine> key_line(std::string_view content) {
  content = trim(content);
  if (content.empty() || content.front() == '[' || content.front() == ';') return std::nullopt;
  const auto eq = content.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{trim(content.substr(0, eq)), trim(content.substr(eq + 1))};
}

// A value that would not read back as typed.
bool needs_quotes(std::string_view value) {
  return !value.empty() && (is_blank(value.front()) || is_blank(value.back()) || quoted(value));
}

bool has_line_break(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string describe(const fs::path& file) {
  return "“" + path_utf8(file) + "”";
}

std::string too_large_error(const fs::path& file, std::uintmax_t size) {
  return "文件" + describe(file) + "过大（" + std::to_string(size) +
         " 字节，超过 1 MB），不是本程序写的文件，没有读取";
}

}  // namespace

ProfileLoad PrivateProfile::load(const fs::path& file, Secrecy secrecy) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (!fs::exists(status)) return {PrivateProfile(file, {}, secrecy), {}};
  if (fs::is_directory(status)) return {std::nullopt, "无法读取文件" + describe(file) + "：这是一个文件夹"};
  FileReader reader(file);
  if (!reader.is_open())
    return {std::nullopt, "无法读取文件" + describe(file) + "：" + error_text(reader.error())};
  const std::uintmax_t size = reader.size().value_or(0);
  if (size > profile_size_limit) return {std::nullopt, too_large_error(file, size), true};
  // Read straight into one buffer a byte longer than the file, so that the
  // read finding its end needs no more room: no reallocation leaves a copy
  // of the bytes behind. A file that grew since (or whose size the system
  // does not tell) moves to a bigger buffer, the old one overwritten first.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // A file that grows while it is read is held to the same bound.
      if (got > profile_size_limit) {
        wipe(bytes);
        return {std::nullopt, too_large_error(file, got), true};
      }
      std::string bigger(std::min<std::size_t>(bytes.size() * 2, profile_size_limit + 1), '\0');
      std::memcpy(bigger.data(), bytes.data(), got);
      wipe(bytes);
      bytes.swap(bigger);
    }
    const FileRead read = reader.read(bytes.data() + got, bytes.size() - got);
    if (!read.ok) {
      wipe(bytes);
      return {std::nullopt, "无法读取文件" + describe(file) + "：" + error_text(read.error)};
    }
    if (read.count == 0) break;
    got += read.count;
  }
  bytes.resize(got);  // shorter: stays where it is
  return {PrivateProfile(file, std::move(bytes), secrecy), {}};
}

PrivateProfile::PrivateProfile(fs::path file, std::string gbk_bytes, Secrecy secrecy)
    : file_(std::move(file)), secrecy_(secrecy), bytes_(std::move(gbk_bytes)) {
  index();
}

PrivateProfile::~PrivateProfile() {
  if (secrecy_ != Secrecy::secret) return;
  wipe(bytes_);
  for (auto& [line, content] : replaced_) wipe(content);
  for (std::string& content : added_) wipe(content);
}

void PrivateProfile::index() {
  const std::string_view bytes = bytes_;
  Section* section = nullptr;  // the section the current line is in; null outside a first one
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    Line line;
    line.begin = pos;
    const auto brk = bytes.find_first_of("\r\n", pos);
    line.content_end = brk == std::string_view::npos ? bytes.size() : brk;
    line.end = line.content_end;
    if (line.end < bytes.size()) line.end += bytes.compare(line.end, 2, "\r\n") == 0 ? 2u : 1u;
    const LineRef ref = lines_.size();
    lines_.push_back(line);
    pos = line.end;

    const auto text = bytes.substr(line.begin, line.content_end - line.begin);
    if (const auto name = section_name(text)) {
      const auto [it, first] = sections_.try_emplace(fold_gbk(*name), Section{ref, {}});
      section = first ? &it->second : nullptr;
    } else if (section && !trim(text).empty()) {
      section->tail = ref;
      if (const auto key = key_line(text)) section->keys.try_emplace(fold_gbk(key->name), ref);
    }
  }
}

std::string_view PrivateProfile::content(LineRef line) const {
  if (line > lines_.size()) return added_[line - lines_.size() - 1];
  if (const auto it = replaced_.find(line); it != replaced_.end()) return it->second;
  const auto& l = lines_[line];
  return std::string_view(bytes_).substr(l.begin, l.content_end - l.begin);
}

PrivateProfile::LineRef PrivateProfile::add_line_after(LineRef anchor, std::string content) {
  added_.push_back(std::move(content));
  const LineRef ref = lines_.size() + added_.size();
  added_after_[anchor].push_back(ref);
  return ref;
}

std::optional<std::string> PrivateProfile::find(std::string_view section, std::string_view key) const {
  const auto wanted_section = wanted_name(section);
  const auto wanted_key = wanted_name(key);
  if (!wanted_section || !wanted_key) return std::nullopt;
  const auto found_section = sections_.find(*wanted_section);
  if (found_section == sections_.end()) return std::nullopt;
  const auto found_key = found_section->second.keys.find(*wanted_key);
  if (found_key == found_section->second.keys.end()) return std::nullopt;
  const auto line = key_line(content(found_key->second));
  if (!line) return std::nullopt;
  auto value = line->value;
  if (quoted(value)) value = value.substr(1, value.size() - 2);
  return gbk_to_utf8(value);
}

std::string PrivateProfile::read(std::string_view section, std::string_view key) const {
  return find(section, key).value_or(std::string());
}

ProfileStatus PrivateProfile::write(std::string_view section, std::string_view key, std::string_view value) {
  key = trim(key);
  section = trim(section);
  // A key starting with ";" or "[" would read back as a comment or a section.
  if (key.empty() || key.front() == ';' || key.front() == '[' || key.find('=') != std::string_view::npos ||
      has_line_break(key) || !fits_gbk(key))
    return {false, "设置项名称无效：" + std::string(key)};
  if (section.find(']') != std::string_view::npos || has_line_break(section) || !fits_gbk(section))
    return {false, "设置段名称无效：" + std::string(section)};
  if (has_line_break(value)) return {false, "设置值不能包含换行：" + std::string(key)};
  // GBK would turn such a character into "?", and the value would not come
  // back as typed.
  if (!fits_gbk(value)) return {false, "设置值含有无法保存的字符：" + std::string(key)};

  // Built in one buffer of its final size: the value may be a password,
  // and its only other copy is wiped.
  const bool quotes = needs_quotes(value);
  const std::string gbk_key = utf8_to_gbk(key);
  std::string gbk_value = utf8_to_gbk(value);
  std::string new_line;
  new_line.reserve(gbk_key.size() + gbk_value.size() + 3);
  new_line.append(gbk_key).append("=");
  if (quotes) new_line.append("\"");
  new_line.append(gbk_value);
  if (quotes) new_line.append("\"");
  wipe(gbk_value);
  auto found_section = sections_.find(*wanted_name(section));
  if (found_section == sections_.end()) {
    // A missing section goes at the end of the file.
    const LineRef header = add_line_after(lines_.size(), "[" + utf8_to_gbk(section) + "]");
    found_section = sections_.emplace(*wanted_name(section), Section{header, {}}).first;
  }
  Section& target = found_section->second;
  const auto folded_key = *wanted_name(key);
  if (const auto found_key = target.keys.find(folded_key); found_key != target.keys.end()) {
    std::string& slot = found_key->second > lines_.size() ? added_[found_key->second - lines_.size() - 1]
                                                          : replaced_[found_key->second];
    // The assignment would free the value written before as it is.
    wipe(slot);
    slot = std::move(new_line);
    return {};
  }
  target.keys.emplace(folded_key, add_line_after(target.tail, std::move(new_line)));
  return {};
}

// A line read keeps its own line end; a line added after a last line that
// had none gives it "\r\n" first, so nothing is glued onto another line.
void PrivateProfile::render(LineRef line, std::string& out) const {
  if (line != lines_.size()) out += content(line);
  if (line > lines_.size()) {
    out += "\r\n";
  } else if (line < lines_.size()) {
    const auto& l = lines_[line];
    const bool last = line + 1 == lines_.size();
    if (l.end > l.content_end)
      out.append(bytes_, l.content_end, l.end - l.content_end);
    else if (last && (added_after_.contains(line) || added_after_.contains(lines_.size())))
      out += "\r\n";
  }
  if (const auto it = added_after_.find(line); it != added_after_.end())
    for (const LineRef added : it->second) render(added, out);
}

std::string PrivateProfile::bytes() const {
  if (replaced_.empty() && added_.empty()) return bytes_;
  // Room for everything at once, so that the bytes are never moved and left
  // behind: every line read (replaced or not), every added line with its
  // line end, and the line end a last line may get.
  std::size_t room = bytes_.size() + 2;
  for (const auto& [line, content] : replaced_) room += content.size();
  for (const std::string& content : added_) room += content.size() + 2;
  std::string out;
  out.reserve(room);
  for (LineRef line = 0; line < lines_.size(); ++line) render(line, out);
  render(lines_.size(), out);
  return out;
}

ProfileStatus PrivateProfile::save() const {
  std::string out = bytes();
  const ProfileStatus saved = write_file_atomically(file_, out);
  if (secrecy_ == Secrecy::secret) wipe(out);
  return saved;
}

ProfileStatus write_file_atomically(const fs::path& file, std::string_view bytes) {
  if (const auto error = replace_file(file, bytes))
    return {false, "无法保存文件" + describe(file) + "：" + error_text(error)};
  return {};
}

KeptAside keep_aside(const fs::path& file) {
  for (int n = 1; n <= 100; ++n) {
    fs::path aside = file;
    aside += n == 1 ? std::string(".too-large") : ".too-large-" + std::to_string(n);
    const auto error = link_no_replace(file, aside);
    if (!error) return {true, {}, aside};
    if (error != std::errc::file_exists)
      return {false, "无法保留原来的设置文件" + describe(file) + "：" + error_text(error), {}};
  }
  return {false, "无法保留原来的设置文件" + describe(file) + "：备份的名称都已占用", {}};
}

}  // namespace plandesk
