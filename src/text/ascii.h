#pragma once
// ASCII in byte texts of either encoding the program meets: GBK from the
// service and the ini files, UTF-8 inside the program and from services that
// send it. ASCII bytes mean the same in both, which these helpers rely on.

#include <cstddef>
#include <string>
#include <string_view>

namespace plandesk {

// True when every byte is below 0x80; such a text is the same in GBK and
// UTF-8. Tests eight bytes per step, since whole replies go through it.
bool is_ascii(std::string_view text);

char ascii_lower(char c);
std::string lower_ascii(std::string_view text);
bool is_ascii_letter(char c);

// Position of the ASCII `marker` in the reply bytes, at or after `from`,
// where it stands as characters of its own; npos when absent. A reply that is
// valid UTF-8 is read as UTF-8, where an ASCII byte is always a character of
// its own, whatever the text around it. Any other reply is read as GBK, so
// that the second byte of a double-byte character ("\x81\x6F" holds "o") is
// no letter of a marker; a byte that starts no valid GBK character stands
// alone there and does not hide what follows it.
std::size_t find_ascii_marker(std::string_view bytes, std::string_view marker, std::size_t from = 0);

// True when the ASCII `word` occurs in the reply bytes (read as above) with
// no Latin letter right before or after it: "ok" stands in "ok!", "绑定ok"
// and "ok1", not in "broken" or "okay".
bool contains_ascii_word(std::string_view bytes, std::string_view word);

}  // namespace plandesk
