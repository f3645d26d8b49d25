#include "ui/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace plandesk {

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
  box->open();
}

}  // namespace plandesk
