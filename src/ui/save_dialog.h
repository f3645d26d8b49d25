#pragma once
// The one way the windows ask where to save a file: a save dialog with a
// choice among a few file types and, where a window needs one, a choice of
// what to save, each with a file name of its own. Windows receive a
// SaveDialog and never open one on their own, so tests hand them one that
// answers with a path at once.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace plandesk {

// One answer to "what to save": its text in the dialog and the file name
// suggested while it is chosen, which takes the extension of the file type
// chosen (one of the types' extensions it ends with is replaced).
struct SaveOption {
  QString text;
  QString file_name;
};

struct SaveRequest {
  QString title;
  QString folder;  // where the dialog opens
  // The file types, such as "CSV 表格文件 (*.csv)": the first pattern's
  // extension is given to a name typed without one.
  QStringList filters;
  QString option_caption;     // beside the choice of what to save
  QList<SaveOption> options;  // at least one
  int option = 0;             // the one chosen at first
  int filter = 0;             // the file type chosen at first
};

struct SaveChoice {
  QString path;
  int filter = 0;  // index into the filters asked with
  int option = 0;  // index into the options asked with
};

class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  // Asks over `parent`; `done` gets the choice, or nullopt when the user
  // cancelled. It may run after ask() has returned.
  virtual void ask(QWidget* parent, const SaveRequest& request,
                   std::function<void(std::optional<SaveChoice>)> done) = 0;
};

// The real dialog, modal to its window without a nested event loop. It is
// Qt's own dialog rather than the system's, since only that one can hold
// the choice of what to save (the combo box "导出范围").
class QtSaveDialog final : public SaveDialog {
 public:
  void ask(QWidget* parent, const SaveRequest& request,
           std::function<void(std::optional<SaveChoice>)> done) override;
};

}  // namespace plandesk
