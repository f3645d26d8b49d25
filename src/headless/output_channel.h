#pragma once
// What the headless mode prints, made safe for a terminal. The writing
// itself (which a stop request ends whatever the readers do) is
// write_standard() of platform/standard_streams.h.

#include <string>
#include <string_view>

namespace plandesk {

// `text` with every control character (C0, DEL, C1) replaced by a visible
// mark, so that text from the service cannot move the cursor, clear the
// screen or forge lines on a terminal. "\n" ends lines and is kept only
// when `keep_line_ends`.
std::string visible_text(std::string_view text, bool keep_line_ends);

}  // namespace plandesk
