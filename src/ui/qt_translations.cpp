#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plandesk {

QString qt_translations_folder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool install_qt_translations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // qtbase holds the texts of the widgets the program uses; its name is
  // looked up as qtbase_zh_CN.qm, then qtbase_zh.qm.
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), qt_translations_folder())) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace plandesk
