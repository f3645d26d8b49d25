#include "ui/save_dialog.h"

#include <QFileDialog>

namespace plandesk {

void QtSaveDialog::ask(QWidget* parent, const QString& title, const QString& suggested_path,
                       const QStringList& filters, std::function<void(std::optional<SaveChoice>)> done) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setObjectName(QStringLiteral("save_dialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(filters);
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  dialog->selectFile(suggested_path);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(
      dialog, &QFileDialog::finished, dialog, [dialog, filters, done = std::move(done)](int result) {
        const auto files = dialog->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty()) {
          done(std::nullopt);
          return;
        }
        done(SaveChoice{files.front(),
                        std::max(0, static_cast<int>(filters.indexOf(dialog->selectedNameFilter())))});
      });
  dialog->open();
}

}  // namespace plandesk
