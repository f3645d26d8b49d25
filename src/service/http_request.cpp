#include "service/http_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "service/cookies.h"
#include "service/http_curl_global.h"
#include "service/http_headers.h"
#include "service/url.h"
#include "text/gbk.h"
#include "text/secret.h"

namespace plandesk {
namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks of one transfer collect and watch. What a reply
// brings is overwritten when left behind, as every buffer of a request is
// (URLs carry the password, replies the session).
struct Transfer {
  Transfer(const HttpLimits& bounds, const CancelToken& token, Clock::time_point end)
      : limits(bounds), cancel(token), deadline(end) {}
  ~Transfer() {
    wipe(body);
    wipe(headers);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  const HttpLimits& limits;
  const CancelToken& cancel;
  const Clock::time_point deadline;  // of the whole request
  bool cancelled = false;
  bool timed_out = false;
  std::string body;
  std::string headers;  // raw header text of the latest reply
  bool too_large = false;
  bool bad_headers = false;
  bool stalled = false;
  // Between connecting and the end of the transfer, the stall clock runs.
  bool awaiting_reply = false;
  Clock::time_point last_activity = Clock::now();
  std::size_t header_bytes = 0;
  std::size_t header_lines = 0;  // of the latest reply, its status line not counted
  std::size_t seen_header_bytes = 0;
  curl_off_t seen_down = 0;
  curl_off_t seen_up = 0;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > transfer.limits.max_body_bytes - transfer.body.size()) {
    transfer.too_large = true;
    return 0;  // aborts the transfer
  }
  append_wiping(transfer.body, std::string_view(data, bytes));
  return bytes;
}

// "Name: value", or the continuation of the line before (leading blank).
bool is_header_line(std::string_view line) {
  if (line.starts_with(' ') || line.starts_with('\t')) return true;
  const std::size_t colon = line.find(':');
  return colon != std::string_view::npos && colon > 0;
}

// Called once per header line, for every reply on the way (interim replies and
// followed redirects included); a status line starts the text afresh so that
// only the final reply's headers remain. Lines are stored with CRLF endings.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  transfer.header_bytes += bytes;
  std::string_view line(data, bytes);
  const bool status_line = line.starts_with("HTTP/");
  if (status_line) {
    transfer.headers.clear();
    transfer.header_lines = 0;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (!status_line && !line.empty() &&
      (++transfer.header_lines > transfer.limits.max_header_lines || !is_header_line(line))) {
    transfer.bad_headers = true;
    return 0;
  }
  if (transfer.headers.size() + line.size() + 2 > transfer.limits.max_body_bytes) {
    transfer.too_large = true;
    return 0;
  }
  append_wiping(transfer.headers, line);
  append_wiping(transfer.headers, "\r\n");
  return bytes;
}

// A new connection is being made: the connect time-out governs until the
// request can be sent.
int on_socket(void* user, curl_socket_t, curlsocktype) {
  static_cast<Transfer*>(user)->awaiting_reply = false;
  return CURL_SOCKOPT_OK;
}

// Connected (or reusing a connection), the request is about to go.
int on_request_ready(void* user, char*, char*, int, int) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.awaiting_reply = true;
  transfer.last_activity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

int on_progress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.cancel.cancelled()) {
    transfer.cancelled = true;
    return 1;  // aborts the transfer
  }
  if (!transfer.awaiting_reply) return 0;
  const Clock::time_point now = Clock::now();
  if (down != transfer.seen_down || up != transfer.seen_up ||
      transfer.header_bytes != transfer.seen_header_bytes) {
    transfer.seen_down = down;
    transfer.seen_up = up;
    transfer.seen_header_bytes = transfer.header_bytes;
    transfer.last_activity = now;
    return 0;
  }
  if (now - transfer.last_activity < transfer.limits.stall_timeout) return 0;
  transfer.stalled = true;
  return 1;  // aborts the transfer
}

HttpReply failed(HttpFailure failure, std::string error) {
  HttpReply result;
  result.failure = failure;
  result.error = std::move(error);
  return result;
}

bool is_host_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// "[...]" holding only what an IPv6 address is written with (hex digits,
// ":" and the "." of an embedded IPv4 address); libcurl checks the rest.
bool is_ipv6_literal(std::string_view host) {
  if (host.size() < 4 || !host.starts_with('[') || !host.ends_with(']')) return false;
  return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
  });
}

