#include "platform/gbk_conversion.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace plandesk::platform {
namespace {

// One iconv descriptor per direction and thread: opening one costs more than
// converting a typical reply, and a descriptor must not be shared by threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  GbkStep run(std::string_view in, std::span<char> out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    const std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
    GbkStep step;
    step.read = in.size() - src_left;
    step.written = out.size() - dst_left;
    // EILSEQ or EINVAL: the next character cannot be converted or is cut
    // short; E2BIG: the buffer is full.
    step.refused = rc == static_cast<std::size_t>(-1) && errno != E2BIG;
    return step;
  }

 private:
  iconv_t cd_;
};

// glibc drops the tag characters U+E0000..U+E007F without a word; they are
// refused here like any character GBK cannot hold. In UTF-8 they are
// F3 A0 80 80..F3 A0 81 BF.
std::size_t tag_character_at(std::string_view utf8) {
  for (std::size_t at = utf8.find('\xF3'); at != std::string_view::npos; at = utf8.find('\xF3', at + 1)) {
    if (utf8.size() - at >= 4 && utf8[at + 1] == '\xA0' &&
        (utf8[at + 2] == '\x80' || utf8[at + 2] == '\x81') &&
        (static_cast<unsigned char>(utf8[at + 3]) & 0xC0) == 0x80)
      return at;
  }
  return std::string_view::npos;
}

}  // namespace

GbkStep convert_gbk(GbkDirection direction, std::string_view in, std::span<char> out) {
  if (direction == GbkDirection::to_utf8) {
    thread_local Converter to_utf8("UTF-8", "CP936");
    return to_utf8.run(in, out);
  }
  thread_local Converter from_utf8("CP936", "UTF-8");
  GbkStep step = from_utf8.run(in, out);
  // Only what was read is searched, so a long text is searched once.
  const std::size_t tag = tag_character_at(in.substr(0, step.read));
  if (tag == std::string_view::npos) return step;
  step = from_utf8.run(in.substr(0, tag), out);
  step.refused = true;
  return step;
}

}  // namespace plandesk::platform
