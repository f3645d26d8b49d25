/*
 * Each helper parses the whole URL again and keeps a single field of the result.
 */
#include "support/engine/url_parts.h"

#include "service/url.h"

namespace plandesk {

std::int64_t url_port(std::string_view url) {
  return parse_url(url).port;
}

std::string url_path(std::string_view url) {
  return parse_url(url).path;
}

}  // namespace plandesk
