/*
 * Holds a report as an ordered list of parts, either fixed text lines or a plan kind laid out from
 * a ledger snapshot, with first_lines_ recording where each part starts. line() and append_lines()
 * find the part by line number and hand kind lines to locate(), which turns a line index into a
 * row position or a line of a pending entry. Settled rows are read only when asked for: one at a
 * time through a bounded cache, or in one visit_plans pass for long runs. add_kind reads the
 * ledger and the pending rows through the store, so it runs where the store may be used.
 */
#include "plans/report_document.h"

#include <algorithm>

#include "plans/plan_report.h"

namespace plandesk {
namespace {

// The same "\r\n" splits added text, is trimmed off single entries, and joins the lines in text(),
// so the lines round-trip byte for byte.
constexpr std::string_view line_end_of_report = "\r\n";
// Every report ends with two blank lines.
constexpr std::size_t closing_lines = 2;
// Longer runs of rows are copied in one pass over the store rather than
// read one by one.
constexpr std::size_t rows_read_one_by_one = 64;
// Enough rows for any screen; the cache is emptied when it grows past it.
constexpr std::size_t cached_rows = 4096;

// The lines of a text with "\r\n" line ends; a last line without one
// counts as a line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  // For example "a\r\nb" gives {"a","b"}, "a\r\n" gives {"a"} with no empty last line, and an
  // empty text gives no lines.
  while (!text.empty()) {
    const auto end = text.find(line_end_of_report);
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + line_end_of_report.size());
  }
  return lines;
}

// A settled plan's entry is one line.
std::string settled_line(const PlanLine& row, std::string_view kind_name) {
  std::string entry;
  append_plan_entry(entry, row, kind_name);
  // A trailing line end is cut so a line never carries its own; whoever appends it adds one.
  if (entry.ends_with(line_end_of_report)) entry.resize(entry.size() - line_end_of_report.size());
  return entry;
}

}  // namespace

StoreStatus ReportDocument::add_kind(PlanStore& store, PlanType type, std::string_view kind_name) {
  KindLedgerAccess access = store.kind_ledger(type);
  if (!access.status.ok) return access.status;
  PlanStore::ReaderAccess reader = store.reader();
  if (!reader.status.ok) return reader.status;
  KindPart part;
  part.reader = std::move(reader.reader);
  part.type = type;
  part.kind_name = kind_name;
  part.ledger = std::move(access.kind);
  // A kind's lines are its two closing blanks, one per row, and each pending entry's lines beyond
  // its first; for example 10 rows with one 4-line pending entry gives 2 + 10 + 3 = 15.
  part.line_count = closing_lines;
  {
    part.rows = part.ledger->size();
    part.line_count += part.rows;
    for (const PendingRow& pending : part.ledger->pending()) {
      // Pending rows are read and formatted now, so their entry and summary are fixed when the
      // document is built.
      const PlanRowResult read = store.read_row(pending.id);
      if (!read.status.ok) return read.status;
      std::string text;
      append_plan_entry(text, read.row->line(), kind_name);
      append_plan_summary(text, kind_name, part.ledger->settled(), part.ledger->misses());
      part.pending.push_back({pending.position, split_lines(text)});
      part.line_count += part.pending.back().lines.size() - 1;
    }
  }
  const std::size_t lines = part.line_count;
  add_part(std::move(part), lines);
  return {};
}

void ReportDocument::add_text(std::string_view text) {
  TextPart part{split_lines(text)};
  const std::size_t lines = part.lines.size();
  add_part(std::move(part), lines);
}

void ReportDocument::add_part(Part part, std::size_t lines) {
  parts_.push_back(std::move(part));
  // Part line counts are never negative, so first_lines_ stays ascending, which the binary search
  // in line() needs.
  first_lines_.push_back(line_count_);
  line_count_ += lines;
}

// The loop stops at the first entry past index, so it expects pending in ascending position. With
// one 3-line entry at position 2, indexes 0 and 1 are rows 0 and 1, indexes 2 to 4 are its lines,
// and index 5 is row 3. Indexes past the last row give positions at or beyond rows, which are the
// closing blanks.
ReportDocument::RowLine ReportDocument::locate(const KindPart& part, std::size_t index) {
  std::size_t extra = 0;  // lines of the open plans before `index` beyond their first
  for (const PendingLines& pending : part.pending) {
    const std::size_t first = pending.position + extra;
    if (index < first) break;
    if (index < first + pending.lines.size()) return {pending.position, index - first, &pending};
    extra += pending.lines.size() - 1;
  }
  return {index - extra, 0, nullptr};
}

