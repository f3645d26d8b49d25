/*
 * Default append_lines: each line is read through line(), then line_end is added; first >= last
 * appends nothing.
 */
#include "ui/text_lines.h"

namespace plandesk {

void TextLines::append_lines(std::size_t first, std::size_t last, std::string& out,
                             std::string_view line_end) const {
  for (auto index = first; index < last; ++index) {
    out += line(index);
    out += line_end;
  }
}

}  // namespace plandesk
