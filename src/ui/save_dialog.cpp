#include "ui/save_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <memory>

namespace plandesk {
namespace {

// "csv" of "CSV 表格文件 (*.csv)": the extension of the filter's first pattern.
QString suffix_of(const QString& filter) {
  const qsizetype star = filter.indexOf(QStringLiteral("*."));
  if (star < 0) return {};
  qsizetype end = star + 2;
  while (end < filter.size() && filter[end].isLetterOrNumber()) ++end;
  return filter.mid(star + 2, end - star - 2);
}

// Where the extension of `name` starts when it is one of `known`, else -1.
qsizetype known_suffix_dot(const QString& name, const QStringList& known) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 && known.contains(name.mid(dot + 1), Qt::CaseInsensitive) ? dot : -1;
}

// `name` with the extension `suffix`, in place of one of `known` it ends
// with.
QString with_suffix(const QString& name, const QString& suffix, const QStringList& known) {
  if (suffix.isEmpty()) return name;
  const qsizetype dot = known_suffix_dot(name, known);
  return (dot < 0 ? name : name.left(dot)) + QLatin1Char('.') + suffix;
}

}  // namespace

void QtSaveDialog::ask(QWidget* parent, const SaveRequest& request,
                       std::function<void(std::optional<SaveChoice>)> done) {
  auto* dialog = new QFileDialog(parent, request.title);
  dialog->setObjectName(QStringLiteral("save_dialog"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(request.filters);
  QStringList suffixes;
  for (const QString& filter : request.filters) suffixes << suffix_of(filter);
  const int first_filter = request.filters.isEmpty()
                               ? 0
                               : std::clamp(request.filter, 0, static_cast<int>(request.filters.size()) - 1);
  if (!request.filters.isEmpty()) dialog->selectNameFilter(request.filters[first_filter]);
  const QString first_suffix = suffixes.value(first_filter);
  dialog->setDefaultSuffix(first_suffix);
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
  if (first >= 0) dialog->selectFile(with_suffix(request.options[first].file_name, first_suffix, suffixes));

  // The name takes the extension of the file type chosen, and a name typed
  // without one gets it when saved.
  auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto suffix = std::make_shared<QString>(first_suffix);
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                   [dialog, name_box, suffix, suffixes](const QString& filter) {
                     *suffix = suffix_of(filter);
                     dialog->setDefaultSuffix(*suffix);
                     // A name of the user's own without one of the types'
                     // extensions is left as typed.
                     if (!name_box || known_suffix_dot(name_box->text(), suffixes) < 0) return;
                     const QString renamed = with_suffix(name_box->text(), *suffix, suffixes);
                     if (renamed != name_box->text()) name_box->setText(renamed);
                   });

  // The suggested name follows the choice, unless the user typed a name of
  // their own.
  QObject::connect(
      options, &QComboBox::currentIndexChanged, dialog,
      [dialog, name_box, suffix, suffixes, names = request.options, shown = first](int index) mutable {
        if (index < 0 || index >= names.size()) return;
        const bool suggested = !name_box || shown < 0 ||
                               name_box->text() == with_suffix(names[shown].file_name, *suffix, suffixes);
        shown = index;
        if (suggested) dialog->selectFile(with_suffix(names[index].file_name, *suffix, suffixes));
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
