#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vexmal::ui {

bool InstallFrenchTranslation(QCoreApplication& application) {
    // Owned by the application, so it lives as long as the texts it translates.
    auto* translator = new QTranslator(&application);
    const bool loaded = translator->load(QLocale(QLocale::French, QLocale::France), "qtbase", "_",
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // French texts of the system's data too, whatever the system's language: the kinds of
    // file in the file dialogs.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace vexmal::ui
