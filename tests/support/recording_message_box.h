#pragma once
// A MessageBox for tests: every box is answered with OK at once; its icon
// and text are kept for the test to read. Questions are kept too and
// answered at once as the test scripted: with `accept_questions` (false by
// default, as the box's default button "取消" would answer).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/message_box.h"

namespace plandesk::testing {

class RecordingMessageBox final : public MessageBox {
 public:
  struct Shown {
    MessageIcon icon;
    QString text;
  };
  void show(QWidget*, MessageIcon icon, const QString& text) override { shown.push_back({icon, text}); }
  void confirm(QWidget*, const QString& question, std::function<void(bool)> answered) override {
    questions.append(question);
    answered(accept_questions);
  }

  QStringList texts() const {
    QStringList out;
    for (const auto& m : shown) out.append(m.text);
    return out;
  }

  std::vector<Shown> shown;
  QStringList questions;
  bool accept_questions = false;
};

}  // namespace plandesk::testing
