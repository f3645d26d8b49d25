#pragma once
// Single parts of a URL as parse_url reads them, for tests and the fuzz
// target that check them one at a time.

#include <cstdint>
#include <string>
#include <string_view>

namespace plandesk {

// The port of parse_url.
std::int64_t url_port(std::string_view url);

// The path and query of parse_url.
std::string url_path(std::string_view url);

}  // namespace plandesk
