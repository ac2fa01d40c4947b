#pragma once

class QCoreApplication;

namespace vexmal::ui {

// Installs Qt's own French translation (qtbase_fr from Qt's translations folder) so that the
// standard dialogs show French buttons ("&Oui", "&Non", "Annuler"...), and makes French the
// default locale. Returns whether the translation was found and installed; without it the
// dialogs stay in English.
bool InstallFrenchTranslation(QCoreApplication& application);

}  // namespace vexmal::ui
