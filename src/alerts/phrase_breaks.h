#pragma once
// Where an alert's lines may break. Qt breaks Chinese text between any two
// characters, which splits "中了" or an issue number across lines; the
// banner shows its text with breaks allowed only between phrases.

#include <QString>

namespace plandesk {

// `text` with U+2060 WORD JOINER (no width, no break) between every two
// characters, except where a line may break: at spaces and line ends, after
// punctuation that ends or separates ("，", "：", "】"; not after an opening
// bracket, a dash or the commas inside "01,05,07"), and before "第" and
// "下一计划", which begin an issue and the plan that follows. So "中了",
// "第081期", "082→084期" and "预测【081" each stay on one line.
QString with_phrase_breaks(const QString& text);

}  // namespace plandesk
