#pragma once
// Small real TextLines sources for the view tests: a vector of lines, and a
// text of any length computed from the line index that records what was
// read from it.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "ui/text_lines.h"
#include "ui/text_selection.h"

namespace plandesk {

// Positions as line:column in test failures.
inline void PrintTo(const TextPosition& position, std::ostream* out) {
  *out << position.line << ":" << position.column;
}

}  // namespace plandesk

namespace plandesk::testing {

class VectorLines final : public TextLines {
 public:
  explicit VectorLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::size_t line_count() const override { return lines_.size(); }
  std::string line(std::size_t index) const override { return lines_.at(index); }

 private:
  std::vector<std::string> lines_;
};

// Line i reads "第i行 plan i"; `line` calls and `append_lines` calls are
// recorded.
class GeneratedLines final : public TextLines {
 public:
  explicit GeneratedLines(std::size_t count) : count_(count) {}

  static std::string text_of(std::size_t index) {
    const auto number = std::to_string(index);
    return "第" + number + "行 plan " + number;
  }

  std::size_t line_count() const override { return count_; }
  std::string line(std::size_t index) const override {
    asked.push_back(index);
    return text_of(index);
  }
  void append_lines(std::size_t first, std::size_t last, std::string& out,
                    std::string_view line_end) const override {
    ++bulk_reads;
    for (auto index = first; index < last; ++index) {
      out += text_of(index);
      out += line_end;
    }
  }

  mutable std::vector<std::size_t> asked;
  mutable int bulk_reads = 0;

 private:
  std::size_t count_;
};

}  // namespace plandesk::testing