const PlanRow* ReportDocument::row(const KindPart& part, std::size_t position) const {
  if (position >= part.ledger->size()) return nullptr;
  const std::int64_t id = part.ledger->id_at(position);
  if (const auto found = rows_.find(id); found != rows_.end()) return &found->second;
  PlanRowResult read = part.reader->find_row(id);
  if (!read.status.ok || !read.row) return nullptr;
  // Clearing the whole cache frees every earlier returned pointer, so a caller must use the
  // pointer before its next call.
  if (rows_.size() >= cached_rows) rows_.clear();
  return &rows_.emplace(id, std::move(*read.row)).first->second;
}

std::string ReportDocument::kind_line(const KindPart& part, std::size_t index) const {
  // The plans were cleared or read again: nothing stale is shown.
  if (part.ledger->retired()) return {};
  const RowLine at = locate(part, index);
  if (at.pending) return at.pending->lines[at.line];
  if (at.position >= part.rows) return {};
  const PlanRow* found = row(part, at.position);
  return found ? settled_line(found->line(), part.kind_name) : std::string();
}

void ReportDocument::append_kind_lines(const KindPart& part, std::size_t first, std::size_t last,
                                       std::string& out, std::string_view line_end) const {
  const std::size_t from_row = locate(part, first).position;
  const std::size_t to_row = std::min(locate(part, last - 1).position + 1, part.rows);
  // A retired ledger and runs of up to 64 rows go line by line; longer runs would otherwise cost
  // one look-up per row.
  if (part.ledger->retired() || to_row <= from_row + rows_read_one_by_one) {
    for (std::size_t index = first; index < last; ++index) {
      out += kind_line(part, index);
      out += line_end;
    }
    return;
  }

  // emit appends only the line numbered next, so lines before first are skipped. After a row the
  // pass does not deliver, later lines no longer match next and are dropped.
  std::size_t next = first;  // the next line to append
  const auto emit = [&](std::size_t index, std::string_view line) {
    if (index != next || index >= last) return;
    out += line;
    out += line_end;
    ++next;
  };
  std::size_t position = 0;
  std::size_t line = 0;  // the first line of the row at `position`
  auto pending = part.pending.begin();
  part.reader->visit_plans(part.type, [&](const PlanLine& row) {
    // Pending entries are matched in the visit's order, one step of the iterator per matched
    // position.
    const bool open = pending != part.pending.end() && pending->position == position;
    const std::size_t lines = open ? pending->lines.size() : 1;
    // Rows outside the range are still walked so that line stays the true first line of each row.
    if (position >= from_row && position < to_row) {
      if (open) {
        for (std::size_t j = 0; j < lines; ++j) emit(line + j, pending->lines[j]);
      } else {
        emit(line, settled_line(row, part.kind_name));
      }
    }
    if (open) ++pending;
    line += lines;
    ++position;
  });
  // The closing blank lines, and blanks for any row the pass could not read.
  while (next < last) {
    out += line_end;
    ++next;
  }
}

std::string ReportDocument::line(std::size_t index) const {
  if (index >= line_count_) return {};
  const auto part =
      std::upper_bound(first_lines_.begin(), first_lines_.end(), index) - first_lines_.begin() - 1;
  const std::size_t local = index - first_lines_[static_cast<std::size_t>(part)];
  const Part& found = parts_[static_cast<std::size_t>(part)];
  if (const auto* text = std::get_if<TextPart>(&found)) return text->lines[local];
  return kind_line(std::get<KindPart>(found), local);
}

void ReportDocument::append_lines(std::size_t first, std::size_t last, std::string& out,
                                  std::string_view line_end) const {
  last = std::min(last, line_count_);
  // Parts ending at or before first are skipped, and each visited part gets its slice in
  // part-local indexes.
  for (std::size_t i = 0; i < parts_.size() && first < last; ++i) {
    const std::size_t part_first = first_lines_[i];
    const std::size_t part_end = i + 1 < parts_.size() ? first_lines_[i + 1] : line_count_;
    if (first >= part_end) continue;
    const std::size_t until = std::min(last, part_end);
    if (const auto* text = std::get_if<TextPart>(&parts_[i])) {
      for (std::size_t index = first; index < until; ++index) {
        out += text->lines[index - part_first];
        out += line_end;
      }
    } else {
      append_kind_lines(std::get<KindPart>(parts_[i]), first - part_first, until - part_first, out, line_end);
    }
    first = until;
  }
}

std::string ReportDocument::text() const {
  std::string out;
  append_lines(0, line_count_, out, line_end_of_report);
  return out;
}

std::optional<std::size_t> ReportDocument::first_open_plan_line() const {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const auto* kind = std::get_if<KindPart>(&parts_[i]);
    // The first open plan of a kind has only single-line rows before it.
    if (kind && !kind->pending.empty()) return first_lines_[i] + kind->pending.front().position;
  }
  return std::nullopt;
}

}  // namespace plandesk
