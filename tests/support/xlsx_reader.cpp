/*
 * Reads cells back from an xlsx file, which is a zip of XML parts, using only zlib.
 * read_zip_member finds the end-of-central-directory record and walks the directory to the named
 * member. It then checks that member's local header and returns its bytes, either stored or
 * inflated. XlsxSheet finds a cell by plain text search and resolves its text from inline strings,
 * plain values or the shared strings.
 */
#include "support/xlsx_reader.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>

#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

// Reads `size` bytes starting at `at` as a little-endian number, so the bytes 50 4b 05 06 give
// 0x06054b50. Callers must keep at + size within `bytes`.
std::uint32_t little_endian(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Succeeds only if the stream ends and fills exactly `size` bytes, so data that does not match the
// recorded size is refused.
std::optional<std::string> inflated(std::string_view deflated, std::size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  // Negative window bits: raw deflate data, as a zip member holds it.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const bool whole = status == Z_STREAM_END && stream.total_out == size;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return out;
}

// Replaces the five predefined entities in one left-to-right pass, so "&amp;lt;" gives "&lt;" and
// not "<". Numeric references stay as they are.
std::string unescaped(std::string_view xml) {
  static constexpr std::pair<std::string_view, char> entities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < xml.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : entities)
      if (xml.substr(i, entity.size()) == entity) {
        out += c;
        i += entity.size();
        replaced = true;
        break;
      }
    if (!replaced) out += xml[i++];
  }
  return out;
}

// The texts of the <t> elements within `xml`, joined (a rich string has
// several).
std::string joined_texts(std::string_view xml) {
  std::string out;
  std::size_t at = 0;
  while ((at = xml.find("<t", at)) != std::string_view::npos) {
    const std::size_t open_end = xml.find('>', at);
    if (open_end == std::string_view::npos) break;
    const char after = xml[at + 2];
    // Only <t> and <t ...> count, so longer names that begin with t, and an empty <t/>, are
    // skipped.
    if (after != '>' && after != ' ') {
      at = open_end;
      continue;
    }
    const std::size_t close = xml.find("</t>", open_end);
    if (close == std::string_view::npos) break;
    out += unescaped(xml.substr(open_end + 1, close - open_end - 1));
    at = close + 4;
  }
  return out;
}

// Gives the attribute's value from the opening tag only, or empty if it is absent. The leading
// space in the key stops "t" from matching the end of another attribute name. For `<c r="A1"
// t="s">` and "t", the result is "s".
std::string attribute(std::string_view element, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t tag_end = element.find('>');
  const std::size_t at = element.substr(0, tag_end).find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + key.size();
  return std::string(element.substr(start, element.find('"', start) - start));
}

}  // namespace

