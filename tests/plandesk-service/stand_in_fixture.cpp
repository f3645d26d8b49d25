#include "stand_in_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <random>

#include "text/gbk.h"

namespace plandesk::stand_in::testing {
namespace {

// Date-times in replies and logs are local time; pin the zone so that the
// fixed clock reads the same everywhere. "UTC0" reads the same to the C
// libraries of POSIX and of Windows; putenv keeps the text, so it is static.
char utc_zone_setting[] = "TZ=UTC0";
// The lambda runs once during static initialization; tzset makes the C library reread TZ, so later
// local-time conversions use the pinned zone.
const bool utc_zone = [] {
  putenv(utc_zone_setting);
  tzset();
  return true;
}();

}  // namespace

std::string CapturedLog::Buffer::text() const {
  const std::lock_guard lock(mutex_);
  return text_;
}

// A single character that reaches the buffer lands here; EOF is not text, so it is answered with a
// non-EOF value meaning success and is never appended.
CapturedLog::Buffer::int_type CapturedLog::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const std::lock_guard lock(mutex_);
  text_.push_back(traits_type::to_char_type(c));
  return c;
}

// A bulk write is appended whole under the same lock, so pieces from concurrent writers never
// interleave within one call; returning n reports every byte as taken.
std::streamsize CapturedLog::Buffer::xsputn(const char* s, std::streamsize n) {
  const std::lock_guard lock(mutex_);
  text_.append(s, static_cast<std::size_t>(n));
  return n;
}

// The body is kept as raw bytes; text converts it from GBK so that tests can compare it with UTF-8
// literals.
std::string HttpReply::text() const {
  return gbk_to_utf8(body);
}

// Only the RFC 3986 unreserved characters pass through. Every other byte, including each byte of a
// GBK sequence, becomes %XX in upper case: a space (0x20) gives "%20". Empty input gives an empty
// string.
std::string percent_encode(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    // The unsigned view keeps bytes above 0x7F from shifting to a negative index into digits.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(digits[byte >> 4]);
      out.push_back(digits[byte & 0x0F]);
    }
  }
  return out;
}

// Only the values are converted and encoded; keys go in exactly as given. Pairs are joined by "&"
// with no leading "?", and an empty list gives an empty string.
std::string gbk_query(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  std::string query;
  for (const auto& [key, value] : pairs) {
    if (!query.empty()) query += "&";
    query += std::string(key) + "=" + percent_encode(utf8_to_gbk(value));
  }
  return query;
}

HttpReply http_get(int port, const std::string& target) {
  httplib::Client client("127.0.0.1", port);
  client.set_url_encode(false);  // the target is sent exactly as given
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  HttpReply reply;
  // On a refused connection or a timeout the result is false, and the reply stays
  // default-constructed.
  if (auto result = client.Get(target)) {
    reply.status = result->status;
    reply.body = result->body;
    reply.content_type = result->get_header_value("Content-Type");
  }
  return reply;
}

// A constant instant, so that each run of the server sees the same "now".
std::chrono::system_clock::time_point fixed_now() {
  return std::chrono::system_clock::time_point{std::chrono::seconds{1709294400}};  // 2024-03-01 12:00:00 UTC
}

// An empty data_dir is left for with_log to replace with a folder inside the fixture's temporary
// directory.
ServerSettings test_settings(const std::filesystem::path& data_dir) {
  ServerSettings settings;
  settings.data_dir = data_dir;
  settings.manual_draws = true;
  settings.start_day =
      std::chrono::year_month_day{std::chrono::year{2015}, std::chrono::March, std::chrono::day{1}};
  settings.clock = fixed_now;
  return settings;
}

// Called in the member initializer so that the log pointer and the data directory are set before
// the server is built.
ServerSettings RunningStandIn::with_log(ServerSettings settings, CapturedLog& log, const TempDir& temp) {
  if (settings.data_dir.empty()) settings.data_dir = temp.path() / "data";
  settings.log = &log;
  return settings;
}

// Port 0 lets the system pick a free port, and the one returned is kept. Failures are non-fatal,
// so the test goes on but is marked failed.
RunningStandIn::RunningStandIn(ServerSettings settings)
    : server_(with_log(std::move(settings), log_, temp_)), port_(server_.start_in_background(0)) {
  if (!server_.ok()) ADD_FAILURE() << server_.error();
  if (port_ <= 0) ADD_FAILURE() << "the stand-in did not start";
}

RunningStandIn::RunningStandIn() : RunningStandIn(test_settings({})) {}

// With no pairs the target ends in a bare "?". The reply's status is ignored, and only the decoded
// body is returned.
std::string RunningStandIn::page(
    std::string_view path, std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) const {
  return get(std::string(path) + "?" + gbk_query(pairs)).text();
}

}  // namespace plandesk::stand_in::testing
