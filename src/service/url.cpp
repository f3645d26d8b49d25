/*
 * Takes URLs apart into secure flag, host, port and path, checks the service address given on the
 * command line, and finds text between markers in replies. parse_url feeds both
 * parse_service_address and url_host. text_between first turns quote markers into real double
 * quotes, then finds both markers with find_ignoring_case.
 */
#include "service/url.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/leading_int.h"

namespace plandesk {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  // Comparing only the prefix-length slice and requiring a hit at position 0 makes this a
  // case-blind prefix test.
  return text.size() >= prefix.size() && find_ignoring_case(text.substr(0, prefix.size()), prefix) == 0;
}

// "#引号" in GBK: the stand-in for a double quote inside markers.
constexpr std::string_view kQuoteMarker = "#\xD2\xFD\xBA\xC5";

std::string with_quotes(std::string_view marker) {
  std::string out;
  std::size_t at = 0;
  // Each quote marker becomes one '"'. A marker text without any is returned unchanged.
  for (std::size_t hit; (hit = marker.find(kQuoteMarker, at)) != std::string_view::npos;) {
    out.append(marker.substr(at, hit - at));
    out.push_back('"');
    at = hit + kQuoteMarker.size();
  }
  out.append(marker.substr(at));
  return out;
}

// Length of the scheme prefix the URL starts with ("http://" or "https://",
// any case), 0 when it has none.
std::size_t scheme_length(std::string_view url) {
  if (starts_with_ignoring_case(url, "https://")) return 8;
  if (starts_with_ignoring_case(url, "http://")) return 7;
  return 0;
}

// The lower-cased text between the scheme prefix and the first "/" after it.
std::string host_with_port(std::string_view url) {
  const std::size_t scheme = scheme_length(url);
  return lower_ascii(url.substr(scheme, url.find('/', scheme) - scheme));
}

// Position of the ":" before the port in "host:port": right after the "]"
// of an IPv6 literal, else the last ":"; npos when no port is named.
std::size_t port_colon(std::string_view host_and_port) {
  if (host_and_port.starts_with('[')) {
    const std::size_t close = host_and_port.find(']');
    if (close == std::string_view::npos) return std::string_view::npos;
    // "[::1]:8080" gives 5, the ":" after "]"; "[::1]" gives npos.
    return host_and_port.substr(close + 1).starts_with(':') ? close + 1 : std::string_view::npos;
  }
  // Without brackets the last ":" counts; npos when there is none.
  return host_and_port.rfind(':');
}

bool is_host_name(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
  });
}

bool is_ipv6_literal(std::string_view host) {
  if (host.size() < 3 || !host.starts_with('[') || !host.ends_with(']')) return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  // At least one ":" is required inside. Only lower-case hex letters pass, which fits hosts that
  // parse_url has already lower-cased.
  return inside.find(':') != std::string_view::npos && std::all_of(inside.begin(), inside.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
         });
}

std::string_view trim_blanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // Text made only of blanks gives an empty view.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::size_t find_ignoring_case(std::string_view text, std::string_view what, std::size_t from) {
  // These checks keep the search start and the needle inside `text`, so the iterators below never
  // go past its end.
  if (from > text.size() || what.size() > text.size() - from) return std::string_view::npos;
  const auto hit = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(),
                               what.end(), [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
  // An empty `what` matches at `from`, because std::search returns the start of the range.
  return hit == text.end() && !what.empty() ? std::string_view::npos
                                            : static_cast<std::size_t>(hit - text.begin());
}

std::string text_between(std::string_view text, std::string_view left, std::string_view right) {
  const std::string left_marker = with_quotes(left);
  const std::string right_marker = with_quotes(right);
  // The right marker is searched only after the end of the left one: text "a<b>c" with markers "<"
  // and ">" gives "b".
  const std::size_t left_at = find_ignoring_case(text, left_marker);
  if (left_at == std::string_view::npos) return {};
  const std::size_t from = left_at + left_marker.size();
  const std::size_t right_at = find_ignoring_case(text, right_marker, from);
  if (right_at == std::string_view::npos) return {};
  return std::string(text.substr(from, right_at - from));
}

UrlParts parse_url(std::string_view url) {
  UrlParts parts;
  parts.secure = starts_with_ignoring_case(url, "https");
  const std::size_t scheme = scheme_length(url);
  const std::size_t slash = url.find('/', scheme);
  if (slash != std::string_view::npos) parts.path = std::string(url.substr(slash));
  const std::string host_and_port = host_with_port(url);
  const std::size_t colon = port_colon(host_and_port);
  // Without brackets the host ends at its first ":", as it always has.
  parts.host = host_and_port.starts_with('[') ? host_and_port.substr(0, colon)
                                              : host_and_port.substr(0, host_and_port.find(':'));
  // The port text goes through leading_int; 443 or 80 is used only when no port is named.
  if (colon != std::string::npos)
    parts.port = leading_int(std::string_view(host_and_port).substr(colon + 1));
  else
    parts.port = parts.secure ? 443 : 80;
  return parts;
}

std::string ServiceAddress::base_url() const {
  return "http://" + host + ":" + std::to_string(port);
}

std::optional<ServiceAddress> parse_service_address(std::string_view text) {
  text = trim_blanks(text);
  if (!starts_with_ignoring_case(text, "http://")) return std::nullopt;
  const UrlParts parts = parse_url(text);
  if (parts.path != "/" || !(is_host_name(parts.host) || is_ipv6_literal(parts.host))) return std::nullopt;
  if (parts.port < 1 || parts.port > 65535) return std::nullopt;
  ServiceAddress address{parts.host, parts.port};
  // parse_url reads leniently ("h:81x" names port 81): the text must be
  // exactly what was read, so nothing it holds is silently dropped.
  std::string written = lower_ascii(text);
  if (written.ends_with('/')) written.pop_back();
  if (written != address.base_url() && !(parts.port == 80 && written == "http://" + parts.host))
    return std::nullopt;
  return address;
}

std::string url_host(std::string_view url, bool keep_port) {
  // With keep_port the host text is returned as written, port included; otherwise parse_url
  // removes the port.
  return keep_port ? host_with_port(url) : parse_url(url).host;
}

}  // namespace plandesk
