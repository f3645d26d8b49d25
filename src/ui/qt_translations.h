#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialog)
// in the program's language, Simplified Chinese, whatever the desktop's
// locale: every other text of the program is Chinese too.

#include <QString>

class QCoreApplication;

namespace plandesk {

// Loads Qt's Simplified Chinese catalogue from Qt's translations folder and
// installs it on `app`, which owns it. Without the catalogue (the package
// that ships it is missing) Qt's texts stay English and false is returned.
bool install_qt_translations(QCoreApplication& app);

// Where Qt's catalogues are looked for.
QString qt_translations_folder();

}  // namespace plandesk
