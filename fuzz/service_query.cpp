// plandesk-service's query reading and its log line, fed arbitrary bytes.
// An accepted query holds only valid UTF-8 without control characters, and
// agrees with a plain decoding of its pairs. The log line is printable ASCII,
// keeps the query's pairs, and never shows the value of a key whose decoded
// name holds "password" or "pwd".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "plandesk-service/query_params.h"
#include "text/gbk.h"

namespace {

using namespace plandesk;
using namespace plandesk::fuzz;
using plandesk::stand_in::parse_query;
using plandesk::stand_in::query_for_log;
using plandesk::stand_in::text_for_log;

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(separator, at);
    pieces.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return pieces;
    at = next + 1;
  }
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" and "+" decoded; nullopt for a malformed escape when strict, else
// the escape is kept as it stands.
std::optional<std::string> decode(std::string_view text, bool strict) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else if (text[i] == '%' && strict) {
      return std::nullopt;
    } else {
      out.push_back(text[i] == '+' ? ' ' : text[i]);
    }
  }
  return out;
}

bool names_a_secret(std::string_view key) {
  const std::string name = lower(*decode(key, false));
  return contains(name, "password") || contains(name, "pwd");
}

bool is_plain_text(std::string_view utf8) {
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return is_valid_utf8(utf8);
}

void check_parse(std::string_view raw) {
  const auto parsed = parse_query(raw);
  // The plain reading: every non-empty piece decodes strictly and is GBK text.
  bool expected_ok = true;
  for (const std::string_view piece : split(raw, '&')) {
    const std::size_t eq = piece.find('=');
    const std::string_view key = piece.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1);
    if (key.empty() && value.empty()) continue;
    const auto key_bytes = decode(key, true);
    const auto value_bytes = decode(value, true);
    if (!key_bytes || !value_bytes) {
      expected_ok = false;
      break;
    }
    const std::string key_text = gbk_to_utf8(*key_bytes);
    const std::string value_text = gbk_to_utf8(*value_bytes);
    if (!is_plain_text(key_text) || !is_plain_text(value_text) || utf8_to_gbk(key_text) != *key_bytes ||
        utf8_to_gbk(value_text) != *value_bytes) {
      expected_ok = false;
      break;
    }
    // The first value of a key is the one found.
    if (parsed.ok) {
      const std::string* found = parsed.params.find(key_text);
      check(found != nullptr, "every pair of an accepted query is found", key_text);
    }
  }
  check(parsed.ok == expected_ok, "a query is accepted exactly when every pair decodes to text",
        parsed.error);
  check(parsed.ok == parsed.error.empty(), "a refused query says why");
  check(is_valid_utf8(parsed.error), "the reason is valid UTF-8");
}

void check_log(std::string_view raw) {
  const std::string line = query_for_log(raw);
  for (const char c : line)
    check(c > 0x20 && c < 0x7F, "the log line is printable ASCII without blanks", line);
  const auto raw_pieces = split(raw, '&');
  const auto logged_pieces = split(line, '&');
  check(raw_pieces.size() == logged_pieces.size(), "the log line keeps the query's pairs", line);
  for (std::size_t i = 0; i < raw_pieces.size(); ++i) {
    const std::string_view piece = raw_pieces[i];
    const std::size_t eq = piece.find('=');
    const std::string_view key = piece.substr(0, eq);
    std::string expected = text_for_log(key);
    if (eq != std::string_view::npos)
      expected += "=" + (names_a_secret(key) ? std::string("***") : text_for_log(piece.substr(eq + 1)));
    check(logged_pieces[i] == expected, "each pair is logged with secret values masked",
          std::string(logged_pieces[i]) + " for " + std::string(piece));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  check_parse(raw);
  check_log(raw);
  return 0;
}
