#include "plans/plan_report.h"

#include "plans/plan_status.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

constexpr std::string_view rule = "----------------------------";  // 28 dashes

// A hit shows the drawn numbers when they are short: a five-digit draw
// ("12345", 5 bytes) or a pick-five draw ("01,02,03,04,05", 14 bytes). A
// race draw (ten places, 29 bytes) is too long for the line, so the hit
// shows the prediction instead.
constexpr std::size_t longest_shown_draw = 14;
// An open plan's prediction stands in brackets on the plan's line up to 19
// bytes (six pairs "01 23 45 67 89 90 " are 18); a longer one gets lines
// of its own between two rules.
constexpr std::size_t longest_bracketed_prediction = 19;

// Whether the text takes at most `limit` GBK bytes. A GBK text is never
// longer than its UTF-8 form, so short texts need no conversion.
bool gbk_at_most(std::string_view text, std::size_t limit) {
  return text.size() <= limit || gbk_length(text) <= limit;
}

void append_number(std::string& out, std::int64_t value) {
  out += std::to_string(value);
}

}  // namespace

void append_plan_summary(std::string& out, std::string_view kind_name, std::int64_t run,
                         std::int64_t misses) {
  out += kind_name;
  if (run < 1) {
    // No rate can be had of nothing settled; the statistics tab says the same.
    out += "共执行计划0个，中0个，挂0个，成功率：—\r\n\r\n\r\n";
    return;
  }
  // The hits are the plans run less the misses. Integer division of
  // non-negative figures rounds the rate down.
  const std::int64_t hits = run - misses;
  out += "共执行计划";
  append_number(out, run);
  out += "个，中";
  append_number(out, hits);
  out += "个，挂";
  append_number(out, misses);
  out += "个，成功率：";
  append_number(out, hits * 100 / run);
  out += "%\r\n\r\n\r\n";
}

void append_plan_entry(std::string& text, const PlanLine& line, std::string_view kind_name) {
  text += pad_issue(line.qihao1);
  text += "→";
  text += pad_issue(line.qihao2);
  text += "期  ";
  text += kind_name;
  if (line.jieguo == plan_status::hit) {
    if (gbk_at_most(line.kjh, longest_shown_draw)) {
      text += "  第";
      text += line.zjqihao;
      text += "期 开奖号码<";
      text += line.kjh;
      text += "> → 中\r\n";
    } else {
      text += "  预测【";
      text += line.ych;
      text += "】  第";
      text += line.zjqihao;
      text += "期 → 中\r\n";
    }
  } else if (line.jieguo == plan_status::pending) {
    if (gbk_at_most(line.ych, longest_bracketed_prediction)) {
      text += "  预测【";
      text += line.ych;
      text += "】\r\n\r\n";
    } else {
      text += "\r\n";
      text += rule;
      text += "\r\n";
      text += line.ych;
      text += "\r\n";
      text += rule;
      text += "\r\n\r\n";
    }
  } else {
    text += "  ";
    text += line.jieguo;
    text += "\r\n";
  }
}

std::string pad_issue(std::int64_t k) {
  if (k < 10) return "00" + std::to_string(k);
  if (k < 100) return "0" + std::to_string(k);
  return std::to_string(k);
}

}  // namespace plandesk
