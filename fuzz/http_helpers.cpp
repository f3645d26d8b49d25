// The request routine's text helpers, fed arbitrary bytes: merge_cookies,
// parse_url and its accessors, the case-blind searches, the header rules
// and query escaping. Each is checked against what its comment promises.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "service/cookies.h"
#include "service/http_headers.h"
#include "service/query.h"
#include "service/url.h"
#include "support/engine/url_parts.h"

namespace {

using namespace plandesk;
using namespace plandesk::fuzz;

// Drops only the space byte; tabs and other blanks stay, matching what merge_cookies is checked to
// leave in the received text.
std::string without_spaces(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

// Splits on `separator` and skips empty pieces; the loop runs while at <= size so the last piece
// is taken, then at moves past the end. Example: "a;;b;" with ";" gives {"a", "b"}.
std::vector<std::string> items_of(std::string_view text, std::string_view separator) {
  std::vector<std::string> items;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t next = text.find(separator, at);
    if (next == std::string_view::npos) next = text.size();
    if (next > at) items.emplace_back(text.substr(at, next - at));
    at = next + separator.size();
  }
  return items;
}

// The cookie name is the text before the first '='; an item without '=' is its own name.
std::string_view name_of(std::string_view item) {
  return item.substr(0, item.find('='));
}

bool has(const std::vector<std::string>& items, std::string_view item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// merge_cookies takes the received text as a mutable string, and the next check requires that it
// strips the spaces from it. Merged items are split on "; ", while both inputs are split on a bare
// ";".
void check_cookies(std::string_view old_text, std::string_view received_text) {
  std::string received(received_text);
  const std::string merged = merge_cookies(old_text, received);
  check(received == without_spaces(received_text), "received cookies are left without spaces");
  const auto out = items_of(merged, "; ");
  const auto fresh = items_of(received, ";");
  const auto old = items_of(without_spaces(old_text), ";");
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::string& item = out[i];
    check(!contains(item, " ") && !contains(item, ";"), "merged items hold no space or separator", item);
    check(!item.ends_with("=deleted"), "deleted cookies are dropped", item);
    check(std::count(out.begin(), out.end(), item) == 1, "merged items are not repeated", item);
    check(has(fresh, item) || has(old, item), "merged items come from the two texts", item);
  }
  for (const std::string& item : fresh)
    if (!item.ends_with("=deleted")) check(has(out, item), "every received cookie is kept", item);
  // An old cookie counts as replaced when any received cookie has the same name; old "a=1" with
  // received "a=2" must be gone from the result, unless "a=1" was also received.
  for (const std::string& item : old) {
    const bool replaced = std::any_of(fresh.begin(), fresh.end(),
                                      [&](const std::string& f) { return name_of(f) == name_of(item); });
    if (!replaced && !item.ends_with("=deleted"))
      check(has(out, item), "old cookies stay unless replaced", item);
    if (replaced && !has(fresh, item)) check(!has(out, item), "a replaced old cookie is gone", item);
  }
  // Merging an empty received text into an already merged text must give the same bytes back.
  std::string none;
  check(merge_cookies(merged, none) == merged, "merging nothing into a merged text keeps it");
}

// The path must start with '/' and be either "/" or the URL's tail; secure holds exactly when the
// first five bytes, lower-cased, are "https".
void check_url(std::string_view url) {
  const UrlParts parts = parse_url(url);
  check(parts.host == lower(parts.host), "the host is lower-cased", parts.host);
  check(parts.path.starts_with('/'), "the path starts with a slash", parts.path);
  check(parts.path == "/" || url.ends_with(parts.path), "the path is the URL's tail", parts.path);
  check(parts.secure == lower(url.substr(0, 5)).starts_with("https"), "https URLs are secure");
  check(url_host(url) == parts.host && url_port(url) == parts.port && url_path(url) == parts.path,
        "the accessors agree with parse_url");
  const std::string with_port = url_host(url, true);
  check(with_port.starts_with(parts.host), "the host with its port starts with the host", with_port);

  // Rebuilt from its parts, a URL whose host names no port by itself parses
  // back to the same parts.
  const bool bracketed = parts.host.starts_with('[');
  // A bracketed host counts as plain only when its first ']' is its last byte; any other host must
  // hold no ':' or '/'.
  const bool plain_host = bracketed ? parts.host.find(']') == parts.host.size() - 1 && parts.host.size() >= 2
                                    : parts.host.find_first_of(":/") == std::string::npos;
  if (plain_host && parts.host.find('/') == std::string::npos) {
    const std::string rebuilt = std::string(parts.secure ? "https://" : "http://") + parts.host + ":" +
                                std::to_string(parts.port) + parts.path;
    const UrlParts again = parse_url(rebuilt);
    check(again.secure == parts.secure && again.host == parts.host && again.port == parts.port &&
              again.path == parts.path,
          "a URL rebuilt from its parts gives the same parts", rebuilt);
  }
}

// Beyond the text's end the expected result is npos. Otherwise a lower-cased find is used; lower
// changes only A to Z bytes, so offsets in both texts line up.
void check_search(std::string_view text, std::string_view what, std::size_t from) {
  const std::size_t expected =
      from > text.size() ? std::string_view::npos : lower(text).find(lower(what), from);
  check(find_ignoring_case(text, what, from) == expected, "find_ignoring_case agrees with a lower-case find");
}

void check_headers(std::string_view headers, std::string_view other) {
  const std::string agent = http_agent_text(headers);
  check(agent.find_first_of("\r\n") == std::string::npos, "no line break reaches the agent", agent);
  // The header name is matched case-blind, so the default agent is expected only when no spelling
  // of "user-agent:" appears.
  if (!contains(lower(headers), "user-agent:")) check(agent == kDefaultHttpAgent, "the default agent");

  std::string request(headers);
  // The returned offset marks where the cookie line starts; when `other` is not empty, the text
  // from there must be exactly the cookie line, so it comes last.
  const std::size_t before_cookie = complete_request_headers(request, other, other);
  check(request.starts_with(headers), "the caller's lines come first");
  check(before_cookie <= request.size(), "the cookie line starts inside the text");
  for (const std::string_view name : {"Referer:", "Accept:", "Accept-Language:", "Content-Type:"})
    check(contains(request, name), "every default header is there");
  if (!other.empty())
    check(request.substr(before_cookie) == "\r\nCookie: " + std::string(other), "cookie line");

  // Both outputs start as "stale", so a value left unwritten fails these checks unless it happens
  // to be part of the headers.
  std::string location = "stale", received = "stale";
  scan_reply_headers(headers, location, received);
  check(location.empty() || contains(headers, location), "the location is part of the headers");
  std::size_t cookie_lines = 0;
  for (const auto& line : items_of(headers, "\r\n")) cookie_lines += contains(line, "Set-Cookie") ? 1 : 0;
  // Each Set-Cookie line, matched case-sensitively, must add exactly one ';' to the received text.
  check(static_cast<std::size_t>(std::count(received.begin(), received.end(), ';')) == cookie_lines,
        "each Set-Cookie line adds one cookie", received);

  // find gives npos when the marker is absent, which is never below 499, so only a marker starting
  // within the first 499 bytes counts; at offset 498 it counts, at 499 it does not.
  const bool in_body = other.find("charset=utf-8") < 499;
  check(reply_is_utf8(other, headers) == (in_body || contains(headers, "charset=utf-8")), "the UTF-8 rule");
}

// Decodes the escaped text by hand: unreserved bytes pass through and everything else must be '%'
// and two upper-case hex digits. std::stoi is reached only after both digits are checked, because
// a failed check aborts.
void check_escape(std::string_view bytes) {
  const std::string escaped = query_escape(bytes);
  std::string decoded;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      decoded.push_back(c);
      continue;
    }
    // i + 2 < size makes sure both hex digits follow the '%'.
    check(c == '%' && i + 2 < escaped.size(), "only unreserved bytes and escapes", escaped);
    const std::string hex(escaped.substr(i + 1, 2));
    check(hex.find_first_not_of("0123456789ABCDEF") == std::string::npos, "upper-case hex escapes", escaped);
    decoded.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
    i += 2;
  }
  check(decoded == bytes, "escaped bytes decode back to themselves");
}

}  // namespace

// The first byte picks one of five checks (selector 7 gives case 2), and the second byte gives a
// search offset from 0 to 7. The rest is split at its first NUL, and second is empty when there is
// none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t selector = in.byte();
  const std::size_t from = in.byte() % 8;
  const std::string_view first = in.until('\0');
  const std::string_view second = in.rest();
  switch (selector % 5) {
    case 0:
      check_cookies(first, second);
      break;
    case 1:
      check_url(first);
      check_url(second);
      break;
    case 2:
      check_search(first, second, from);
      // Whatever the delimiters, text_between's result must be no longer than the text it cuts
      // from.
      check(text_between(first, second, second).size() <= first.size(), "text_between cuts from the text");
      break;
    case 3:
      check_headers(first, second);
      break;
    default:
      check_escape(first);
      check_escape(second);
      break;
  }
  return 0;
}
