#pragma once
// The one general web-access routine through which every service request goes.

#include <optional>
#include <string>

#include "service/cancel_token.h"
#include "service/http_limits.h"

namespace plandesk {

enum class HttpMethod { get, post };

// What a request asks for, after its URL. Every part may be left out, and
// the routine knows whether it was given: a given `cookies` text switches the
// process-wide cookie store off for the request, a given `proxy` routes it.
struct HttpRequest {
  // A POST sends a body; a GET never does.
  HttpMethod method = HttpMethod::get;
  // The body of a POST: `post_bytes`, or when they are empty `post_text`.
  std::string post_text;
  std::string post_bytes;
  // Sent as a Cookie header instead of the stored cookies; the reply hands
  // it back merged with what the server set.
  std::optional<std::string> cookies;
  // Extra header lines separated by CRLF, without a trailing CRLF; the
  // default lines are appended, and the reply hands back the text as sent.
  std::optional<std::string> headers;
  // True: a redirect reply is handed back as it is instead of being followed.
  bool no_auto_redirect = false;
  // "host:port" of an HTTP proxy that carries http (not https) requests.
  std::optional<std::string> proxy;
  HttpLimits limits;
  // Once cancelled, the request ends within a fraction of a second (or does
  // not start) and fails as `cancelled`.
  CancelToken cancel;
};

enum class HttpFailure {
  none,
  bad_url,             // no usable host or port, or bytes that cannot be sent
  connect_timeout,     // name lookup or connecting took too long
  refused,             // nothing listens at the address: the connection was refused
  stalled,             // nothing arrived for the stall time-out
  timed_out,           // the whole request took longer than its total time-out
  body_too_large,      // the reply was bigger than the limit
  too_many_redirects,  // automatic redirects or 301 follow-ups beyond their limit
  bad_headers,         // not HTTP: no status line, a line that is no header, or too many of them
  transfer,            // unknown host, reset, cut short or empty reply, TLS failure, ...
  cancelled,           // the caller's cancel token was cancelled
  error_status,        // the final reply's status is not 2xx: the service answered, but no success
};

// What came back: the outcome, and what the final reply said.
struct HttpReply {
  bool ok = false;
  HttpFailure failure = HttpFailure::none;
  std::string error;             // short description of the failure; "" when ok
  std::string body;              // the reply body as GBK bytes; "" when the request failed
  int status = 0;                // the final reply's status code; 0 when no reply came
  std::string headers;           // raw header text, status line first, CRLF lines
  std::string location;          // Location value, else the whole reply header text
  std::string received_cookies;  // each "name=value" followed by "; "
  // Given cookies merged with `received_cookies`; none when none were given.
  std::optional<std::string> cookies;
  // The caller's header lines with the default ones appended, as sent; none
  // when the caller gave none (they hold the URL, and with it the password).
  std::optional<std::string> sent_headers;
};

// Makes one request and reads the whole reply, blocking the calling thread.
// A UTF-8 reply is converted to GBK (characters GBK lacks become "?"). A final
// "HTTP/1.1 301 Moved" reply with a Location is followed by a request for the
// same path and query at that location. A final reply whose status is not 2xx
// fails as `error_status`, its body dropped (an error page is no answer), its
// header text kept in `headers`; with `no_auto_redirect` a 3xx reply is the
// answer asked for. Safe to call from several threads.
HttpReply http_request(const std::string& url, const HttpRequest& request);

// A plain GET of a complete URL. Returns the reply body as GBK bytes (a UTF-8
// reply is converted), up to its first zero byte; "" when anything failed,
// a status other than 2xx included.
// Blocks the calling thread; safe to call from several threads at once.
std::string http_get_text(const std::string& url);

// The same with other bounds than the program's.
std::string http_get_text(const std::string& url, const HttpLimits& limits);

// The same, ended early (giving "") once `cancel` is cancelled.
std::string http_get_text(const std::string& url, const CancelToken& cancel);
std::string http_get_text(const std::string& url, const HttpLimits& limits, const CancelToken& cancel);

}  // namespace plandesk