bool is_usable_host(std::string_view host) {
  return is_ipv6_literal(host) || (!host.empty() && std::all_of(host.begin(), host.end(), is_host_byte));
}

bool has_control_byte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The request target goes out byte for byte, but for the two bytes that
// cannot stand in a request line: a space would split the line, and "#"
// would cut the query short. Both are percent-encoded, which a server decodes
// back to the same byte.
void append_request_target(std::string& out, std::string_view path) {
  for (const char c : path) {
    if (c == ' ')
      out += "%20";
    else if (c == '#')
      out += "%23";
    else
      out.push_back(c);
  }
}

// The address handed to libcurl: lower-cased host, explicit port, and the
// path and query as the caller wrote them. Empty when the URL is unusable.
// Built in one buffer of its final size, so no partial copy is left.
std::string curl_address(std::string_view url, const UrlParts& parts) {
  if (has_control_byte(url) || !is_usable_host(parts.host)) return {};
  std::int64_t port = parts.port;
  if (port < 0 || port > 65535) return {};
  if (port == 0) port = parts.secure ? 443 : 80;  // an empty port means the default one
  const std::string_view scheme = parts.secure ? "https://" : "http://";
  const std::string port_text = std::to_string(port);
  std::string out;
  out.reserve(scheme.size() + parts.host.size() + 1 + port_text.size() + parts.path.size() * 3);
  out.append(scheme).append(parts.host).append(":").append(port_text);
  append_request_target(out, parts.path);
  return out;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, CurlDeleter>;

// CRLF-separated header lines as libcurl's list, plus removals of the lines
// libcurl would otherwise add of its own.
HeaderList header_list(std::string_view headers, bool via_proxy) {
  HeaderList list;
  const auto add = [&](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    static_cast<void>(list.release());
    list.reset(grown);
    return true;
  };
  std::size_t at = 0;
  while (at < headers.size()) {
    std::size_t end = headers.find("\r\n", at);
    if (end == std::string_view::npos) end = headers.size();
    if (end > at) {
      std::string line(headers.substr(at, end - at));  // the Referer holds the URL
      const bool added = add(line);
      wipe(line);
      if (!added) return {};
    }
    at = end + 2;
  }
  if (!add("Expect:")) return {};
  if (via_proxy && !add("Proxy-Connection:")) return {};
  return list;
}

// How long a waiting transfer goes without looking at its cancel token. The
// progress callback runs after each wait, so a closing program waits no
// longer than this for a stalled request.
constexpr int kCancelCheckMs = 100;

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Runs the transfer on a multi handle, so that it wakes up at least every
// kCancelCheckMs; curl_easy_perform may sleep for a second between progress
// calls. A cancel or the deadline seen between waits ends it too, in phases
// (name lookup, connecting) where libcurl makes no progress call.
CURLcode perform(CURL* h, Transfer& transfer) {
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), h) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  CURLcode code = CURLE_OK;
  for (int running = 1;;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      code = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == h) code = message->data.result;
      break;
    }
    if (transfer.cancel.cancelled()) {
      transfer.cancelled = true;
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Checked here rather than by libcurl's own time-out, which every
    // follow-up request would start afresh.
    if (Clock::now() >= transfer.deadline) {
      transfer.timed_out = true;
      code = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    curl_multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr);
  }
  curl_multi_remove_handle(multi.get(), h);
  return code;
}

HttpFailure failure_of(CURLcode code, const Transfer& transfer) {
  if (transfer.cancelled) return HttpFailure::cancelled;
  if (transfer.timed_out) return HttpFailure::timed_out;
  if (transfer.too_large) return HttpFailure::body_too_large;
  if (transfer.bad_headers) return HttpFailure::bad_headers;
  if (transfer.stalled) return HttpFailure::stalled;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::connect_timeout;
    case CURLE_COULDNT_CONNECT:
      return HttpFailure::refused;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpFailure::too_many_redirects;
    case CURLE_URL_MALFORMAT:
      return HttpFailure::bad_url;
    // No status line (libcurl takes such bytes for HTTP/0.9, which it
    // refuses), or one it cannot read.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
      return HttpFailure::bad_headers;
    default:
      return HttpFailure::transfer;
  }
}

