#include "ui/gbk_validator.h"

#include "text/gbk.h"

namespace plandesk {

GbkValidator::GbkValidator(int max_bytes, Kind kind, QObject* parent)
    : QValidator(parent), max_bytes_(max_bytes), kind_(kind) {}

QValidator::State GbkValidator::validate(QString& input, int& pos) const {
  if (kind_ == Kind::digits)
    for (const QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
  const auto fits = [this](const QString& text) {
    return gbk_length(text.toStdString()) <= static_cast<std::size_t>(max_bytes_);
  };
  // What was just typed or pasted ends at the cursor: its tail is dropped,
  // whole characters at a time, until the text fits, as a box with a length
  // limit cuts a paste. A single key that does not fit is thereby refused.
  while (!fits(input) && pos > 0) {
    const int width = pos >= 2 && input[pos - 1].isLowSurrogate() && input[pos - 2].isHighSurrogate() ? 2 : 1;
    input.remove(pos - width, width);
    pos -= width;
  }
  return fits(input) ? Acceptable : Invalid;
}

}  // namespace plandesk
