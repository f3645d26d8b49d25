#pragma once
// A SaveDialog for tests: answers at once with the choice the test set
// (cancelled while none is set) and keeps what it was asked.

#include <optional>

#include "ui/save_dialog.h"

namespace plandesk::testing {

class ScriptedSaveDialog final : public SaveDialog {
 public:
  void ask(QWidget*, const SaveRequest& request,
           std::function<void(std::optional<SaveChoice>)> done) override {
    asked = request;
    done(answer);
  }

  std::optional<SaveChoice> answer;
  SaveRequest asked;
};

}  // namespace plandesk::testing
