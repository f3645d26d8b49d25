#pragma once
// The one way the windows tell the user something or ask before an action
// that cannot be undone. Windows receive a MessageBox and never open dialogs
// on their own, so tests hand them one that records the texts and answers
// the questions as the test says, instead of waiting for a click.

#include <QString>
#include <functional>

class QWidget;

namespace plandesk {

enum class MessageIcon { none, information, warning };

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // Shows `text` over `parent` with only an OK button.
  virtual void show(QWidget* parent, MessageIcon icon, const QString& text) = 0;
  // Asks `question` over `parent` with the buttons "确定" and "取消", "取消"
  // the default, so that Enter or a stray click never confirms. `answered`
  // hears whether the user chose "确定"; closing the box is "取消". The
  // answer may come later, from the event loop: the caller keeps what it
  // needs (and guards against a second click) until then. Closed with its
  // parent unanswered, the box calls nothing.
  virtual void confirm(QWidget* parent, const QString& question,
                       std::function<void(bool accepted)> answered) = 0;
};

// The real boxes, on screen: modal to their window, without a nested event
// loop, so timers and replies keep flowing while a box waits for its answer.
class QtMessageBox final : public MessageBox {
 public:
  void show(QWidget* parent, MessageIcon icon, const QString& text) override;
  void confirm(QWidget* parent, const QString& question,
               std::function<void(bool accepted)> answered) override;
};

}  // namespace plandesk
