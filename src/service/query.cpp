/*
 * Builds the request URL for the plan service from a base, a path and key=value pairs, each value
 * turned from UTF-8 into GBK bytes and then percent-escaped. Because the URL usually carries the
 * password, the temporary GBK and escaped copies are overwritten after use, and so is the URL when
 * it goes.
 */
#include "service/query.h"

#include "text/gbk.h"
#include "text/secret.h"

namespace plandesk {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string query_escape(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // Worst case, every byte becomes the three characters "%XX".
  out.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // The high nibble comes first, then the low one: byte 0xD2 gives "%D2", a blank gives "%20".
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0x0F]);
    }
  }
  return out;
}

ServiceUrl::ServiceUrl(std::string_view base_url, std::string_view path) {
  url_.reserve(base_url.size() + path.size() + 96);
  url_.append(base_url).append(path);
}

ServiceUrl::~ServiceUrl() {
  wipe(url_);
}

ServiceUrl& ServiceUrl::param(std::string_view key, std::string_view value) {
  std::string gbk = utf8_to_gbk(value);
  std::string escaped = query_escape(gbk);
  // Room for the separator, key, "=" and escaped value is made up front, so the appends below fit
  // without growing the buffer again.
  reserve_wiping(url_, url_.size() + 1 + key.size() + 1 + escaped.size());
  url_.push_back(separator_);
  // The first pair gets "?" and every later one "&".
  separator_ = '&';
  url_.append(key).push_back('=');
  url_.append(escaped);
  wipe(gbk);
  wipe(escaped);
  return *this;
}

}  // namespace plandesk