// One exchange with the server (redirects that libcurl follows included).
// `headers` is the working header text, completed in place, and `cookies`
// the given cookie text, merged with what the reply set. On success the
// reply's header text, Location and cookies are filled in, and
// `location_given` tells whether the reply named a Location.
HttpReply exchange(const std::string& url, const HttpRequest& request, Clock::time_point deadline,
                   std::string& headers, std::optional<std::string>& cookies, std::size_t& cookie_line_at,
                   bool& location_given) {
  location_given = false;

  if (request.cancel.cancelled()) return failed(HttpFailure::cancelled, "cancelled");
  UrlParts parts = parse_url(url);
  std::string address = curl_address(url, parts);
  const WipedAtExit address_wiped(address);
  wipe(parts.path);
  if (address.empty()) return failed(HttpFailure::bad_url, "unusable address");

  const bool post = request.method == HttpMethod::post;
  const bool secure = parts.secure;
  const bool via_proxy = request.proxy.has_value() && !secure;
  const bool own_cookies = cookies.has_value();
  const std::string agent = http_agent_text(headers);
  cookie_line_at = complete_request_headers(headers, url, cookies.value_or(""));

  std::string body_bytes;
  const WipedAtExit body_wiped(body_bytes);
  if (post) body_bytes = request.post_bytes.empty() ? request.post_text : request.post_bytes;

  CURLSH* const cookie_store = http_shared_cookie_store();  // also sets libcurl up
  CurlHandle handle(curl_easy_init());
  HeaderList header_lines = header_list(headers, via_proxy);
  if (!handle || !header_lines) return failed(HttpFailure::transfer, "out of memory");

  Transfer transfer(request.limits, request.cancel, deadline);
  char error_text[CURL_ERROR_SIZE] = {};
  const std::string proxy_address = via_proxy ? "http://" + *request.proxy : std::string();
  CURL* const h = handle.get();
  CURLcode set = CURLE_OK;
  const auto option = [&](CURLoption name, auto value) {
    if (set == CURLE_OK) set = curl_easy_setopt(h, name, value);
  };
  option(CURLOPT_ERRORBUFFER, error_text);
  option(CURLOPT_NOSIGNAL, 1L);
  option(CURLOPT_URL, address.c_str());
  option(CURLOPT_PATH_AS_IS, 1L);
  option(CURLOPT_PROTOCOLS_STR, "http,https");
  option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  option(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  option(CURLOPT_USERAGENT, agent.c_str());
  option(CURLOPT_HTTPHEADER, header_lines.get());
  // Empty: no proxy, not even one named by the environment.
  option(CURLOPT_PROXY, proxy_address.c_str());
  option(CURLOPT_NOPROXY, "");
  option(CURLOPT_FOLLOWLOCATION, request.no_auto_redirect ? 0L : 1L);
  option(CURLOPT_MAXREDIRS, request.limits.max_redirects);
  if (!own_cookies) {
    // The empty file name switches the cookie engine on without reading a file.
    option(CURLOPT_SHARE, cookie_store);
    option(CURLOPT_COOKIEFILE, "");
  }
  if (post) {
    option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_bytes.size()));
    option(CURLOPT_POSTFIELDS, body_bytes.data());
  } else {
    option(CURLOPT_HTTPGET, 1L);
  }
  option(CURLOPT_WRITEFUNCTION, &on_body);
  option(CURLOPT_WRITEDATA, &transfer);
  option(CURLOPT_HEADERFUNCTION, &on_header);
  option(CURLOPT_HEADERDATA, &transfer);
  option(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.limits.connect_timeout.count()));
  option(CURLOPT_SOCKOPTFUNCTION, &on_socket);
  option(CURLOPT_SOCKOPTDATA, &transfer);
  option(CURLOPT_PREREQFUNCTION, &on_request_ready);
  option(CURLOPT_PREREQDATA, &transfer);
  option(CURLOPT_XFERINFOFUNCTION, &on_progress);
  option(CURLOPT_XFERINFODATA, &transfer);
  option(CURLOPT_NOPROGRESS, 0L);
  if (set != CURLE_OK) return failed(HttpFailure::transfer, curl_easy_strerror(set));

  const CURLcode code = perform(h, transfer);
  if (code != CURLE_OK) {
    const HttpFailure failure = failure_of(code, transfer);
    std::string error = error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code);
    if (failure == HttpFailure::stalled) error = "no data arrived in time";
    if (failure == HttpFailure::timed_out)
      error = "no whole reply within " + std::to_string(request.limits.total_timeout.count()) + " ms";
    if (failure == HttpFailure::body_too_large) error = "reply larger than the limit";
    if (failure == HttpFailure::bad_headers && transfer.bad_headers)
      error = "a reply header that is no header, or more than " +
              std::to_string(request.limits.max_header_lines) + " header lines";
    if (failure == HttpFailure::cancelled) error = "cancelled";
    return failed(failure, std::move(error));
  }

  HttpReply reply;
  reply.headers = std::move(transfer.headers);
  scan_reply_headers(reply.headers, reply.location, reply.received_cookies);
  if (own_cookies) cookies = merge_cookies(*cookies, reply.received_cookies);
  location_given = !reply.location.empty();
  if (!location_given) reply.location = reply.headers;

  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  reply.ok = true;
  reply.body = std::move(transfer.body);
  reply.status = static_cast<int>(status);
  return reply;
}