std::optional<std::string> read_zip_member(const std::filesystem::path& zip, std::string_view name,
                                           std::string& error) {
  // This check comes first so that a missing file gets its own message.
  if (!std::ifstream(zip, std::ios::binary)) {
    error = "cannot open the file";
    return std::nullopt;
  }
  const std::string bytes = read_bytes(zip);
  // The end of central directory record: 22 bytes and a comment of up to
  // 64 KiB at the end of the file.
  std::size_t end = std::string::npos;
  // Searches backward from the last position where the 22-byte record fits, at most 22 + 65535
  // bytes from the end. A file shorter than 22 bytes starts at npos, so it finds nothing.
  for (std::size_t at = bytes.size() >= 22 ? bytes.size() - 22 : std::string::npos;
       at != std::string::npos && bytes.size() - at <= 22 + 0xFFFF; --at) {
    if (little_endian(bytes, at, 4) == 0x06054b50) {
      end = at;
      break;
    }
    if (at == 0) break;
  }
  if (end == std::string::npos) {
    error = "no zip directory";
    return std::nullopt;
  }
  const std::uint32_t entries = little_endian(bytes, end + 10, 2);
  std::size_t at = little_endian(bytes, end + 16, 4);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Each directory entry is 46 bytes followed by its name, extra and comment fields. The
    // signature check catches an offset that lands anywhere else.
    if (at + 46 > bytes.size() || little_endian(bytes, at, 4) != 0x02014b50) {
      error = "a damaged zip directory";
      return std::nullopt;
    }
    const std::uint32_t method = little_endian(bytes, at + 10, 2);
    const std::uint32_t packed = little_endian(bytes, at + 20, 4);
    const std::uint32_t size = little_endian(bytes, at + 24, 4);
    const std::uint32_t name_length = little_endian(bytes, at + 28, 2);
    const std::uint32_t extra_length = little_endian(bytes, at + 30, 2);
    const std::uint32_t comment_length = little_endian(bytes, at + 32, 2);
    const std::size_t local = little_endian(bytes, at + 42, 4);
    const std::string_view member(bytes.data() + at + 46, name_length);
    at += 46 + name_length + extra_length + comment_length;
    if (member != name) continue;
    if (local + 30 > bytes.size() || little_endian(bytes, local, 4) != 0x04034b50) {
      error = "a damaged local header";
      return std::nullopt;
    }
    // The data follows the 30-byte local header and that header's own name and extra fields, which
    // are read here because they can differ from the directory's. For example, local 100, name 20
    // and extra 4 put the data at 154.
    const std::size_t data =
        local + 30 + little_endian(bytes, local + 26, 2) + little_endian(bytes, local + 28, 2);
    if (data + packed > bytes.size()) {
      error = "a member past the end of the file";
      return std::nullopt;
    }
    const std::string_view content(bytes.data() + data, packed);
    // Method 0 means stored and 8 means deflated. Any other method, or a failed inflate, gives the
    // error.
    if (method == 0) return std::string(content);
    if (method == 8)
      if (auto out = inflated(content, size)) return out;
    error = "a member that does not inflate";
    return std::nullopt;
  }
  error = "no member " + std::string(name);
  return std::nullopt;
}

std::optional<XlsxSheet> read_xlsx_sheet(const std::filesystem::path& file, std::string& error) {
  auto sheet = read_zip_member(file, "xl/worksheets/sheet1.xml", error);
  if (!sheet) return std::nullopt;
  std::string ignored;
  // Shared strings are optional, since a sheet with only numbers or inline text has none, so that
  // error is dropped.
  auto shared = read_zip_member(file, "xl/sharedStrings.xml", ignored);
  return XlsxSheet{std::move(*sheet), shared ? std::move(*shared) : std::string()};
}

std::string XlsxSheet::cell(std::string_view reference) const {
  // The closing quote in the key stops "A1" from matching "A10". r must be the first attribute of
  // c.
  const std::string key = "<c r=\"" + std::string(reference) + "\"";
  const std::size_t at = sheet.find(key);
  if (at == std::string::npos) return {};
  const std::size_t tag_end = sheet.find('>', at);
  if (tag_end == std::string::npos) return {};
  if (sheet[tag_end - 1] == '/') return sheet.substr(at, tag_end + 1 - at);
  const std::size_t close = sheet.find("</c>", tag_end);
  return close == std::string::npos ? std::string() : sheet.substr(at, close + 4 - at);
}

std::string XlsxSheet::cell_type(std::string_view reference) const {
  return attribute(cell(reference), "t");
}

std::string XlsxSheet::cell_text(std::string_view reference) const {
  const std::string element = cell(reference);
  const std::string type = attribute(element, "t");
  if (type == "inlineStr") return joined_texts(element);
  const std::size_t v = element.find("<v>");
  const std::string value =
      v == std::string::npos ? std::string() : element.substr(v + 3, element.find("</v>", v) - v - 3);
  // A type other than s gives the <v> text with its entities resolved; a cell with no <v> gives
  // empty.
  if (type != "s") return unescaped(value);
  // The n-th <si> of the shared strings.
  std::size_t at = 0;
  // Walks to the zero-based index-th <si>. For the value 2, <si> is found three times and the
  // search steps past every match except the last. stol throws on a value that is not a number.
  for (long index = std::stol(value); index >= 0; --index) {
    at = shared_strings.find("<si>", at);
    if (at == std::string::npos) return {};
    if (index > 0) at += 4;
  }
  // The texts of that <si> are joined, so a rich string made of several runs comes back as one.
  return joined_texts(std::string_view(shared_strings).substr(at, shared_strings.find("</si>", at) - at));
}

}  // namespace plandesk::testing
