#pragma once
// A SaveDialog for tests: answers at once with the choice the test set
// (cancelled while none is set) and keeps the file types it was offered.

#include <optional>

#include "ui/save_dialog.h"

namespace plandesk::testing {

class ScriptedSaveDialog final : public SaveDialog {
 public:
  void ask(QWidget*, const QString&, const QString&, const QStringList& filters,
           std::function<void(std::optional<SaveChoice>)> done) override {
    offered = filters;
    done(answer);
  }

  std::optional<SaveChoice> answer;
  QStringList offered;
};

}  // namespace plandesk::testing
