#pragma once
// The one way the windows ask where to save a file: a save dialog with a
// choice among a few file types. Windows receive a SaveDialog and never open
// one on their own, so tests hand them one that answers with a path at once.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace plandesk {

struct SaveChoice {
  QString path;
  int filter = 0;  // index into the filters asked with
};

class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  // Asks over `parent`; `done` gets the choice, or nullopt when the user
  // cancelled. It may run after ask() has returned.
  virtual void ask(QWidget* parent, const QString& title, const QString& suggested_path,
                   const QStringList& filters, std::function<void(std::optional<SaveChoice>)> done) = 0;
};

// The real dialog, modal to its window without a nested event loop.
class QtSaveDialog final : public SaveDialog {
 public:
  void ask(QWidget* parent, const QString& title, const QString& suggested_path, const QStringList& filters,
           std::function<void(std::optional<SaveChoice>)> done) override;
};

}  // namespace plandesk
