/*
 * Screens a raw request head before the HTTP library parses it. head_refusal walks the header
 * lines after the request line and returns 431 or 413 at the first line that breaks a limit, or 0
 * when none does. request_line_of splits the first line into method and target. Both return views
 * into the head they are given, so that head must outlive a RequestLine.
 */
#include "plandesk-service/request_head.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/ascii.h"

namespace plandesk::stand_in {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// True when the Content-Length value is a number above `limit`. A value
// that is no number is left to the library, which refuses it.
bool length_above(std::string_view value, std::size_t limit) {
  value = trimmed(value);
  if (value.empty()) return false;
  std::uint64_t length = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return false;
    // The check comes before the next digit is added, so length is at most limit when multiplied
    // and cannot wrap. With limit 65536, "9999999" stops at 99999, before its sixth digit.
    if (length > limit) return true;  // stop before the number overflows
    length = length * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return length > limit;
}

}  // namespace

int head_refusal(std::string_view head, const RequestLimits& limits) {
  std::size_t header_lines = 0;
  // If the head has no newline at all, at is npos, no header line is checked and the result is 0.
  std::size_t at = head.find('\n');  // past the request line
  while (at != std::string_view::npos && at + 1 < head.size()) {
    const std::size_t end = head.find('\n', at + 1);
    std::string_view line = head.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
    at = end;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;  // the blank line ending the head
    if (++header_lines > limits.max_header_lines || line.size() > limits.max_header_line_bytes) return 431;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = lower_ascii(trimmed(line.substr(0, colon)));
    const std::string_view value = line.substr(colon + 1);
    // Any Transfer-Encoding is refused whatever its value, because the body size would then not be
    // known before reading.
    if (name == "transfer-encoding") return 413;
    if (name == "content-length" && length_above(value, limits.max_body_bytes)) return 413;
  }
  return 0;
}

RequestLine request_line_of(std::string_view head) {
  std::string_view line = head.substr(0, head.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  RequestLine parts;
  const std::size_t space = line.find(' ');
  parts.method = line.substr(0, space);
  // Without a space, the whole line is the method and target stays empty.
  if (space == std::string_view::npos) return parts;
  const std::string_view rest = line.substr(space + 1);
  parts.target = rest.substr(0, rest.find(' '));
  return parts;
}

}  // namespace plandesk::stand_in
