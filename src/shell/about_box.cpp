#include "shell/about_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/look.h"

namespace plandesk {
namespace {

// PlanDesk's own licence, as its copyright file states it, then the
// libraries the window program links, each with its licence. The service's
// HTTP library is only in plandesk-service.
constexpr const char* licences_text =
    "PlanDesk — GNU GPL 3.0 或更高版本（GPL-3+）\n"
    "PlanDesk 使用了以下程序库：\n"
    "Qt 6 — GNU LGPL 3.0\n"
    "libcurl — curl 许可证（MIT/X 式）\n"
    "SQLite — 公有领域（public domain）\n"
    "libcanberra — GNU LGPL 2.1\n"
    "GNU C 库（iconv）— GNU LGPL 2.1\n"
    "许可证全文见 /usr/share/common-licenses/ 及 /usr/share/doc/ 下各软件包的 copyright 文件。";

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
  auto* shown = new QLabel(text, parent);
  shown->setObjectName(name);
  // Paths and addresses are copied into a terminal or a bug report.
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  shown->setWordWrap(true);
  return shown;
}

}  // namespace

AboutBox::AboutBox(const AboutFacts& facts, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("关于窗口"));
  setWindowTitle(QStringLiteral("关于 PlanDesk"));
  setFont(cjk_font(9.5));
  setModal(false);

  auto* title = new QLabel(QStringLiteral("PlanDesk 彩票计划助手"), this);
  title->setObjectName(QStringLiteral("关于_标题"));
  title->setFont(cjk_font(12, true));

  auto* facts_form = new QFormLayout;
  facts_form->addRow(QStringLiteral("版本："), label(QStringLiteral("关于_版本"), facts.version, this));
  facts_form->addRow(QStringLiteral("数据文件夹："),
                     label(QStringLiteral("关于_数据文件夹"), facts.data_dir, this));
  facts_form->addRow(QStringLiteral("服务地址："),
                     label(QStringLiteral("关于_服务地址"), facts.service_url, this));

  auto* licences = label(QStringLiteral("关于_许可证"), QString::fromUtf8(licences_text), this);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("关于_确定"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(facts_form);
  layout->addSpacing(8);
  layout->addWidget(licences);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

}  // namespace plandesk
