#pragma once
// Taking a service URL apart, and the marker search the request routine reads
// replies with. Texts are GBK bytes; searches compare ASCII letters without
// regard to case and leave every other byte as it is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plandesk {

// Position of `what` in `text` at or after `from`, ASCII letters compared
// without regard to case; npos when absent.
std::size_t find_ignoring_case(std::string_view text, std::string_view what, std::size_t from = 0);

// The bytes between the first `left` marker and the first `right` marker after
// it, both found without regard to case; "" when either is missing. The marker
// text "#引号" (in GBK) stands for a double quote, which is awkward to write
// inside a marker.
std::string text_between(std::string_view text, std::string_view left, std::string_view right);

// A URL taken apart once, as the request routine needs it. A URL without
// "http://" or "https://" in front (any case) is taken as http.
struct UrlParts {
  bool secure = false;  // https
  // Lower-cased. An IPv6 literal keeps its brackets ("[::1]"), as it stands
  // in a URL and in a Host header.
  std::string host;
  // The named port: the number after the host's last ":" (after the "]" of
  // an IPv6 literal), 0 when that text is no number; not range-checked.
  // Without one, 443 for https and 80 otherwise.
  std::int64_t port = 80;
  // Path and query exactly as the caller wrote them (case and bytes kept),
  // from the first "/" after the host; "/" when there is none.
  std::string path = "/";
};

UrlParts parse_url(std::string_view url);

// Where the plan service answers: plain http to a host and a port, nothing
// more. Read once from the command line; requests are built from base_url().
struct ServiceAddress {
  std::string host;  // lower-cased; an IPv6 literal keeps its brackets
  std::int64_t port = 80;
  // "http://host:port", the port always named, no trailing slash.
  std::string base_url() const;
  bool operator==(const ServiceAddress&) const = default;
};

// The address `text` names, read by parse_url: "http://" (any case), a host
// name or bracketed IPv6 literal, an optional port from 1 to 65535 and an
// optional "/"; blanks around it are ignored. nullopt for anything else
// (https, a user, a path, a query, a fragment, a text that is no port).
std::optional<ServiceAddress> parse_service_address(std::string_view text);

// The host named by the URL, lower-cased; a URL without "http://" or
// "https://" in front is taken as http. The port stays attached
// ("host:8080", "[::1]:8080") when `keep_port` is on.
std::string url_host(std::string_view url, bool keep_port = false);

}  // namespace plandesk
