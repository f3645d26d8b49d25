/*
 * Table-driven tests of the URL helpers url_host, url_port, url_path, parse_service_address and
 * text_between. Each test lists inputs with their expected results and checks them in a loop,
 * adding the input to the failure message so that a failing case names itself. The cases cover
 * upper-case schemes and hosts, URLs with no scheme, bracketed IPv6 hosts, and non-ASCII bytes
 * that must come through unchanged.
 */
#include "service/url.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/engine/url_parts.h"

namespace plandesk {
namespace {

// "#引号" in GBK, the stand-in for a double quote inside markers.
const std::string kQuote = "#\xD2\xFD\xBA\xC5";

// The second argument of url_host decides whether the port is kept, and the host is always
// lower-cased. A colon inside IPv6 brackets is never a port separator, so "[::1]:81" without its
// port gives "[::1]".
TEST(UrlHost, TakesTheLowerCasedHostWithOrWithoutPort) {
  enum Port { without_port, with_port };
  struct Case {
    std::string url;
    Port port;
    std::string host;
  };
  const Case cases[] = {
      {"http://Host:8080/chkuser.asp?username=a&password=b", without_port, "host"},
      {"http://Host:8080/chkuser.asp?username=a&password=b", with_port, "host:8080"},
      {"HTTPS://WWW.Example.COM/x", without_port, "www.example.com"},
      {"https://127.0.0.1:8443", with_port, "127.0.0.1:8443"},
      {"http://example.com", without_port, "example.com"},
      {"www.Example.com/x", without_port, "www.example.com"},
      {"example.com:81", with_port, "example.com:81"},
      // Only a scheme at the start counts.
      {"host/go?to=http://elsewhere/x", without_port, "host"},
      {"", without_port, ""},
      // An IPv6 literal keeps its brackets and the colons inside them.
      {"http://[::1]:8080/x", without_port, "[::1]"},
      {"http://[::1]:8080/x", with_port, "[::1]:8080"},
      {"HTTP://[FE80::A]/x", without_port, "[fe80::a]"},
      {"[::1]:81", without_port, "[::1]"},
  };
  // Port is an unscoped enum, so it is streamed as 0 or 1 in the failure message.
  for (const Case& c : cases)
    EXPECT_EQ(url_host(c.url, c.port == with_port), c.host) << c.url << " " << c.port;
}

// With no port given, the result is 80, or 443 for https in any letter case. A port such as "abc"
// gives 0. A colon after the path, or after text that follows "]", is not read as a port.
TEST(UrlPort, TakesTheNamedPortOrTheSchemesDefault) {
  struct Case {
    std::string url;
    std::int64_t port;
  };
  const Case cases[] = {
      {"http://host:8080/x", 8080},
      {"http://host/x", 80},
      {"https://host/x", 443},
      {"HTTPS://host", 443},
      {"https://host:8443/", 8443},
      {"host", 80},
      {"host:81/x", 81},
      {"http://host:abc/", 0},
      {"http://host/a?t=1:99", 80},
      {"http://[::1]:8080/x", 8080},
      {"http://[::1]/x", 80},
      {"https://[::1]", 443},
      {"[::1]:81/x", 81},
      {"http://[::1]x:82/", 80},
  };
  for (const Case& c : cases) EXPECT_EQ(url_port(c.url), c.port) << c.url;
}

TEST(UrlPath, KeepsPathAndQueryByteForByte) {
  struct Case {
    std::string url;
    std::string path;
  };
  const Case cases[] = {
      {"http://Host:8080/chkuser.asp?username=a&password=b", "/chkuser.asp?username=a&password=b"},
      {"http://host:8080", "/"},
      {"http://host", "/"},
      {"host/A.asp?X=Y", "/A.asp?X=Y"},
      {"HTTP://HOST/Path/Mixed?Q=\xD6\xD0 x&R=%41", "/Path/Mixed?Q=\xD6\xD0 x&R=%41"},
      // Hosts that also occur inside the scheme.
      {"http://h/a.asp?x=1", "/a.asp?x=1"},
      {"https://tps:81/x", "/x"},
      {"http://[::1]:8080/A.asp?X=[1]", "/A.asp?X=[1]"},
  };
  for (const Case& c : cases) EXPECT_EQ(url_path(c.url), c.path) << c.url;
}

// The command line's service address: only what parse_url reads in full,
// so a request never goes somewhere other than the line said.
TEST(ServiceAddress, TakesPlainHttpHostAndPortOnly) {
  struct Case {
    const char* given;
    const char* base_url;  // "" when refused
  } cases[] = {
      {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
      {"http://[::1]", "http://[::1]:80"},
      {"http://[2001:DB8::1]:81/", "http://[2001:db8::1]:81"},
      {"http://plan_host.example:65535", "http://plan_host.example:65535"},
      {"\thttp://h:82/\n", "http://h:82"},
      {"http://h:81x", ""},
      {"http://h:0", ""},
      {"http://h:65536", ""},
      {"http://h:", ""},
      {"http://h:+81", ""},
      {"http://h//", ""},
      {"http://h?x=1", ""},
      {"http://h#top", ""},
      {"http://a@b", ""},
      {"http://h\xD6\xD0", ""},
      {"http://[::1", ""},
      {"http://[g::1]", ""},
      {"ftp://h", ""},
      {"   ", ""},
  };
  // Per these cases, whitespace around the address is trimmed, the host is lower-cased, 80 is
  // added when no port is given and a lone trailing "/" is dropped. Port 0 or 65536, a signed
  // port, a query, a fragment, user info, non-ASCII bytes and any scheme other than http are
  // refused.
  for (const auto& c : cases) {
    const auto address = parse_service_address(c.given);
    // A refused address has no value and is compared as "".
    EXPECT_EQ(address ? address->base_url() : "", c.base_url) << c.given;
  }
}

// Markers match regardless of case, and the result is "" when either marker is missing.
TEST(TextBetween, FindsMarkersWithoutRegardToCase) {
  struct Case {
    std::string text, left, right, between;
  };
  const Case cases[] = {
      {"HTTP/1.1 301 Moved Permanently", "HTTP/1.1 ", " Moved", "301"},
      {"<B>x</b>", "<b>", "</B>", "x"},
      {"a=1;b=2;", "b=", ";", "2"},
      // The right marker is looked for after the left one.
      {"ab", "ab", "b", ""},
      {"\xD6\xD0[\xB9\xFA]", "[", "]", "\xB9\xFA"},
      {"name=\"v\"", "name=" + kQuote, kQuote, "v"},
      {"no markers", "<", ">", ""},
      {"left only <x", "<", ">", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(text_between(c.text, c.left, c.right), c.between) << c.text;
}

}  // namespace
}  // namespace plandesk
