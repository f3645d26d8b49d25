#include "ui/save_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace plandesk {

void QtSaveDialog::ask(QWidget* parent, const SaveRequest& request,
                       std::function<void(std::optional<SaveChoice>)> done) {
  auto* dialog = new QFileDialog(parent, request.title);
  dialog->setObjectName(QStringLiteral("save_dialog"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(request.filters);
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  dialog->setDirectory(request.folder);
  dialog->setAttribute(Qt::WA_DeleteOnClose);

  // -1 when there is nothing to choose: the combo box stays empty.
  const int first = request.options.isEmpty()
                        ? -1
                        : std::clamp(request.option, 0, static_cast<int>(request.options.size()) - 1);
  auto* options = new QComboBox(dialog);
  options->setObjectName(QStringLiteral("导出范围"));
  for (const SaveOption& option : request.options) options->addItem(option.text);
  options->setCurrentIndex(first);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
    // A row of its own under the file types, in the dialog's two columns.
    const int row = grid->rowCount();
    auto* caption = new QLabel(request.option_caption, dialog);
    caption->setBuddy(options);
    grid->addWidget(caption, row, 0);
    grid->addWidget(options, row, 1);
  }
  if (first >= 0) dialog->selectFile(request.options[first].file_name);

  // The suggested name follows the choice, unless the user typed a name of
  // their own.
  auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QObject::connect(options, &QComboBox::currentIndexChanged, dialog,
                   [dialog, name_box, names = request.options, shown = first](int index) mutable {
                     if (index < 0 || index >= names.size()) return;
                     const bool suggested =
                         !name_box || shown < 0 || name_box->text() == names[shown].file_name;
                     shown = index;
                     if (suggested) dialog->selectFile(names[index].file_name);
                   });

  QObject::connect(
      dialog, &QFileDialog::finished, dialog,
      [dialog, options, filters = request.filters, done = std::move(done)](int result) {
        const auto files = dialog->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty()) {
          done(std::nullopt);
          return;
        }
        done(SaveChoice{files.front(),
                        std::max(0, static_cast<int>(filters.indexOf(dialog->selectedNameFilter()))),
                        std::max(0, options->currentIndex())});
      });
  dialog->open();
}

}  // namespace plandesk
