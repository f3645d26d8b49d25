#pragma once
// "关于 PlanDesk": the program's version, where it keeps its files, which
// service it talks to, and the libraries it links with their licences. A
// window of its own beside the main window (not modal), opened with F1 or
// from the tray menu.

#include <QDialog>
#include <QString>

namespace plandesk {

struct AboutFacts {
  QString version;
  QString data_dir;
  QString service_url;
};

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(const AboutFacts& facts, QWidget* parent = nullptr);
};

}  // namespace plandesk
