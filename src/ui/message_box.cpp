#include "ui/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <utility>

namespace plandesk {
namespace {

// A message box sizes itself to its text and buttons and allows its title
// only 50 pixels beside it, less than a system title bar takes for its icon
// and buttons, so a box with a short text showed its title as "…". The
// title's width, in the larger of the title bar's font and the box's own
// (Chinese glyphs come from a fallback font), and this room give the box
// its least width.
constexpr int title_bar_room = 150;

// Called once the box has its text, icon and buttons: setting those lays
// the box out anew and would drop the spacer.
void keep_title_whole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QString title = box.windowTitle();
  const int title_width =
      std::max(QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title),
               box.fontMetrics().horizontalAdvance(title));
  grid->addItem(new QSpacerItem(title_width + title_bar_room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void QtMessageBox::show(QWidget* parent, MessageIcon icon, const QString& text) {
  auto* box = new QMessageBox(parent);
  box->setObjectName("message_box");
  box->setWindowTitle(QStringLiteral("提示"));
  // Texts are shown as they are: a service reply such as "<b>x</b>" must not
  // be read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  switch (icon) {
    case MessageIcon::none:
      box->setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::information:
      box->setIcon(QMessageBox::Information);
      break;
    case MessageIcon::warning:
      box->setIcon(QMessageBox::Warning);
      break;
  }
  box->setStandardButtons(QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  keep_title_whole(*box);
  box->open();
}

void QtMessageBox::confirm(QWidget* parent, const QString& question,
                           std::function<void(bool accepted)> answered) {
  auto* box = new QMessageBox(parent);
  box->setObjectName("question_box");
  box->setWindowTitle(QStringLiteral("确认"));
  box->setTextFormat(Qt::PlainText);
  box->setText(question);
  box->setIcon(QMessageBox::Question);
  QPushButton* accept = box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  QPushButton* cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  accept->setObjectName("确定");
  cancel->setObjectName("取消");
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The box itself is the context: deleted with its parent, it answers
  // nothing, and nothing refers to a window that is gone.
  QObject::connect(box, &QMessageBox::finished, box, [box, accept, answered = std::move(answered)](int) {
    if (answered) answered(box->clickedButton() == accept);
  });
  keep_title_whole(*box);
  box->open();
}

}  // namespace plandesk
