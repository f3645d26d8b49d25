/*
 * Builds the non-modal upgrade notice: a wrapping explanation label, a busy bar and one quit
 * button, stacked top to bottom in a vertical layout. The quit button goes through the button
 * box's reject role to QDialog::reject, so pressing it ends the dialog the same way closing the
 * window does.
 */
#include "app/store_upgrade_notice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/look.h"

namespace plandesk {

StoreUpgradeNotice::StoreUpgradeNotice(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("升级提示"));
  setWindowTitle(QStringLiteral("PlanDesk - 升级计划数据库"));
  setFont(cjk_font(9.5));
  // Not modal, so the notice does not block input to the program's other windows while it is open.
  setModal(false);

  auto* text = new QLabel(QStringLiteral("正在升级计划数据库，计划较多时需要一些时间，请稍候……\n"
                                         "现在退出不会丢失计划，下次启动时继续升级。"),
                          this);
  text->setObjectName(QStringLiteral("升级提示_说明"));
  text->setWordWrap(true);

  // No figure to show: SQLite builds an index without telling how far it is.
  auto* busy = new QProgressBar(this);
  busy->setObjectName(QStringLiteral("升级提示_进度"));
  // A range of 0 to 0 makes QProgressBar show an endless busy animation instead of a percentage,
  // and hiding the text drops the figure it would print.
  busy->setRange(0, 0);
  busy->setTextVisible(false);

  auto* buttons = new QDialogButtonBox(this);
  auto* quit = buttons->addButton(QStringLiteral("退出"), QDialogButtonBox::RejectRole);
  quit->setObjectName(QStringLiteral("升级提示_退出"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(busy);
  layout->addWidget(buttons);
  // Keeps the wrapped explanation from folding into a narrow column of a few characters per line.
  setMinimumWidth(380);
}

}  // namespace plandesk
