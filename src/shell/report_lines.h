#pragma once
// The plan text area's lines: a dispatch's ReportDocument as the TextLines
// the view reads.

#include <memory>

#include "plans/report_document.h"
#include "ui/text_lines.h"

namespace plandesk {

class ReportLines final : public TextLines {
 public:
  explicit ReportLines(std::shared_ptr<const ReportDocument> document) : document_(std::move(document)) {}

  std::size_t line_count() const override { return document_->line_count(); }
  std::string line(std::size_t index) const override { return document_->line(index); }
  void append_lines(std::size_t first, std::size_t last, std::string& out,
                    std::string_view line_end) const override {
    document_->append_lines(first, last, out, line_end);
  }

 private:
  std::shared_ptr<const ReportDocument> document_;
};

}  // namespace plandesk
