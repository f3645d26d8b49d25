#include "headless/output_channel.h"

namespace plandesk {
namespace {

// U+FFFD, shown by every terminal, never a command to one.
constexpr std::string_view control_mark = "\xEF\xBF\xBD";

}  // namespace

std::string visible_text(std::string_view text, bool keep_line_ends) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n' && keep_line_ends) {
      out += '\n';
    } else if (byte < 0x20 || byte == 0x7F) {
      out += control_mark;
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F: the C1 controls, CSI (U+009B) among them.
      out += control_mark;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace plandesk
