#pragma once
// The text of the plan text area as lines formatted on demand: the reports
// of a draw's plan kinds one after another, and any line saying a kind
// failed. A kind's report is laid out from the store's ledger (its rows'
// order and states, a few pending rows read once), so building the document
// costs the same whatever the number of stored plans; the row behind a line
// is read only when the line is shown or copied. Joined with "\r\n" after
// every line, the lines are byte for byte the report built from every row.
//
// A document is a value: it is built on the store's thread (`add_kind`,
// which reads the ledger and the open plans there) and then handed to
// whoever shows it, on one other thread at a time. It keeps no reference
// to the store: the rows behind its lines are read through the store's
// read-only reader (`PlanStore::reader`), and the ledger it lays the lines
// out from is a snapshot the store no longer changes (a kind's ledger is
// copied before a change while a document holds it). A row gone from the
// file since (the plans cleared) gives an empty line; the owner replaces the
// document after every change of the store.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "lottery/plan_type.h"
#include "plans/plan_ledger.h"
#include "plans/plan_store.h"

namespace plandesk {

class ReportDocument {
 public:
  ReportDocument() = default;

  // Adds the report of `type` under its kind name, on the store's thread.
  // A failure to read the ledger or to open the reader adds nothing and is
  // returned.
  StoreStatus add_kind(PlanStore& store, PlanType type, std::string_view kind_name);
  // Adds lines of text (UTF-8) with "\r\n" line ends; a last line without
  // one gets one.
  void add_text(std::string_view text);

  std::size_t line_count() const { return line_count_; }
  bool empty() const { return line_count_ == 0; }
  // The line's text in UTF-8, without its line end.
  std::string line(std::size_t index) const;
  // Lines [first, last), each followed by `line_end`. Long runs of a kind's
  // rows are read in one pass over the store.
  void append_lines(std::size_t first, std::size_t last, std::string& out, std::string_view line_end) const;
  // The whole text, "\r\n" after every line.
  std::string text() const;
  // The line of the first open plan (its entry's first line), where a reader
  // finds the predictions to play; nullopt when no kind has one.
  std::optional<std::size_t> first_open_plan_line() const;

 private:
  // An open plan's lines: its entry and the summary after it.
  struct PendingLines {
    std::size_t position = 0;
    std::vector<std::string> lines;
  };
  struct KindPart {
    std::shared_ptr<PlanStore> reader;  // read-only, the document's to use
    PlanType type = PlanType::cqssc_single;
    std::string kind_name;
    std::shared_ptr<const KindLedger> ledger;
    std::size_t rows = 0;
    std::vector<PendingLines> pending;
    std::size_t line_count = 0;
  };
  struct TextPart {
    std::vector<std::string> lines;
  };
  using Part = std::variant<KindPart, TextPart>;

  // Where line `index` of a kind falls: the row at `position` and the line
  // within its lines, or one of the two blank lines that end the report
  // (position == rows).
  struct RowLine {
    std::size_t position = 0;
    std::size_t line = 0;
    const PendingLines* pending = nullptr;
  };
  static RowLine locate(const KindPart& part, std::size_t index);
  std::string kind_line(const KindPart& part, std::size_t index) const;
  void append_kind_lines(const KindPart& part, std::size_t first, std::size_t last, std::string& out,
                         std::string_view line_end) const;
  const PlanRow* row(const KindPart& part, std::size_t position) const;
  void add_part(Part part, std::size_t lines);

  std::vector<Part> parts_;
  std::vector<std::size_t> first_lines_;  // the first line of each part
  std::size_t line_count_ = 0;
  // The rows behind the lines last shown: a screen's worth, read once.
  mutable std::unordered_map<std::int64_t, PlanRow> rows_;
};

}  // namespace plandesk