// A 2xx status is an answer; a redirect only when the caller asked for
// redirects as they are. Anything else (an error page, a 3xx that could not
// be followed) carries nothing the caller can use, whatever its body says.
bool is_answer(int status, bool redirects_wanted) {
  return (status >= 200 && status < 300) || (redirects_wanted && status >= 300 && status < 400);
}

// Keeps what the reply said besides its body.
void fail_on_status(HttpReply& reply) {
  std::string status_line(reply.headers.substr(0, reply.headers.find("\r\n")));
  if (status_line.empty()) status_line = "HTTP status " + std::to_string(reply.status);
  wipe(reply.body);
  reply.body.clear();
  reply.ok = false;
  reply.failure = HttpFailure::error_status;
  reply.error = std::move(status_line);
}

}  // namespace

HttpReply http_request(const std::string& url, const HttpRequest& request) {
  const Clock::time_point deadline = Clock::now() + request.limits.total_timeout;
  std::string headers = request.headers.value_or("");
  std::optional<std::string> cookies = request.cookies;
  std::string address = url;
  const WipedAtExit headers_wiped(headers);
  const WipedAtExit address_wiped(address);
  HttpReply reply;
  for (int follow_ups = 0;; ++follow_ups) {
    std::size_t cookie_line_at = 0;
    bool location_given = false;
    reply = exchange(address, request, deadline, headers, cookies, cookie_line_at, location_given);
    // A 301 without a Location names nowhere to go: its reply is the answer.
    if (!reply.ok || !location_given || !is_permanent_redirect(reply.headers)) break;
    if (follow_ups == request.limits.max_permanent_follow_ups) {
      reply = failed(HttpFailure::too_many_redirects, "too many permanent redirects");
      break;
    }
    // Same path and query at the new place; the Referer stays the first
    // address, and the merged cookie text replaces the one just sent.
    UrlParts old = parse_url(address);
    std::string next = std::move(reply.location);
    append_wiping(next, old.path);
    wipe(old.path);
    wipe(address);
    address.swap(next);
    headers.resize(cookie_line_at);
  }
  if (request.headers) reply.sent_headers = headers;
  reply.cookies = std::move(cookies);
  if (reply.ok && !is_answer(reply.status, request.no_auto_redirect)) fail_on_status(reply);
  if (reply.ok && reply_is_utf8(reply.body, reply.headers)) {
    std::string gbk = utf8_to_gbk(reply.body);
    wipe(reply.body);
    reply.body.swap(gbk);
  }
  return reply;
}

std::string http_get_text(const std::string& url, const HttpLimits& limits, const CancelToken& cancel) {
  HttpRequest request;
  request.limits = limits;
  request.cancel = cancel;
  HttpReply result = http_request(url, request);
  if (!result.ok) return {};
  result.body.resize(std::min(result.body.size(), result.body.find('\0')));
  return result.body;
}

std::string http_get_text(const std::string& url, const HttpLimits& limits) {
  return http_get_text(url, limits, CancelToken{});
}

std::string http_get_text(const std::string& url, const CancelToken& cancel) {
  return http_get_text(url, HttpLimits{}, cancel);
}

std::string http_get_text(const std::string& url) {
  return http_get_text(url, HttpLimits{}, CancelToken{});
}

}  // namespace plandesk
